#include "timesheet/TimesheetDays.h"

#include "model/Client.h"
#include "model/Project.h"
#include "model/StoreError.h"
#include "model/TimeValue.h"
#include "timesheet/DayGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// More changed entries than this are walked again rather than followed one by one.
constexpr size_t followedChangesLimit = 2000;
constexpr double daySeconds = 86'400;
// Days kept room for at the start of a walk: beyond them the list grows as days come.
constexpr int reservedDaysLimit = 1 << 16;

bool isLive(const TimeEntry& entry)
{
    return !entry.isDeleted() && entry.modelContext();
}

// Newest first: the first day starting at or before the instant.
template <class Days>
auto dayStartingIn(Days& days, Instant instant)
{
    return std::lower_bound(days.begin(), days.end(), instant,
                            [](const auto& day, Instant value) { return day.start > value; });
}

} // namespace

TimesheetDays::TimesheetDays(TimesheetModel& model) : m_model(model), m_cursor(model.context()) {}

void TimesheetDays::restart()
{
    m_cursor.take();
    m_walkedSinceUpdate = true;
    m_range = m_model.dateRange();
    m_now = m_model.now();
    m_before = m_range.end;
    // Tens of thousands of days take a while to let go of: the walk does it, a piece at a time.
    if (m_retired.empty())
        m_retired.swap(m_days);
    else
        std::move(m_days.begin(), m_days.end(), std::back_inserter(m_retired));
    m_days.clear();
    m_running.clear();
    m_currencies.clear();
    m_clientCurrencies.clear();
    m_looks = projectLooks();
    m_calendar = m_model.calendar();
    // The days of the range at most, so that a long walk does not grow the list over and over.
    m_days.reserve(size_t(std::clamp(DayGrid::dayCount(m_range, m_calendar), 0, reservedDaysLimit)));
    m_steadyFrom = std::numeric_limits<Instant>::infinity();
    m_steadyTo = -std::numeric_limits<Instant>::infinity();
}

bool TimesheetDays::walk(const QDeadlineTimer& deadline)
{
    if (!m_retired.empty()) {
        while (!m_retired.empty() && !deadline.hasExpired())
            m_retired.pop_back();
        if (m_retired.empty())
            m_retired.shrink_to_fit();
    }
    if (!m_before)
        return isComplete();
    try {
        m_before = m_model.forEachFiltered(m_range, m_now, *m_before, deadline,
                                           [this](const TimeEntryPtr& entry) { list(entry, m_now, true, nullptr); });
    } catch (const StoreError&) {
        m_before.reset();
        m_days.clear();
        m_running.clear();
    }
    if (!m_before) {
        // Walked: every day holds what it lists and no more.
        if (!m_days.empty())
            m_days.back().listed.shrink_to_fit();
        m_days.shrink_to_fit();
    }
    return isComplete();
}

