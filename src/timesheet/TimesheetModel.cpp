/*
 * Holds the timesheet's filters and turns them into the entries it shows, grouped by day, plus the
 * selection and the delete and move actions on it. The range preset and the unbilled-only switch
 * live in Preferences, so their setters only write the preference and the `changed` handler turns
 * that into `filterChanged`. The client, project, search and custom dates are kept here. Reading
 * goes through the timer's entry index: `forEachFiltered` walks a range in deadline-bounded pieces
 * and returns where to go on, while `filteredEntries` walks it whole.
 */
#include "timesheet/TimesheetModel.h"

#include "model/NameCollator.h"
#include "model/SearchQuery.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "timesheet/DayGrid.h"
#include "timesheet/EntryActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// An empty search lets every entry through. Otherwise the notes, then the project name, then the
// client name are tried; an entry with no project can match only on its notes.
bool passesSearch(const TimeEntry& entry, const SearchQuery& search)
{
    if (search.isEmpty() || search.matches(entry.notes()))
        return true;
    const ProjectPtr project = entry.project();
    if (!project)
        return false;
    if (search.matches(project->name()))
        return true;
    const ClientPtr client = project->client();
    return client && search.matches(client->name());
}

// A null record is not gone, since a null filter means no filter. A record is gone when it is
// deleted or no longer belongs to a context.
bool isGone(const RecordPtr& record)
{
    return record && (record->isDeleted() || !record->modelContext());
}

} // namespace

TimesheetModel::TimesheetModel(TimerService& timer, Preferences& preferences, Clock now,
                               std::function<Calendar()> calendar, QObject* parent)
    : QObject(parent),
      m_timer(timer),
      m_preferences(preferences),
      m_now(std::move(now)),
      m_calendar(std::move(calendar)),
      m_clients(timer.context(), {{}, NameCollator::namesInOrder<Client>}),
      m_projects(timer.context(), {{}, NameCollator::namesInOrder<Project>})
{
    // The custom range starts as the week up to now. When the calendar cannot give a valid date
    // seven days back, it falls back to 7 × 86400 seconds, which ignores any change of offset in
    // between.
    const Instant start = m_now();
    m_customTo = start;
    const QDateTime weekAgo = m_calendar().dateTime(start).addDays(-7);
    m_customFrom = weekAgo.isValid() ? toInstant(weekAgo) : start - 7 * 86400.0;

    // Only these two keys touch the filters. `setPresetRaw` and `setUnbilledOnly` reach
    // `filterChanged` only through this signal.
    connect(&m_preferences, &Preferences::changed, this, [this](PreferenceKey key) {
        if (key == PreferenceKey::timesheetRange || key == PreferenceKey::timesheetUnbilledOnly)
            filterChanged();
    });
    // The queries, connected first, have followed the change by now.
    connect(&timer.context(), &ModelContext::changed, this, [this] {
        // Filters that point at a deleted or detached record are dropped before `storeChanged`, so
        // listeners never see a filter on a gone record. Each setter then emits `filtersChanged`
        // itself.
        if (isGone(m_projectFilter))
            setProjectFilter(nullptr);
        if (isGone(m_clientFilter))
            setClientFilter(nullptr);
        Q_EMIT storeChanged();
    });
}

ModelContext& TimesheetModel::context() const
{
    return m_timer.context();
}

std::vector<ProjectPtr> TimesheetModel::movableProjects() const
{
    std::vector<ProjectPtr> result;
    for (const ProjectPtr& project : projects()) {
        if (!project->isArchived())
            result.push_back(project);
    }
    return result;
}

std::vector<ProjectPtr> TimesheetModel::filterProjects() const
{
    // With no client filter, the project picker offers every project; otherwise it offers only
    // that client's projects.
    if (!m_clientFilter)
        return projects();
    std::vector<ProjectPtr> result;
    for (const ProjectPtr& project : projects()) {
        if (project->client() == m_clientFilter)
            result.push_back(project);
    }
    return result;
}

