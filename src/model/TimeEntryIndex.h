#pragma once

#include "model/ChangeCursor.h"
#include "model/TimeEntry.h"
#include "platform/PieceTimer.h"

#include <QDeadlineTimer>
#include <functional>
#include <memory>
#include <vector>

class ModelContext;

// The live time entries ordered by start, the running ones, and the latest ended ones, kept up
// to date from the context's change log. The timer's sums, recent projects and last stopped
// entry read the few entries they need from here instead of scanning every entry on every click.
// Built on first use and brought up to date by every query, so it always answers as a fetch
// would, unsaved changes included. A large change (the first use, a restore, an import) makes it
// anew a piece at a time on the turns of the event loop, as sorting a million entries takes longer
// than a frame; a query meanwhile finishes it first. Queries fail as fetches do while the fetch
// fault is injected. Main thread only.
class TimeEntryIndex
{
public:
    explicit TimeEntryIndex(ModelContext& context);
    ~TimeEntryIndex();
    TimeEntryIndex(const TimeEntryIndex&) = delete;
    TimeEntryIndex& operator=(const TimeEntryIndex&) = delete;

    // Brings the index up to date by `deadline` where it can, for work that can wait for it: true
    // when it is, false while a large change is still being indexed (it goes on meanwhile).
    bool prepare(const QDeadlineTimer& deadline);

    // Entries whose start lies in [from, to), oldest first.
    void forEachStartingIn(Instant from, Instant to, const std::function<void(const TimeEntry&)>& visit);
    // Entries that overlap [from, to) for any time (a running one until `now`), latest start
    // first (equal starts in row order), while `visit` answers true; false when it did not. A walk
    // taken up again with `to` at the last start visited goes on where it stopped, once every
    // entry of that start was.
    bool forEachOverlappingWhile(Instant from, Instant to, Instant now,
                                 const std::function<bool(const TimeEntryPtr&)>& visit);
    // Entries by start, latest first (equal starts in row order), while `visit` answers true.
    void forEachLatestStartFirst(const std::function<bool(const TimeEntryPtr&)>& visit);
    // The entries without an end.
    std::vector<TimeEntryPtr> running();
    // Up to `limit` ended entries by end, latest first (equal ends in row order); `limit` is at
    // most endedKept.
    std::vector<TimeEntryPtr> latestEnded(size_t limit);

    static constexpr size_t endedKept = 64;

private:
    // A million of these: the row, needed only between equal starts, is read from the entry.
    struct ByStart
    {
        Instant start;
        TimeEntry* entry;
    };
    struct ByEnd
    {
        Instant end;
        qint64 row;
        TimeEntry* entry;
    };

    struct Build;

    void bringUpToDate();
    // Takes the changes since the last look; those of many entries make the index anew. Entries
    // up to `rowsRead` may be in the index already, all later ones are new to it.
    void takeChanges(qint64 rowsRead);
    void startBuild();
    // Makes the index anew until `deadline`, at least one step; true once it is in place.
    bool advanceBuild(const QDeadlineTimer& deadline);
    bool collect(Build& build, const QDeadlineTimer& deadline);
    bool sortKeys(Build& build, const QDeadlineTimer& deadline);
    void install();
    void relocate(const std::vector<RecordPtr>& records, bool wereIndexed);
    void addStarts(std::vector<ByStart>& added);
    void removeStart(const TimeEntry* entry);
    void noteEnded(TimeEntry* entry);
    void forgetEnded(const TimeEntry* entry);
    void refillEnded();
    bool isLive(const TimeEntry& entry) const;

    ModelContext& m_context;
    std::unique_ptr<ChangeCursor> m_cursor;
    // By start ascending, equal starts by row descending, so walking back gives the fetch order.
    std::vector<ByStart> m_byStart;
    std::vector<TimeEntry*> m_running;
    // The latest ended entries, latest first. Every ended entry left out ends before the last
    // one kept, unless m_endedComplete says that none is left out.
    std::vector<ByEnd> m_ended;
    bool m_endedComplete = true;
    // No ended entry lasts longer (it may be longer than the longest left after an edit or delete).
    double m_longestEnded = 0;
    // The index being made anew, and what makes it a piece per turn of the event loop.
    std::unique_ptr<Build> m_build;
    PieceTimer m_buildSteps;
};