TimesheetDays::Update TimesheetDays::update()
{
    Update result;
    if (!isComplete())
        return result;
    const ChangeSet changes = m_cursor.take();
    const bool walkedMeanwhile = std::exchange(m_walkedSinceUpdate, false);
    if (changes.isEmpty())
        return result;
    std::vector<TimeEntryPtr> gone;
    std::vector<TimeEntryPtr> changed;
    for (const auto* records : {&changes.inserted, &changes.updated, &changes.deleted}) {
        for (const RecordPtr& record : *records) {
            if (record->entity() != EntityKind::timeEntry) {
                result.othersChanged = true;
                continue;
            }
            auto entry = std::static_pointer_cast<TimeEntry>(record);
            if (records != &changes.inserted || walkedMeanwhile)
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
    if (result.restart || changes.reset || gone.size() + changed.size() > followedChangesLimit) {
        result.restart = true;
        return result;
    }

    const size_t daysBefore = m_days.size();
    std::vector<Instant> touched;
    for (const TimeEntryPtr& entry : gone)
        unlist(entry.get(), touched);
    const Instant now = m_model.now();
    for (const TimeEntryPtr& entry : changed) {
        if (isLive(*entry) && m_model.matchesFilters(*entry, m_range, now))
            list(entry, now, false, &touched);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    bool dayWent = false;
    for (const Instant start : touched) {
        const auto day = dayStarting(start);
        if (day == m_days.end() || day->start != start)
            continue;
        if (day->listed.empty()) {
            m_days.erase(day);
            dayWent = true;
        } else {
            recountFigures(*day, now);
        }
    }
    result.daysChanged = dayWent || m_days.size() != daysBefore;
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
    return dayStartingIn(m_days, instant);
}

const TimesheetDays::Day* TimesheetDays::findDay(Instant start) const
{
    const auto found = dayStartingIn(m_days, start);
    return found != m_days.end() && found->start == start ? &*found : nullptr;
}

int TimesheetDays::entryCount(Instant start) const
{
    // Asked for day after day, newest first: the one after the last is looked at first.
    const size_t next = m_lastCounted + 1;
    const Day* day = next < m_days.size() && m_days[next].start == start ? &m_days[next] : findDay(start);
    if (!day)
        return 0;
    m_lastCounted = size_t(day - m_days.data());
    return int(day->listed.size());
}

std::optional<DayGroup> TimesheetDays::group(Instant start) const
{
    const Day* day = findDay(start);
    if (!day)
        return std::nullopt;
    return DayGroup{day->start, entriesOf(*day, m_model.now())};
}

std::optional<size_t> TimesheetDays::dayOf(Instant instant)
{
    // The walk goes from the newest days to the oldest: mostly the last day made.
    if (!m_days.empty() && m_days.back().start <= instant && instant < m_days.back().end)
        return m_days.size() - 1;
    std::vector<Day>::iterator place;
    Day day;
    if (const std::optional<DateInterval> older = dayBeforeOldest(instant)) {
        place = m_days.end();
        day.start = older->start;
        day.end = older->end;
    } else {
        place = dayStarting(instant);
        if (place != m_days.end() && instant < place->end)
            return size_t(place - m_days.begin());
        const QDate date = m_calendar.date(instant);
        day.start = std::max(m_calendar.startOfDay(date), m_range.start);
        day.end = std::min(m_calendar.startOfDay(date.addDays(1)), m_range.end);
        // Not a number beyond the calendar's range.
        if (!(day.start <= instant && instant < day.end))
            return std::nullopt;
    }
    // The walk is done with the day it leaves (but for the odd entry across midnight); the next
    // day likely lists as many.
    if (place == m_days.end() && !m_days.empty()) {
        m_days.back().listed.shrink_to_fit();
        day.listed.reserve(m_days.back().listed.size());
    }
    const auto inserted = m_days.insert(place, std::move(day));
    return size_t(inserted - m_days.begin());
}

std::optional<DateInterval> TimesheetDays::dayBeforeOldest(Instant instant)
{
    // A time-zone lookup costs microseconds, a million entries cover tens of thousands of days:
    // where the zone keeps its offset, days start 86,400 seconds apart. Only a day and more after
    // a change of offset is it sure that the oldest day started at midnight and the one wanted
    // does, once, at a whole number of days before it.
    if (m_days.empty() || !(instant < m_days.back().start))
        return std::nullopt;
    const Instant oldest = m_days.back().start;
    const Instant start = oldest - std::ceil((oldest - instant) / daySeconds) * daySeconds;
    if (!(start >= m_range.start))
        return std::nullopt;
    if (!(m_steadyFrom + daySeconds <= start && oldest <= m_steadyTo)) {
        // The offset holds from the last change up to the oldest day's start (one at that very
        // start included).
        const QTimeZone::OffsetData change = m_calendar.timeZone.previousTransition(
            QDateTime::fromMSecsSinceEpoch(qint64(oldest * 1000) + 1000, Qt::UTC));
        m_steadyFrom = change.atUtc.isValid() ? toInstant(change.atUtc) : -std::numeric_limits<Instant>::infinity();
        m_steadyTo = oldest;
        if (!(m_steadyFrom + daySeconds <= start))
            return std::nullopt;
    }
    return DateInterval{start, start + daySeconds};
}

bool TimesheetDays::list(const TimeEntryPtr& entry, Instant now, bool count, std::vector<Instant>* touched)
{
    const Instant end = entry->end().value_or(now);
    // Across the days the entry covers in the range; one of no length sits on the day it starts.
    const Instant from = std::max(entry->start(), m_range.start);
    const Instant to = std::min(end, m_range.end);
    bool listed = false;
    for (Instant at = from;;) {
        const std::optional<size_t> index = dayOf(at);
        if (!index)
            break;
        Day& day = m_days[*index];
        // Only the day the walk is on grows as vectors do; the others take one entry more (the
        // walk reaches an entry across midnight after the newer day's own).
        if (*index + 1 != m_days.size() && day.listed.size() == day.listed.capacity())
            day.listed.reserve(day.listed.size() + 1);
        day.listed.push_back(entry.get());
        if (count && at == from)
            addFigures(day.figures, *entry);
        if (touched)
            touched->push_back(day.start);
        listed = true;
        if (!(day.end < to))
            break;
        at = day.end;
    }
    if (listed && entry->isRunning())
        m_running.push_back(entry);
    return listed;
}

void TimesheetDays::unlist(const TimeEntry* entry, std::vector<Instant>& touched)
{
    const auto holds = [entry](const Day& day) {
        return std::find(day.listed.begin(), day.listed.end(), entry) != day.listed.end();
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
        std::erase(day->listed, entry);
        touched.push_back(day->start);
    }
    std::erase_if(m_running, [entry](const TimeEntryPtr& running) { return running.get() == entry; });
}

std::vector<TimeEntryPtr> TimesheetDays::entriesOf(const Day& day, Instant now) const
{
    // From just before the day's start, for an entry of no length there; in the filters' order.
    const DateInterval span{std::nextafter(day.start, -std::numeric_limits<Instant>::infinity()), day.end};
    std::vector<TimeEntryPtr> entries;
    try {
        m_model.forEachFiltered(span, now, day.end, QDeadlineTimer::Forever, [&](const TimeEntryPtr& entry) {
            const Instant start = entry->start();
            const Instant end = entry->end().value_or(now);
            const bool inRange = end > m_range.start && start < m_range.end;
            const bool onDay = end > start ? end > day.start && start < day.end : day.start <= start && start < day.end;
            if (inRange && onDay)
                entries.push_back(entry);
        });
    } catch (const StoreError&) {
        entries.clear();
    }
    return entries;
}

bool TimesheetDays::isFirstDay(const Day& day, const TimeEntry& entry) const
{
    const Instant first = std::max(entry.start(), m_range.start);
    return day.start <= first && first < day.end;
}

int TimesheetDays::currencyIndex(const Project* project)
{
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
    const int currency = currencyIndex(entry.project().get());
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

void TimesheetDays::recountFigures(Day& day, Instant now)
{
    day.figures = {};
    for (const TimeEntryPtr& entry : entriesOf(day, now)) {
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
        stats.currency = Client::defaultCurrencyCode();
    else if (currency != mixedCurrencies)
        stats.currency = m_currencies[currency];
    return stats;
}

std::vector<TimeEntryPtr> TimesheetDays::entries() const
{
    // Newer days hold the entries that start later.
    std::vector<TimeEntryPtr> result;
    const Instant now = m_model.now();
    for (const Day& day : m_days) {
        for (const TimeEntryPtr& entry : entriesOf(day, now)) {
            if (isFirstDay(day, *entry))
                result.push_back(entry);
        }
    }
    return result;
}
