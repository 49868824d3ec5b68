#pragma once

#include "model/Calendar.h"
#include "model/DateRangePreset.h"
#include "model/LiveQuery.h"

#include <QDeadlineTimer>
#include <QObject>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class Preferences;
class TimerService;

using EntryIds = std::set<PersistentIdentifier>;

// The entries of one calendar day as the timesheet lists them.
struct DayGroup
{
    Instant day = 0; // the day's first instant
    std::vector<TimeEntryPtr> entries;
};

// What the timesheet shows and acts on, without widgets: the store's entries, clients and
// projects, the range and filters (the range preset and the unbilled switch kept in the
// preferences), the selection, and the entry actions that delete and move. Everything derived is
// computed afresh from the store, the clock and the calendar on each call.
class TimesheetModel : public QObject
{
    Q_OBJECT

public:
    TimesheetModel(TimerService& timer, Preferences& preferences, Clock now, std::function<Calendar()> calendar,
                   QObject* parent = nullptr);

    ModelContext& context() const;
    TimerService& timer() const { return m_timer; }
    Instant now() const { return m_now(); }
    Calendar calendar() const { return m_calendar(); }

    // Whether the store holds any entry.
    bool hasEntries() const;
    // Every client and project in name order.
    const std::vector<ClientPtr>& clients() const { return m_clients.results(); }
    const std::vector<ProjectPtr>& projects() const { return m_projects.results(); }
    // The projects entries can be moved to: those not archived, in name order.
    std::vector<ProjectPtr> movableProjects() const;
    // The projects the project filter offers: all of them, or only the chosen client's.
    std::vector<ProjectPtr> filterProjects() const;

    // The stored preset title, as stored (any text).
    QString presetRaw() const;
    void setPresetRaw(const QString& title);
    // The preset the title names; "This Week" for a title that names none.
    DateRangePreset presetSelection() const;
    void setPresetSelection(DateRangePreset preset);
    Instant customFrom() const { return m_customFrom; }
    void setCustomFrom(Instant date);
    Instant customTo() const { return m_customTo; }
    void setCustomTo(Instant date);
    ClientPtr clientFilter() const { return m_clientFilter; }
    // Also shows all of the client's projects again.
    void setClientFilter(const ClientPtr& client);
    ProjectPtr projectFilter() const { return m_projectFilter; }
    void setProjectFilter(const ProjectPtr& project);
    void resetProjectFilter() { setProjectFilter(nullptr); }
    QString search() const { return m_search; }
    void setSearch(const QString& search);
    bool unbilledOnly() const;
    void setUnbilledOnly(bool on);
    // Client, project and search back to all; the range and the unbilled switch stay.
    void clearFilters();
    // Whether "Clear" has anything to clear (blanks in the search count).
    bool canClearFilters() const;

    // The half-open interval shown: the preset's period around now, or the custom days in full.
    DateInterval dateRange() const;
    // Whether the entry overlaps `range` for any time and passes the four filters.
    bool matchesFilters(const TimeEntry& entry, const DateInterval& range, Instant now) const;
    // The entries that pass, newest start first.
    std::vector<TimeEntryPtr> filteredEntries() const;
    std::vector<TimeEntryPtr> filteredEntries(const DateInterval& range, Instant now) const;
    // The entries of that list that start before `before`, in its order, handed to `visit` until
    // `deadline` has passed. A walk cut short ends between two starts and answers the start to go
    // on before; a finished one answers none. Throws StoreError when the store cannot be read.
    std::optional<Instant> forEachFiltered(const DateInterval& range, Instant now, Instant before,
                                           const QDeadlineTimer& deadline,
                                           const std::function<void(const TimeEntryPtr&)>& visit) const;
    // The days of the range the entries cover, newest first, each with its entries newest start
    // first; an entry across midnight is listed under each of its days in the range, and an
    // entry of no length under the day it starts.
    std::vector<DayGroup> entriesByDay(const std::vector<TimeEntryPtr>& filtered) const;
    std::vector<DayGroup> entriesByDay(const std::vector<TimeEntryPtr>& filtered, const DateInterval& range,
                                       Instant now) const;

    const EntryIds& selection() const { return m_selection; }
    void setSelection(const EntryIds& selection);
    void clearSelection() { setSelection({}); }
    // The selected entries among those shown.
    EntryIds shownSelection() const;
    // What a row's "Move to Project" or "Delete" acts on: the shown selection when the row is in
    // it, else the row alone. Selected entries the filters hide are never acted on.
    EntryIds actionTargets(const TimeEntry& entry) const;
    // The one selected entry the Return key opens, or none.
    TimeEntryPtr returnKeyTarget() const;

    // Deletes the unbilled entries among `ids`, empties the selection, saves (the file written
    // through `runner` when given) and has the timer drop a deleted running entry. True when
    // billed entries were among them (they stay). This model may be gone once the runner has
    // let the event loop turn: nothing of it is used after the save.
    bool deleteEntries(const EntryIds& ids, const WriteRunner& runner = {});
    // Moves the unbilled entries among `ids` to `project` and saves. True when billed entries
    // were among them (they stay where they are).
    bool moveEntriesAction(const EntryIds& ids, const ProjectPtr& project);

Q_SIGNALS:
    // The range or a filter changed.
    void filtersChanged();
    // The store's records changed (the client and project lists are up to date).
    void storeChanged();
    void selectionChanged();

private:
    // The entries of the store with these identifiers, newest start first (equal starts in store
    // order), as the screen lists them; none when the store cannot be read.
    std::vector<TimeEntryPtr> entriesWithIds(const EntryIds& ids) const;
    void filterChanged();

    TimerService& m_timer;
    Preferences& m_preferences;
    Clock m_now;
    std::function<Calendar()> m_calendar;
    LiveQuery<Client> m_clients;
    LiveQuery<Project> m_projects;
    Instant m_customFrom = 0;
    Instant m_customTo = 0;
    ClientPtr m_clientFilter;
    ProjectPtr m_projectFilter;
    QString m_search;
    EntryIds m_selection;
};
