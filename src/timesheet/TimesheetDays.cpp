#include "timesheet/TimesheetDays.h"

#include "model/Client.h"
#include "model/Project.h"
#include "model/StoreError.h"
#include "model/TimeValue.h"

#include <algorithm>

namespace {

// More changed entries than this are walked again rather than followed one by one.
constexpr size_t followedChangesLimit = 2000;

// Newest start first; equal starts in store order, as the filtered list has them.
bool listedBefore(const TimeEntry& a, const TimeEntry& b)
{
    if (a.start() != b.start())
        return a.start() > b.start();
    return a.persistentModelID().rowId < b.persistentModelID().rowId;
}

bool isLive(const TimeEntry& entry)
{
    return !entry.isDeleted() && entry.modelContext();
}

} // namespace

TimesheetDays::TimesheetDays(TimesheetModel& model) : m_model(model), m_cursor(model.context())
{
}

void TimesheetDays::restart()
{
    m_cursor.take();
    m_range = m_model.dateRange();
    m_now = m_model.now();
    m_before = m_range.end;
    // A million entries take a while to let go of: the walk does it, a piece at a time.
    std::move(m_days.begin(), m_days.end(), std::back_inserter(m_retired));
    m_days.clear();
    m_running.clear();
    m_currencies.clear();
    m_clientCurrencies.clear();
    m_looks = projectLooks();
}

bool TimesheetDays::walk(const QDeadlineTimer& deadline)
{
    while (!m_retired.empty() && !deadline.hasExpired())
        m_retired.pop_back();
    if (!m_before)
        return m_retired.empty();
    try {
        m_before = m_model.forEachFiltered(m_range, m_now, *m_before, deadline,
                                           [this](const TimeEntryPtr& entry) { list(entry, m_now, nullptr); });
    } catch (const StoreError&) {
        m_before.reset();
        m_days.clear();
        m_running.clear();
    }
    return !m_before && m_retired.empty();
}

TimesheetDays::Update TimesheetDays::update()
{
    Update result;
    const ChangeSet changes = m_cursor.take();
    if (changes.isEmpty())
        return result;
    std::vector<TimeEntryPtr> gone;
    std::vector<TimeEntryPtr> changed;
    for (const auto* records : {&changes.inserted, &changes.updated, &changes.deleted}) {
        for (const RecordPtr& record : *records) {
            if (record->entity() != EntityKind::TimeEntry) {
                result.othersChanged = true;
                continue;
            }
            auto entry = std::static_pointer_cast<TimeEntry>(record);
            if (records != &changes.inserted)
                gone.push_back(entry);
            if (records != &changes.deleted)
                changed.push_back(std::move(entry));
        }
    }
    // A project's or client's name, rate or currency reaches every entry of it.
    if (result.othersChanged) {
        std::vector<ProjectLook> looks = projectLooks();
        if (looks != m_looks)
            result.restart = true;
        m_looks = std::move(looks);
    }
    if (result.restart || changes.reset || !isComplete() || gone.size() + changed.size() > followedChangesLimit) {
        result.restart = true;
        return result;
    }

    const size_t daysBefore = m_days.size();
    std::vector<Instant> touched;
    for (const TimeEntryPtr& entry : gone)
        unlist(entry.get(), &touched);
    const Instant now = m_model.now();
    for (const TimeEntryPtr& entry : changed) {
        if (isLive(*entry) && m_model.matchesFilters(*entry, m_range, now))
            list(entry, now, &touched);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const Instant start : touched) {
        const auto found = dayStarting(start);
        if (found == m_days.end() || found->group.day != start)
            continue;
        if (found->group.entries.empty())
            m_days.erase(found);
        else
            recountFigures(*found);
    }
    result.daysChanged = m_days.size() != daysBefore;
    result.days = std::move(touched);
    return result;
}

