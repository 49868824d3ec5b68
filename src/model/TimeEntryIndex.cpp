#include "model/TimeEntryIndex.h"

#include "model/HugePages.h"
#include "model/ModelContext.h"

#include <algorithm>
#include <unordered_set>

namespace {

// More records than this moving at once are re-placed in one pass over the whole index.
constexpr size_t singleMovesLimit = 32;
// Below this many ended entries kept (and some left out), the short list is filled again.
constexpr size_t endedLowWater = 20;

qint64 rowOf(const TimeEntry& entry)
{
    return entry.persistentModelID().rowId;
}

// By start ascending, equal starts by row descending.
bool startsBefore(Instant aStart, qint64 aRow, Instant bStart, qint64 bRow)
{
    if (aStart != bStart)
        return aStart < bStart;
    return aRow > bRow;
}

template <class Key>
bool startsBefore(const Key& a, const Key& b)
{
    return a.start != b.start ? a.start < b.start : rowOf(*a.entry) > rowOf(*b.entry);
}

template <class Key>
bool endsLater(const Key& a, const Key& b)
{
    if (a.end != b.end)
        return a.end > b.end;
    return a.row < b.row;
}

TimeEntryPtr shared(TimeEntry* entry)
{
    return std::static_pointer_cast<TimeEntry>(entry->shared_from_this());
}

} // namespace

TimeEntryIndex::TimeEntryIndex(ModelContext& context) : m_context(context) {}

TimeEntryIndex::~TimeEntryIndex() = default;

bool TimeEntryIndex::isLive(const TimeEntry& entry) const
{
    return entry.modelContext() == &m_context && !entry.isDeleted();
}

void TimeEntryIndex::bringUpToDate()
{
    if (m_context.faults().fetch)
        throw StoreError(QStringLiteral("The fetch failed (injected fault)."));
    if (!m_cursor) {
        m_cursor = std::make_unique<ChangeCursor>(m_context);
        rebuild();
        return;
    }
    ChangeSet changes = m_cursor->take();
    if (changes.reset) {
        rebuild();
        return;
    }
    if (changes.isEmpty())
        return;
    relocate(changes.inserted, false);
    relocate(changes.updated, true);
    relocate(changes.deleted, true);
    if (m_ended.size() < endedLowWater && !m_endedComplete)
        refillEnded();
}

void TimeEntryIndex::rebuild()
{
    // Records the old index pointed at may be gone: nothing of it is read.
    m_byStart.clear();
    m_running.clear();
    m_longestEnded = 0;
    reserveToFill(m_byStart, m_context.m_entries.size());
    for (const TimeEntryPtr& entry : m_context.m_entries) {
        if (!isLive(*entry))
            continue;
        m_byStart.push_back({entry->start(), entry.get()});
        if (entry->isRunning())
            m_running.push_back(entry.get());
        else
            m_longestEnded = std::max(m_longestEnded, *entry->end() - entry->start());
    }
    // Usually in order already (rows are made in time order), which the sort checks quickly.
    if (!std::is_sorted(m_byStart.begin(), m_byStart.end(), startsBefore<ByStart>))
        std::sort(m_byStart.begin(), m_byStart.end(), startsBefore<ByStart>);
    refillEnded();
}

void TimeEntryIndex::relocate(const std::vector<RecordPtr>& records, bool wereIndexed)
{
    std::vector<TimeEntry*> entries;
    for (const RecordPtr& record : records) {
        if (record->entity() == EntityKind::timeEntry)
            entries.push_back(static_cast<TimeEntry*>(record.get()));
    }
    if (entries.empty())
        return;

    if (wereIndexed) {
        if (entries.size() <= singleMovesLimit) {
            for (const TimeEntry* entry : entries)
                removeStart(entry);
        } else {
            const std::unordered_set<const TimeEntry*> moving(entries.begin(), entries.end());
            std::erase_if(m_byStart, [&moving](const ByStart& key) { return moving.count(key.entry) != 0; });
        }
    }
    std::vector<ByStart> added;
    for (TimeEntry* entry : entries) {
        std::erase(m_running, entry);
        forgetEnded(entry);
        if (!isLive(*entry))
            continue;
        added.push_back({entry->start(), entry});
        if (entry->isRunning()) {
            m_running.push_back(entry);
        } else {
            noteEnded(entry);
            m_longestEnded = std::max(m_longestEnded, *entry->end() - entry->start());
        }
    }
    addStarts(added);
}

void TimeEntryIndex::addStarts(std::vector<ByStart>& added)
{
    if (added.size() <= singleMovesLimit) {
        for (const ByStart& key : added)
            m_byStart.insert(std::upper_bound(m_byStart.begin(), m_byStart.end(), key, startsBefore<ByStart>), key);
        return;
    }
    std::sort(added.begin(), added.end(), startsBefore<ByStart>);
    const auto middle = m_byStart.insert(m_byStart.end(), added.begin(), added.end());
    std::inplace_merge(m_byStart.begin(), middle, m_byStart.end(), startsBefore<ByStart>);
}

