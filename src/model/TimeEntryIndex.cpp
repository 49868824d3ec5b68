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
// Changes of more entries than this make the index anew: sorting them in would take longer than a
// frame.
constexpr size_t largeChange = 8192;
// Making it anew: entries read, keys sorted at once, and keys merged between looks at the clock,
// each about a millisecond; and what one turn of the event loop may take, a quarter of a frame.
constexpr size_t collectStep = 4096;
constexpr size_t sortChunk = 16384;
constexpr size_t mergeStep = 32768;
constexpr int buildPieceMs = 4;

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

size_t entriesIn(const ChangeSet& changes)
{
    size_t count = 0;
    for (const auto* records : {&changes.inserted, &changes.updated, &changes.deleted}) {
        count += size_t(std::count_if(records->begin(), records->end(), [](const RecordPtr& record) {
            return record->entity() == EntityKind::timeEntry;
        }));
    }
    return count;
}

} // namespace

// The index made anew: the live entries' keys read a piece at a time in row order, then sorted a
// chunk at a time and merged a run at a time.
struct TimeEntryIndex::Build
{
    std::vector<ByStart> keys;
    std::vector<TimeEntry*> running;
    double longestEnded = 0;
    // Entries up to `lastRow` are read (those after it came later and are changes), from
    // `nextRow` on.
    qint64 lastRow = -1;
    qint64 nextRow = 0;
    bool collected = false;
    // Keys up to `chunked` are sorted in chunks. Then each pass merges pairs of runs `width` long
    // from `keys` into `merged`: the pair at `pair`, at `left` and `right` in its two runs.
    size_t chunked = 0;
    size_t width = 0;
    std::vector<ByStart> merged;
    size_t pair = 0;
    size_t left = 0;
    size_t right = 0;
    bool sorted = false;
};

TimeEntryIndex::TimeEntryIndex(ModelContext& context)
    : m_context(context),
      m_buildSteps(buildPieceMs, [this](const QDeadlineTimer& deadline) { return advanceBuild(deadline); })
{
}

TimeEntryIndex::~TimeEntryIndex() = default;

bool TimeEntryIndex::isLive(const TimeEntry& entry) const
{
    return entry.modelContext() == &m_context && !entry.isDeleted();
}

void TimeEntryIndex::bringUpToDate()
{
    prepare(QDeadlineTimer(QDeadlineTimer::Forever));
}

bool TimeEntryIndex::prepare(const QDeadlineTimer& deadline)
{
    if (m_context.faults().fetch)
        throw StoreError(QStringLiteral("The fetch failed (injected fault)."));
    if (!m_cursor) {
        m_cursor = std::make_unique<ChangeCursor>(m_context);
        startBuild();
    } else if (!m_build) {
        takeChanges(-1);
    }
    return !m_build || advanceBuild(deadline);
}

void TimeEntryIndex::takeChanges(qint64 rowsRead)
{
    ChangeSet changes = m_cursor->take();
    if (changes.isEmpty())
        return;
    if (changes.reset || entriesIn(changes) > largeChange) {
        startBuild();
        return;
    }
    // An entry inserted up to the last row a build read may be in the index already (inserted
    // again by a rollback while it was made): it is re-placed like a changed one.
    std::vector<RecordPtr> added;
    for (RecordPtr& record : changes.inserted)
        (record->persistentModelID().rowId > rowsRead ? added : changes.updated).push_back(std::move(record));
    relocate(added, false);
    relocate(changes.updated, true);
    relocate(changes.deleted, true);
    if (m_ended.size() < endedLowWater && !m_endedComplete)
        refillEnded();
}

void TimeEntryIndex::startBuild()
{
    // Records the old index pointed at may be gone: nothing of it is read.
    m_byStart = {};
    m_running.clear();
    m_ended.clear();
    m_endedComplete = true;
    m_longestEnded = 0;
    m_build = std::make_unique<Build>();
    const auto& entries = m_context.m_entries;
    m_build->lastRow = entries.empty() ? -1 : rowOf(*entries.back());
    // Its pages are filled as the keys are read, a piece at a time.
    reserveToGrow(m_build->keys, entries.size());
    m_buildSteps.start();
}