QString TimesheetModel::presetRaw() const
{
    return m_preferences.stringValue(PreferenceKey::timesheetRange);
}

void TimesheetModel::setPresetRaw(const QString& title)
{
    m_preferences.setValue(PreferenceKey::timesheetRange, title);
}

DateRangePreset TimesheetModel::presetSelection() const
{
    // An empty or unknown stored value reads as this week.
    return fromRawValue<DateRangePreset>(presetRaw()).value_or(DateRangePreset::thisWeek);
}

void TimesheetModel::setPresetSelection(DateRangePreset preset)
{
    setPresetRaw(rawValue(preset));
}

// The custom dates emit `filtersChanged` directly, without going through `filterChanged`, so the
// selection is kept.
void TimesheetModel::setCustomFrom(Instant date)
{
    if (date == m_customFrom)
        return;
    m_customFrom = date;
    Q_EMIT filtersChanged();
}

void TimesheetModel::setCustomTo(Instant date)
{
    if (date == m_customTo)
        return;
    m_customTo = date;
    Q_EMIT filtersChanged();
}

void TimesheetModel::setClientFilter(const ClientPtr& client)
{
    if (client == m_clientFilter)
        return;
    m_clientFilter = client;
    filterChanged();
    resetProjectFilter();
}

void TimesheetModel::setProjectFilter(const ProjectPtr& project)
{
    if (project == m_projectFilter)
        return;
    m_projectFilter = project;
    filterChanged();
}

void TimesheetModel::setSearch(const QString& search)
{
    if (search == m_search)
        return;
    m_search = search;
    filterChanged();
}

bool TimesheetModel::unbilledOnly() const
{
    return m_preferences.boolValue(PreferenceKey::timesheetUnbilledOnly);
}

void TimesheetModel::setUnbilledOnly(bool on)
{
    m_preferences.setValue(PreferenceKey::timesheetUnbilledOnly, on);
}

void TimesheetModel::clearFilters()
{
    setClientFilter(nullptr);
    setProjectFilter(nullptr);
    setSearch(QString());
}

bool TimesheetModel::canClearFilters() const
{
    return m_clientFilter || m_projectFilter || !m_search.isEmpty();
}

// The selection is cleared first, so no entry the new filters might hide stays selected when
// listeners react.
void TimesheetModel::filterChanged()
{
    clearSelection();
    Q_EMIT filtersChanged();
}

// A preset that yields an interval wins. Otherwise the custom dates are taken in either order,
// from the start of the earlier day to the start of the day after the later one. For example, day
// 5 at 14:00 and day 3 at 09:00 give day 3 at 00:00 up to day 6 at 00:00.
DateInterval TimesheetModel::dateRange() const
{
    const Calendar calendar = m_calendar();
    if (const auto interval = presetInterval(presetSelection(), m_now(), calendar))
        return *interval;
    const Instant from = calendar.startOfDay(std::min(m_customFrom, m_customTo));
    const QDate last = calendar.date(std::max(m_customFrom, m_customTo));
    return {from, calendar.startOfDay(last.addDays(1))};
}

bool TimesheetModel::matchesFilters(const TimeEntry& entry, const DateInterval& range, Instant now) const
{
    // The range is half-open, and a running entry counts as lasting until `now`. An entry that
    // ends exactly at `range.start` is left out.
    if (!(entry.start() < range.end) || !(entry.end().value_or(now) > range.start))
        return false;
    if (unbilledOnly() && entry.invoice())
        return false;
    if (m_projectFilter && entry.project() != m_projectFilter)
        return false;
    if (m_clientFilter && !(entry.project() && entry.project()->client() == m_clientFilter))
        return false;
    return passesSearch(entry, SearchQuery(m_search));
}

std::vector<TimeEntryPtr> TimesheetModel::filteredEntries() const
{
    return filteredEntries(dateRange(), m_now());
}

