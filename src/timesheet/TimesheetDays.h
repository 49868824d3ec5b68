#pragma once

#include "model/ChangeCursor.h"
#include "timesheet/TimesheetModel.h"
#include "timesheet/TimesheetStats.h"

#include <QDeadlineTimer>
#include <QStringList>

// The days the timesheet lists for its range and filters, with the figures of its statistics
// row, kept rather than derived afresh: the entries are walked once, in pieces that each end by a
// deadline, when the range or a filter changes; after that a change of the store touches only the
// days of the entries it changed. A day lists its entries as TimesheetModel::entriesByDay does.
// The figures of a finished entry are kept with its first day in the range; running entries are
// counted up to the time the figures are asked for. What a day lists is known by the entries'
// addresses alone, eight bytes an entry: its entries are read from the store when asked for.
// Main thread only.
class TimesheetDays
{
public:
    explicit TimesheetDays(TimesheetModel& model);
    TimesheetDays(const TimesheetDays&) = delete;
    TimesheetDays& operator=(const TimesheetDays&) = delete;

    // Starts over for the model's range and filters as they are now: nothing is listed until
    // walked, and the store's changes so far are taken as seen.
    void restart();
    // Lists the next entries until `deadline` has passed (at least a few); true once every entry
    // has been looked at. A store that cannot be read ends the walk with nothing listed.
    bool walk(const QDeadlineTimer& deadline);
    bool isComplete() const { return !m_before && m_retired.empty(); }
    // The range of the last restart.
    const DateInterval& range() const { return m_range; }

    // What following a change of the store did.
    struct Update
    {
        // Too much changed: everything must be walked again.
        bool restart = false;
        // Days came or went.
        bool daysChanged = false;
        // The days whose entries or figures changed, those that went included.
        std::vector<Instant> days;
        // Records other than entries changed (their names, colours or numbers show in the rows).
        bool othersChanged = false;
    };
    // Takes the store's changes since the last look and follows them. While the walk is under
    // way nothing is taken: the walk reads the store as it is, and what it had passed by when a
    // change came is followed once it is done.
    Update update();

    // The days listed, newest first.
    size_t dayCount() const { return m_days.size(); }
    Instant dayStart(size_t index) const { return m_days[index].start; }
    // How many entries the day starting at `start` lists; 0 for a day not listed.
    int entryCount(Instant start) const;
    // The entries of the day starting at `start` as the store holds them now, newest start
    // first; none for a day not listed.
    std::optional<DayGroup> group(Instant start) const;
    // The figures of everything listed, running entries counted up to `now`.
    TimesheetStats stats(Instant now) const;
    // Every entry listed, once, newest start first (for short ranges: the chart).
    std::vector<TimeEntryPtr> entries() const;

private:
    // What a day's own entries add to the statistics: those whose first day in the range it is.
    struct Figures
    {
        double trackedSeconds = 0;
        double unbilledSeconds = 0;
        qint64 billableCents = 0;
        qint64 unbilledCents = 0;
        int entries = 0;
        // An index into m_currencies, or one of these.
        int currency = noCurrency;
    };
    static constexpr int noCurrency = -1;
    static constexpr int mixedCurrencies = -2;

    struct Day
    {
        Instant start = 0;
        Instant end = 0;
        // Compared, never read through: a deleted entry may be gone before its change is taken.
        std::vector<const TimeEntry*> listed;
        Figures figures;
    };

    // What of the projects and clients the listing and the figures read.
    struct ProjectLook
    {
        const Project* project;
        QString name;
        const Client* client;
        QString clientName;
        QString currency;
        qint64 rateCents;
        bool operator==(const ProjectLook&) const = default;
    };
    std::vector<ProjectLook> projectLooks() const;

    // Newest first: the first day starting at or before the instant.
    std::vector<Day>::iterator dayStarting(Instant instant);
    const Day* findDay(Instant start) const;
    // The index of the day holding `instant`, made when it is not there yet; none when the
    // calendar has no such day.
    std::optional<size_t> dayOf(Instant instant);
    // The day holding an instant before the oldest day, when it can be told without the calendar.
    std::optional<DateInterval> dayBeforeOldest(Instant instant);
    // Lists the entry under its days in the range (an entry of no length under the day of its
    // start), adding its figures to its first day when `count`; true when it was listed.
    bool list(const TimeEntryPtr& entry, Instant now, bool count, std::vector<Instant>* touched);
    // Takes the entry off every day that lists it.
    void unlist(const TimeEntry* entry, std::vector<Instant>& touched);
    // The entries of the day from the store's index, newest start first.
    std::vector<TimeEntryPtr> entriesOf(const Day& day, Instant now) const;
    // The first day in the range the entry lies on, where its figures are kept.
    bool isFirstDay(const Day& day, const TimeEntry& entry) const;
    void addFigures(Figures& figures, const TimeEntry& entry);
    void recountFigures(Day& day, Instant now);
    int currencyIndex(const Project* project);

    TimesheetModel& m_model;
    ChangeCursor m_cursor;
    DateInterval m_range;
    Instant m_now = 0;
    Calendar m_calendar;
    // The zone keeps one offset between these instants.
    Instant m_steadyFrom = 0;
    Instant m_steadyTo = 0;
    // Where the walk goes on: before this start; none once it is done.
    std::optional<Instant> m_before;
    // The store's changes taken next came while a walk was under way: an entry inserted then may
    // be listed already.
    bool m_walkedSinceUpdate = false;
    // Newest first.
    std::vector<Day> m_days;
    mutable size_t m_lastCounted = 0;
    // The days of the last walk, let go of in pieces.
    std::vector<Day> m_retired;
    std::vector<TimeEntryPtr> m_running;
    QStringList m_currencies;
    std::vector<std::pair<const Client*, int>> m_clientCurrencies;
    std::vector<ProjectLook> m_looks;
};