std::vector<TimesheetDays::ProjectLook> TimesheetDays::projectLooks() const
{
    std::vector<ProjectLook> looks;
    for (const ProjectPtr& project : m_model.projects()) {
        const ClientPtr client = project->client();
        looks.push_back({project.get(), project->name(), client.get(), client ? client->name() : QString(),
                         client ? client->currencyCode() : QString(), project->effectiveRateCents()});
    }
    return looks;
}

std::vector<TimesheetDays::Day>::iterator TimesheetDays::dayStarting(Instant instant)
{
    return std::lower_bound(m_days.begin(), m_days.end(), instant,
                            [](const Day& day, Instant value) { return day.group.day > value; });
}

const DayGroup* TimesheetDays::find(Instant start) const
{
    const auto found = std::lower_bound(m_days.begin(), m_days.end(), start,
                                        [](const Day& day, Instant value) { return day.group.day > value; });
    return found != m_days.end() && found->group.day == start ? &found->group : nullptr;
}

std::optional<size_t> TimesheetDays::dayOf(Instant instant)
{
    // The walk goes from the newest days to the oldest: mostly the last day made.
    if (!m_days.empty() && m_days.back().group.day <= instant && instant < m_days.back().end)
        return m_days.size() - 1;
    const auto found = dayStarting(instant);
    if (found != m_days.end() && instant < found->end)
        return size_t(found - m_days.begin());
    const Calendar calendar = m_model.calendar();
    const QDate date = calendar.date(instant);
    const Instant start = std::max(calendar.startOfDay(date), m_range.start);
    const Instant end = std::min(calendar.startOfDay(date.addDays(1)), m_range.end);
    // Not a number beyond the calendar's range.
    if (!(start <= instant && instant < end))
        return std::nullopt;
    Day day;
    day.group.day = start;
    day.end = end;
    const auto inserted = m_days.insert(found, std::move(day));
    return size_t(inserted - m_days.begin());
}

bool TimesheetDays::list(const TimeEntryPtr& entry, Instant now, std::vector<Instant>* touched)
{
    const Instant start = entry->start();
    const Instant end = entry->end().value_or(now);
    // Across the days the entry covers in the range; one of no length sits on the day it starts.
    const Instant from = std::max(start, m_range.start);
    const Instant to = std::min(end, m_range.end);
    bool listed = false;
    for (Instant at = from;;) {
        const std::optional<size_t> index = dayOf(at);
        if (!index)
            break;
        Day& day = m_days[*index];
        std::vector<TimeEntryPtr>& entries = day.group.entries;
        // The walk hands the entries over in their order: most go last.
        if (entries.empty() || listedBefore(*entries.back(), *entry))
            entries.push_back(entry);
        else
            entries.insert(std::upper_bound(entries.begin(), entries.end(), entry,
                                            [](const TimeEntryPtr& a, const TimeEntryPtr& b) { return listedBefore(*a, *b); }),
                           entry);
        if (at == from)
            addFigures(day.figures, *entry);
        if (touched)
            touched->push_back(day.group.day);
        listed = true;
        if (!(day.end < to))
            break;
        at = day.end;
    }
    if (listed && entry->isRunning())
        m_running.push_back(entry);
    return listed;
}

void TimesheetDays::unlist(const TimeEntry* entry, std::vector<Instant>* touched)
{
    const auto holds = [entry](const Day& day) {
        return std::any_of(day.group.entries.begin(), day.group.entries.end(),
                           [entry](const TimeEntryPtr& listed) { return listed.get() == entry; });
    };
    // An entry lies on a run of days; unless its start was moved, the run has its first day.
    auto at = dayStarting(std::max(entry->start(), m_range.start));
    if (at == m_days.end() || !holds(*at))
        at = std::find_if(m_days.begin(), m_days.end(), holds);
    if (at == m_days.end())
        return;
    auto newest = at;
    while (newest != m_days.begin() && holds(*std::prev(newest)))
        --newest;
    auto oldest = at;
    while (std::next(oldest) != m_days.end() && holds(*std::next(oldest)))
        ++oldest;
    for (auto day = newest; day <= oldest; ++day) {
        std::erase_if(day->group.entries, [entry](const TimeEntryPtr& listed) { return listed.get() == entry; });
        touched->push_back(day->group.day);
    }
    std::erase_if(m_running, [entry](const TimeEntryPtr& running) { return running.get() == entry; });
}