std::vector<TimeEntryPtr> TimesheetModel::filteredEntries(const DateInterval& range, Instant now) const
{
    std::vector<TimeEntryPtr> result;
    // A store error gives an empty list rather than a partial one.
    try {
        forEachFiltered(range, now, range.end, QDeadlineTimer::Forever,
                        [&result](const TimeEntryPtr& entry) { result.push_back(entry); });
    } catch (const StoreError&) {
        result.clear();
    }
    return result;
}

std::optional<Instant> TimesheetModel::forEachFiltered(const DateInterval& range, Instant now, Instant before,
                                                       const QDeadlineTimer& deadline,
                                                       const std::function<void(const TimeEntryPtr&)>& visit) const
{
    // The same tests as matchesFilters, with the settings read once for the whole walk; the index
    // hands over only the entries of the range.
    // A large change (a restore) is indexed a piece at a time: the walk waits for it, not the window.
    if (!m_timer.entryIndex().prepare(deadline))
        return before;
    const bool unbilled = unbilledOnly();
    const SearchQuery search(m_search);
    // The clock is read every so many entries; once past the deadline, the walk ends after the
    // entries of the start reached.
    constexpr int entriesPerLook = 256;
    int walked = 0;
    std::optional<Instant> lastStart;
    const bool finished =
        m_timer.entryIndex().forEachOverlappingWhile(range.start, before, now, [&](const TimeEntryPtr& entry) {
            const TimeEntry& e = *entry;
            // After the deadline, the walk finishes the entries that share the start it reached
            // and stops at the next start. Resuming before `lastStart` then neither skips nor
            // repeats entries with that start.
            if (lastStart && e.start() != *lastStart)
                return false;
            // The clock is read on the 256th entry, the 512th, and so on.
            if (++walked % entriesPerLook == 0 && deadline.hasExpired())
                lastStart = e.start();
            if (unbilled && e.invoice())
                return true;
            if (m_projectFilter && e.project() != m_projectFilter)
                return true;
            if (m_clientFilter && !(e.project() && e.project()->client() == m_clientFilter))
                return true;
            if (passesSearch(e, search))
                visit(entry);
            return true;
        });
    // `nullopt` means the walk reached its end; otherwise the result is the start to pass as
    // `before` next time.
    return finished ? std::nullopt : lastStart;
}

bool TimesheetModel::hasEntries() const
{
    bool found = false;
    try {
        // The walk stops at the first entry, and filters are ignored. A store error reads as
        // having no entries.
        m_timer.entryIndex().forEachLatestStartFirst([&found](const TimeEntryPtr&) {
            found = true;
            return false;
        });
    } catch (const StoreError&) {
    }
    return found;
}

std::vector<DayGroup> TimesheetModel::entriesByDay(const std::vector<TimeEntryPtr>& filtered) const
{
    return entriesByDay(filtered, dateRange(), m_now());
}

std::vector<DayGroup> TimesheetModel::entriesByDay(const std::vector<TimeEntryPtr>& filtered, const DateInterval& range,
                                                   Instant now) const
{
    if (filtered.empty())
        return {};
    // The grid covers only the span the entries reach, starting from the extremes of the range so
    // that any entry widens it.
    Instant from = range.end;
    Instant to = range.start;
    for (const TimeEntryPtr& entry : filtered) {
        from = std::min(from, entry->start());
        to = std::max({to, entry->start(), entry->end().value_or(now)});
    }
    // Up to just past the last instant, so that an entry of no length there has its day.
    const DayGrid grid(range, from, std::nextafter(to, std::numeric_limits<double>::infinity()), m_calendar());
    // `grid.count()` is clamped at zero before it sizes the vector.
    std::vector<std::vector<TimeEntryPtr>> days(static_cast<size_t>(std::max(0, grid.count())));
    for (const TimeEntryPtr& entry : filtered) {
        const Instant end = entry->end().value_or(now);
        // An entry with length is listed under every day it crosses, so one running past midnight
        // shows on both days. An entry of no length shows only under the day of its start, and
        // only if that day is on the grid (`dayOf` ≥ 0).
        if (end > entry->start()) {
            grid.forEachPiece(entry->start(), end,
                              [&](int day, double) { days[static_cast<size_t>(day)].push_back(entry); });
        } else if (const int day = grid.dayOf(entry->start()); day >= 0) {
            // Of no length, it still shows: the statistics count it.
            days[static_cast<size_t>(day)].push_back(entry);
        }
    }
    std::vector<DayGroup> groups;
    // Walking the grid backwards gives newest days first, and empty days are skipped. The stable
    // sort keeps the input order of entries that share a start.
    for (int day = grid.count() - 1; day >= 0; --day) {
        auto& list = days[static_cast<size_t>(day)];
        if (list.empty())
            continue;
        std::stable_sort(list.begin(), list.end(),
                         [](const TimeEntryPtr& a, const TimeEntryPtr& b) { return a->start() > b->start(); });
        groups.push_back({grid.dayStart(day), std::move(list)});
    }
    return groups;
}