bool TimeEntryIndex::advanceBuild(const QDeadlineTimer& deadline)
{
    while (m_build) {
        Build& build = *m_build;
        if (!build.collected && !collect(build, deadline))
            return false;
        if (!build.sorted && !sortKeys(build, deadline))
            return false;
        install();
        if (m_build && deadline.hasExpired())
            return false;
    }
    m_buildSteps.stop();
    return true;
}

bool TimeEntryIndex::collect(Build& build, const QDeadlineTimer& deadline)
{
    // Rows keep their order as entries come and go, so reading goes on where it stopped.
    const auto& entries = m_context.m_entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), build.nextRow,
                               [](const TimeEntryPtr& entry, qint64 row) { return rowOf(*entry) < row; });
    size_t read = 0;
    for (; it != entries.end(); ++it) {
        TimeEntry* entry = it->get();
        const qint64 row = rowOf(*entry);
        if (row > build.lastRow)
            break;
        if (++read % collectStep == 0 && deadline.hasExpired()) {
            build.nextRow = row;
            return false;
        }
        if (!isLive(*entry))
            continue;
        build.keys.push_back({entry->start(), entry});
        if (entry->isRunning())
            build.running.push_back(entry);
        else
            build.longestEnded = std::max(build.longestEnded, *entry->end() - entry->start());
    }
    build.collected = true;
    return true;
}

bool TimeEntryIndex::sortKeys(Build& build, const QDeadlineTimer& deadline)
{
    std::vector<ByStart>& keys = build.keys;
    const size_t count = keys.size();
    // Usually in order already (rows are made in time order), which is quick to check.
    while (build.chunked < count) {
        const auto first = keys.begin() + ptrdiff_t(build.chunked);
        const auto last = keys.begin() + ptrdiff_t(std::min(count, build.chunked + sortChunk));
        if (!std::is_sorted(first, last, startsBefore<ByStart>))
            std::sort(first, last, startsBefore<ByStart>);
        build.chunked = size_t(last - keys.begin());
        if (build.chunked < count && deadline.hasExpired())
            return false;
    }
    if (build.width == 0) {
        build.width = sortChunk;
        bool ordered = true;
        for (size_t at = sortChunk; at < count && ordered; at += sortChunk)
            ordered = !startsBefore(keys[at], keys[at - 1]);
        if (ordered) {
            build.sorted = true;
            return true;
        }
        reserveToGrow(build.merged, count);
        build.right = std::min(count, build.width);
    }
    std::vector<ByStart>& merged = build.merged;
    size_t moved = 0;
    while (build.width < count) {
        while (build.pair < count) {
            const auto at = [&keys](size_t i) { return keys.begin() + ptrdiff_t(i); };
            const size_t middle = std::min(count, build.pair + build.width);
            const size_t end = std::min(count, build.pair + 2 * build.width);
            while (build.left < middle && build.right < end) {
                if (startsBefore(keys[build.right], keys[build.left]))
                    merged.push_back(keys[build.right++]);
                else
                    merged.push_back(keys[build.left++]);
                if (++moved % mergeStep == 0 && deadline.hasExpired())
                    return false;
            }
            merged.insert(merged.end(), at(build.left), at(middle));
            merged.insert(merged.end(), at(build.right), at(end));
            build.pair = end;
            build.left = end;
            build.right = std::min(count, end + build.width);
        }
        keys.swap(merged);
        merged.clear();
        build.width *= 2;
        build.pair = 0;
        build.left = 0;
        build.right = std::min(count, build.width);
        if (build.width < count && deadline.hasExpired())
            return false;
    }
    build.sorted = true;
    return true;
}

void TimeEntryIndex::install()
{
    Build& build = *m_build;
    m_byStart = std::move(build.keys);
    m_running = std::move(build.running);
    m_longestEnded = build.longestEnded;
    const qint64 rowsRead = build.lastRow;
    m_build.reset();
    refillEnded();
    // What changed while it was made.
    takeChanges(rowsRead);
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