bool TimesheetDays::isFirstDay(const Day& day, const TimeEntry& entry) const
{
    const Instant first = std::max(entry.start(), m_range.start);
    return day.group.day <= first && first < day.end;
}

int TimesheetDays::currencyIndex(const TimeEntry& entry)
{
    const Project* project = entry.project().get();
    const Client* client = project ? project->client().get() : nullptr;
    if (!client)
        return noCurrency;
    // A handful of clients: each one's code is looked up once a walk (a new code walks again).
    for (const auto& [known, index] : m_clientCurrencies) {
        if (known == client)
            return index;
    }
    const QString code = client->currencyCode();
    qsizetype index = m_currencies.indexOf(code);
    if (index < 0) {
        index = m_currencies.size();
        m_currencies.append(code);
    }
    m_clientCurrencies.emplace_back(client, int(index));
    return int(index);
}

void TimesheetDays::addFigures(Figures& figures, const TimeEntry& entry)
{
    ++figures.entries;
    const int currency = currencyIndex(entry);
    if (currency != noCurrency && figures.currency != mixedCurrencies)
        figures.currency = figures.currency == noCurrency || figures.currency == currency ? currency : mixedCurrencies;
    // A running entry's time grows with the clock: it is counted when the figures are asked for.
    if (entry.isRunning())
        return;
    const double seconds = TimeValue::secondsInPeriod(entry, m_range, m_now);
    const qint64 cents = TimeValue::valueOfTime(seconds, entry.effectiveRateCents());
    figures.trackedSeconds += seconds;
    figures.billableCents = TimeValue::addCents(figures.billableCents, cents);
    if (!entry.invoice()) {
        figures.unbilledSeconds += seconds;
        figures.unbilledCents = TimeValue::addCents(figures.unbilledCents, cents);
    }
}

void TimesheetDays::recountFigures(Day& day)
{
    day.figures = {};
    for (const TimeEntryPtr& entry : day.group.entries) {
        if (isFirstDay(day, *entry))
            addFigures(day.figures, *entry);
    }
}

TimesheetStats TimesheetDays::stats(Instant now) const
{
    TimesheetStats stats;
    int currency = noCurrency;
    for (const Day& day : m_days) {
        const Figures& figures = day.figures;
        stats.trackedSeconds += figures.trackedSeconds;
        stats.unbilledSeconds += figures.unbilledSeconds;
        stats.billableCents = TimeValue::addCents(stats.billableCents, figures.billableCents);
        stats.unbilledCents = TimeValue::addCents(stats.unbilledCents, figures.unbilledCents);
        stats.entryCount += figures.entries;
        if (figures.currency != noCurrency && currency != mixedCurrencies)
            currency = currency == noCurrency || currency == figures.currency ? figures.currency : mixedCurrencies;
    }
    for (const TimeEntryPtr& entry : m_running) {
        const double seconds = TimeValue::secondsInPeriod(*entry, m_range, now);
        stats.trackedSeconds += seconds;
        stats.billableCents =
            TimeValue::addCents(stats.billableCents, TimeValue::valueOfTime(seconds, entry->effectiveRateCents()));
    }
    if (currency == noCurrency)
        stats.currency = QStringLiteral("USD");
    else if (currency != mixedCurrencies)
        stats.currency = m_currencies[currency];
    return stats;
}

std::vector<TimeEntryPtr> TimesheetDays::entries() const
{
    std::vector<TimeEntryPtr> result;
    for (const Day& day : m_days) {
        for (const TimeEntryPtr& entry : day.group.entries) {
            if (isFirstDay(day, *entry))
                result.push_back(entry);
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const TimeEntryPtr& a, const TimeEntryPtr& b) { return listedBefore(*a, *b); });
    return result;
}