void TimeEntryIndex::removeStart(const TimeEntry* entry)
{
    // Found under its current start unless that was edited since the last look; then by a scan.
    const Instant start = entry->start();
    const qint64 row = rowOf(*entry);
    const auto first = std::lower_bound(m_byStart.begin(), m_byStart.end(), 0, [&](const ByStart& key, int) {
        return startsBefore(key.start, rowOf(*key.entry), start, row);
    });
    const auto last = std::upper_bound(first, m_byStart.end(), 0, [&](int, const ByStart& key) {
        return startsBefore(start, row, key.start, rowOf(*key.entry));
    });
    auto it = std::find_if(first, last, [entry](const ByStart& key) { return key.entry == entry; });
    if (it == last)
        it = std::find_if(m_byStart.begin(), m_byStart.end(),
                          [entry](const ByStart& key) { return key.entry == entry; });
    if (it != m_byStart.end())
        m_byStart.erase(it);
}

void TimeEntryIndex::noteEnded(TimeEntry* entry)
{
    const ByEnd key{*entry->end(), rowOf(*entry), entry};
    // An entry ending before every kept one may only be left out while others are too.
    if (!m_endedComplete && (m_ended.empty() || !endsLater(key, m_ended.back())))
        return;
    m_ended.insert(std::upper_bound(m_ended.begin(), m_ended.end(), key, endsLater<ByEnd>), key);
    if (m_ended.size() > endedKept) {
        m_ended.pop_back();
        m_endedComplete = false;
    }
}

void TimeEntryIndex::forgetEnded(const TimeEntry* entry)
{
    std::erase_if(m_ended, [entry](const ByEnd& key) { return key.entry == entry; });
}

void TimeEntryIndex::refillEnded()
{
    // Latest start first: the latest ends are found within the first few, and once no entry left
    // can end as late as the last one kept (none lasts longer than m_longestEnded), the rest are
    // left unread.
    m_ended.clear();
    m_endedComplete = true;
    for (auto it = m_byStart.rbegin(); it != m_byStart.rend(); ++it) {
        TimeEntry* entry = it->entry;
        if (entry->isRunning())
            continue;
        if (m_ended.size() == endedKept) {
            m_endedComplete = false;
            if (it->start + m_longestEnded < m_ended.back().end)
                break;
            if (*entry->end() < m_ended.back().end)
                continue;
        }
        const ByEnd candidate{*entry->end(), rowOf(*entry), entry};
        if (m_ended.size() == endedKept && !endsLater(candidate, m_ended.back()))
            continue;
        m_ended.insert(std::upper_bound(m_ended.begin(), m_ended.end(), candidate, endsLater<ByEnd>), candidate);
        if (m_ended.size() > endedKept)
            m_ended.pop_back();
    }
}

void TimeEntryIndex::forEachStartingIn(Instant from, Instant to, const std::function<void(const TimeEntry&)>& visit)
{
    bringUpToDate();
    auto it = std::lower_bound(m_byStart.begin(), m_byStart.end(), from,
                               [](const ByStart& key, Instant value) { return key.start < value; });
    for (; it != m_byStart.end() && it->start < to; ++it)
        visit(*it->entry);
}

void TimeEntryIndex::forEachOverlapping(Instant from, Instant to, Instant now,
                                        const std::function<void(const TimeEntryPtr&)>& visit)
{
    forEachOverlappingWhile(from, to, now, [&visit](const TimeEntryPtr& entry) {
        visit(entry);
        return true;
    });
}

bool TimeEntryIndex::forEachOverlappingWhile(Instant from, Instant to, Instant now,
                                             const std::function<bool(const TimeEntryPtr&)>& visit)
{
    bringUpToDate();
    // Only entries starting this early can still end in the interval, except running ones.
    const Instant earliest = from - m_longestEnded;
    const auto startsBy = [](const ByStart& key, Instant value) { return key.start < value; };
    const auto first = std::lower_bound(m_byStart.begin(), m_byStart.end(), earliest, startsBy);
    for (auto it = std::lower_bound(first, m_byStart.end(), to, startsBy); it != first;) {
        --it;
        if (it->entry->end().value_or(now) > from && !visit(shared(it->entry)))
            return false;
    }
    std::vector<ByStart> early;
    for (TimeEntry* entry : m_running) {
        if (entry->start() < earliest && entry->start() < to && now > from)
            early.push_back({entry->start(), entry});
    }
    std::sort(early.begin(), early.end(), startsBefore<ByStart>);
    for (auto it = early.rbegin(); it != early.rend(); ++it) {
        if (!visit(shared(it->entry)))
            return false;
    }
    return true;
}

void TimeEntryIndex::forEachLatestStartFirst(const std::function<bool(const TimeEntryPtr&)>& visit)
{
    bringUpToDate();
    for (auto it = m_byStart.rbegin(); it != m_byStart.rend(); ++it) {
        if (!visit(shared(it->entry)))
            return;
    }
}

std::vector<TimeEntryPtr> TimeEntryIndex::running()
{
    bringUpToDate();
    std::vector<TimeEntryPtr> result;
    for (TimeEntry* entry : m_running)
        result.push_back(shared(entry));
    return result;
}

std::vector<TimeEntryPtr> TimeEntryIndex::latestEnded(size_t limit)
{
    bringUpToDate();
    if (limit > m_ended.size() && !m_endedComplete)
        refillEnded();
    limit = std::min(limit, endedKept);
    std::vector<TimeEntryPtr> result;
    for (size_t i = 0; i < std::min(limit, m_ended.size()); ++i)
        result.push_back(shared(m_ended[i].entry));
    return result;
}