void TimesheetModel::setSelection(const EntryIds& selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

// Only selected entries that still exist and pass the current range and filters count. Selected
// entries the filters hide are left out.
EntryIds TimesheetModel::shownSelection() const
{
    EntryIds shown;
    const DateInterval range = dateRange();
    const Instant now = m_now();
    for (const TimeEntryPtr& entry : entriesWithIds(m_selection)) {
        if (matchesFilters(*entry, range, now))
            shown.insert(entry->persistentModelID());
    }
    return shown;
}

EntryIds TimesheetModel::actionTargets(const TimeEntry& entry) const
{
    const PersistentIdentifier id = entry.persistentModelID();
    // An entry outside the selection is acted on alone; one inside it carries the whole shown
    // selection.
    if (!m_selection.count(id))
        return {id};
    return shownSelection();
}

TimeEntryPtr TimesheetModel::returnKeyTarget() const
{
    // Return acts only when exactly one entry is selected and that entry is shown.
    if (m_selection.size() != 1)
        return nullptr;
    const std::vector<TimeEntryPtr> selected = entriesWithIds(m_selection);
    return !selected.empty() && matchesFilters(*selected.front(), dateRange(), m_now()) ? selected.front() : nullptr;
}

std::vector<TimeEntryPtr> TimesheetModel::entriesWithIds(const EntryIds& ids) const
{
    // Looked up one by one: a scan would read every entry of the store for a few.
    std::vector<TimeEntryPtr> entries;
    try {
        for (const PersistentIdentifier& id : ids) {
            if (TimeEntryPtr entry = context().record<TimeEntry>(id))
                entries.push_back(std::move(entry));
        }
    } catch (const StoreError&) {
        // A store error gives no entries at all.
        return {};
    }
    // Newest start first, with ties broken by id so the order is the same on every call.
    std::sort(entries.begin(), entries.end(), [](const TimeEntryPtr& a, const TimeEntryPtr& b) {
        if (a->start() != b->start())
            return a->start() > b->start();
        return a->persistentModelID() < b->persistentModelID();
    });
    return entries;
}

bool TimesheetModel::deleteEntries(const EntryIds& ids, const WriteRunner& runner)
{
    const std::vector<TimeEntryPtr> targets = entriesWithIds(ids);
    // Returns false both when nothing was found and when nothing was skipped.
    if (targets.empty())
        return false;
    bool billed = false;
    for (const TimeEntryPtr& entry : targets) {
        // Invoiced entries are never deleted; finding one makes the result true.
        if (entry->invoice())
            billed = true;
        else
            context().deleteRecord(entry);
    }
    clearSelection();
    TimerService& timer = m_timer;
    timer.context().saveKeepingChanges(runner);
    // The running timer is refreshed because the deleted entries may include the running one.
    timer.refreshRunning();
    return billed;
}

bool TimesheetModel::moveEntriesAction(const EntryIds& ids, const ProjectPtr& project)
{
    // True when at least one entry moved.
    return moveEntries(entriesWithIds(ids), project, context()) > 0;
}
