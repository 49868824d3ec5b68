/*
 * Keeps the one running time entry and the operations that start, end, split or restore it, each
 * wrapped in changeRunning so runningChanged fires once with the final state, and most of them
 * saving the context afterwards. A one-second ticker refreshes the two elapsed texts from the
 * clock. Sleep and wake notices add intervals of time away, which discardAwayTime later cuts out
 * of the running entry. Sums and recent-project lists read only the entries they need from the
 * TimeEntryIndex, and a StoreError from it yields zero, null or what was gathered so far.
 */
#include "model/TimerService.h"

#include "model/Formatting.h"
#include "model/NameCollator.h"
#include "platform/SleepWatcher.h"

#include <QScopeGuard>
#include <algorithm>
#include <unordered_set>

namespace {

// Finishing an entry younger than this deletes it, and an entry ended before its start is given
// exactly this length.
constexpr double minimumEntrySeconds = 1.0;
// A sleep shorter than ten minutes is not recorded as time away.
constexpr double minimumAwaySeconds = 600.0;
constexpr double longRunningSeconds = 36000.0;
// trackedSeconds looks for ended entries starting up to one day before the range; an ended entry
// that started earlier is not counted.
constexpr double lookBackSeconds = 86400.0;
// recentProjects examines at most this many of the latest entries.
constexpr qsizetype recentEntriesLimit = 200;
constexpr qsizetype stoppedEntriesLimit = 20;

} // namespace

TimerService::TimerService(ModelContext& context, Clock now, QObject* parent)
    : QObject(parent), m_context(context), m_now(std::move(now)), m_ticker(this), m_index(context)
{
    m_ticker.setInterval(1000);
    m_ticker.setTimerType(Qt::PreciseTimer);
    // The timer belongs to the service: it dies with it, so no tick reaches a dead service.
    connect(&m_ticker, &QTimer::timeout, this, &TimerService::tick);
}

// Inside an operation, the signal is left to changeRunning, which compares against the entry held
// before the operation began.
void TimerService::setRunning(const TimeEntryPtr& entry)
{
    // One object per record in the store, so the same object means the same record.
    if (m_running == entry)
        return;
    m_running = entry;
    if (m_runningHeld == 0)
        Q_EMIT runningChanged();
}

// Nested calls, such as finishRunning inside startTracking, only raise the counter, so only the
// outermost call emits. A change from A to nothing to B emits once; one from A back to A emits
// nothing. The guard lowers the counter even if `steps` throws.
void TimerService::changeRunning(const std::function<void()>& steps)
{
    const TimeEntryPtr before = m_running;
    {
        ++m_runningHeld;
        const auto release = qScopeGuard([this] { --m_runningHeld; });
        steps();
    }
    if (m_runningHeld == 0 && m_running != before)
        Q_EMIT runningChanged();
}

void TimerService::setAwayIntervals(const QList<DateInterval>& intervals)
{
    if (m_awayIntervals == intervals)
        return;
    m_awayIntervals = intervals;
    Q_EMIT awayIntervalsChanged();
}

void TimerService::setElapsedText(const QString& text)
{
    if (m_elapsedText == text)
        return;
    m_elapsedText = text;
    Q_EMIT elapsedTextChanged();
}

void TimerService::setElapsedLongText(const QString& text)
{
    if (m_elapsedLongText == text)
        return;
    m_elapsedLongText = text;
    Q_EMIT elapsedLongTextChanged();
}

bool TimerService::canTrackOn(const ProjectPtr& project) const
{
    // A stale list may still offer a project deleted meanwhile; an entry must not link to it.
    return project && !project->isDeleted() && project->modelContext() == &m_context;
}

void TimerService::finishRunning()
{
    // Time away is cleared even when nothing runs. An entry deleted meanwhile or belonging to
    // another context is just dropped.
    changeRunning([this] {
        setAwayIntervals({});
        if (!m_running)
            return;
        const TimeEntryPtr entry = m_running;
        setRunning(nullptr);
        if (entry->isDeleted() || entry->modelContext() != &m_context)
            return;
        const Instant t = now();
        const double elapsed = t - entry->start();
        // Started at 100: finishing at 100.5 deletes the entry, at 105 ends it at 105, and at 99
        // keeps it ending at 101.
        if (elapsed >= minimumEntrySeconds) {
            entry->setEnd(t);
        } else if (elapsed >= 0) {
            m_context.deleteRecord(entry);
        } else {
            // The clock went back or the start was moved ahead: keep the entry, at its shortest.
            entry->setEnd(entry->start() + minimumEntrySeconds);
        }
    });
}

void TimerService::saveContext()
{
    m_context.saveKeepingChanges();
}

void TimerService::startTracking(const ProjectPtr& project)
{
    if (!canTrackOn(project))
        return;
    // The old entry ends and the new one starts inside one operation, so listeners see a single
    // switch and one save covers both.
    changeRunning([&] {
        finishRunning();
        const TimeEntryPtr entry = TimeEntry::make(now(), project);
        m_context.insert(entry);
        setRunning(entry);
        saveContext();
        startTicker();
    });
}

// The texts are cleared at once rather than waiting for a tick.
void TimerService::stopTicking()
{
    m_ticker.stop();
    setElapsedText(QString());
    setElapsedLongText(QString());
}

void TimerService::stopTracking()
{
    changeRunning([this] {
        finishRunning();
        saveContext();
        stopTicking();
    });
}

void TimerService::stopTrackingAt(Instant date)
{
    // Unlike finishRunning this never deletes a short entry; the end is at least one second after
    // the start, so start 1000 and date 900 give an end of 1001.
    changeRunning([&] {
        setAwayIntervals({});
        if (!m_running)
            return;
        const TimeEntryPtr entry = m_running;
        setRunning(nullptr);
        entry->setEnd(std::max(entry->start() + minimumEntrySeconds, date));
        saveContext();
        stopTicking();
    });
}

TimeEntryPtr TimerService::continueTracking(const TimeEntryPtr& entry)
{
    // Read before anything ends: the entry may be the running one and be deleted as too short.
    const ProjectPtr project = entry ? entry->project() : nullptr;
    if (!canTrackOn(project))
        return nullptr;
    const QString notes = entry->notes();
    TimeEntryPtr next;
    // The project and notes were read before finishRunning, which may delete `entry`; the new
    // entry is saved once on insertion and again once its notes are set.
    changeRunning([&] {
        finishRunning();
        next = TimeEntry::make(now(), project);
        m_context.insert(next);
        setRunning(next);
        saveContext();
        startTicker();
        next->setNotes(notes);
        saveContext();
    });
    return next;
}

TimeEntryPtr TimerService::lastStoppedEntry() const
{
    // Only the twenty latest ended entries are considered, and the first with a project that is
    // not archived wins.
    std::vector<TimeEntryPtr> stopped;
    try {
        stopped = m_index.latestEnded(stoppedEntriesLimit);
    } catch (const StoreError&) {
        return nullptr;
    }
    for (const auto& entry : stopped) {
        if (entry->project() && !entry->project()->isArchived())
            return entry;
    }
    return nullptr;
}

void TimerService::refreshRunning()
{
    // Drops the running entry if it was deleted, moved to another context or ended elsewhere; tick
    // then refreshes or clears the texts.
    changeRunning([this] {
        if (m_running && (m_running->isDeleted() || m_running->modelContext() != &m_context || m_running->end())) {
            setRunning(nullptr);
            // The time away belonged to the entry that is gone.
            setAwayIntervals({});
            stopTicking();
        }
        tick();
    });
}

std::vector<ProjectPtr> TimerService::recentProjects(int limit) const
{
    std::vector<ProjectPtr> result;
    if (limit < 1)
        return result;
    // Projects come first from the latest entries by start, then from all projects in name order,
    // with duplicates removed by persistent ID and archived ones skipped.
    const auto full = [&] { return result.size() >= static_cast<size_t>(limit); };
    std::unordered_set<PersistentIdentifier> taken;
    const auto take = [&](const ProjectPtr& project) {
        if (project && !project->isArchived() && taken.insert(project->persistentModelID()).second)
            result.push_back(project);
    };

    try {
        qsizetype walked = 0;
        m_index.forEachLatestStartFirst([&](const TimeEntryPtr& entry) {
            // `walked` counts visits, so the walk stops on the 201st entry after examining exactly
            // 200.
            if (full() || walked++ == recentEntriesLimit)
                return false;
            take(entry->project());
            return true;
        });
    } catch (const StoreError&) {
    }
    if (full())
        return result;

    std::vector<ProjectPtr> byName;
    try {
        const NameCollator& collator = NameCollator::shared();
        byName = m_context.fetch<Project>({
            {},
            [&collator](const Project& a, const Project& b) { return collator.lessThan(a.name(), b.name()); },
        });
    } catch (const StoreError&) {
    }
    for (const auto& project : byName) {
        if (full())
            break;
        take(project);
    }
    return result;
}

// When several entries lack an end, the latest-starting one (ties to the smaller persistent ID)
// keeps running and the others end one second after their start; starts 10, 50 and 30 keep 50 and
// end the others at 31 and 11. A save happens only when something was ended.
void TimerService::restoreRunning()
{
    std::vector<TimeEntryPtr> open;
    try {
        open = m_index.running();
    } catch (const StoreError&) {
    }
    std::sort(open.begin(), open.end(), [](const TimeEntryPtr& a, const TimeEntryPtr& b) {
        if (a->start() != b->start())
            return a->start() > b->start();
        return a->persistentModelID() < b->persistentModelID();
    });
    for (size_t i = 1; i < open.size(); ++i)
        open[i]->setEnd(open[i]->start() + minimumEntrySeconds);
    changeRunning([&] {
        setRunning(open.empty() ? nullptr : open.front());
        if (open.size() > 1)
            saveContext();
        if (m_running)
            startTicker();
        else
            stopTicking();
    });
}

void TimerService::observeSleepWake(const QDBusConnection& bus)
{
    // A second call does nothing; the watcher is a child of the service.
    if (m_sleepWatcher)
        return;
    m_sleepWatcher = new SleepWatcher(bus, this);
    connect(m_sleepWatcher, &SleepWatcher::willSleep, this, &TimerService::handleWillSleep);
    connect(m_sleepWatcher, &SleepWatcher::didWake, this, &TimerService::handleDidWake);
}

void TimerService::handleWillSleep()
{
    m_sleptAt = now();
}

void TimerService::handleDidWake()
{
    // A wake without a recorded sleep is ignored. Time away is kept only while an entry runs that
    // began before the sleep, and only for sleeps of ten minutes or more, so a sleep from 10:00 to
    // 10:05 adds nothing.
    if (!m_sleptAt)
        return;
    const Instant sleptAt = *m_sleptAt;
    if (m_running && sleptAt > m_running->start()) {
        const Instant w = now();
        if (w - sleptAt >= minimumAwaySeconds) {
            QList<DateInterval> intervals = m_awayIntervals;
            intervals.append({sleptAt, w});
            setAwayIntervals(intervals);
        }
    }
    m_sleptAt.reset();
}

void TimerService::startTicker()
{
    // Ticks at once so the texts appear without waiting a second; an active timer is left running
    // rather than restarted.
    tick();
    if (m_ticker.isActive())
        return;
    m_ticker.start();
}

void TimerService::tick()
{
    if (!m_running) {
        setElapsedText(QString());
        setElapsedLongText(QString());
        return;
    }
    const double d = now() - m_running->start();
    setElapsedText(formatHours(d));
    setElapsedLongText(formatHoursMinutesSeconds(d));
}

// Splits the running entry around the time away: it ends where the first interval begins, each gap
// between intervals becomes an ended entry with the same project and notes, and a new running
// entry starts at the end of the last interval. With a start at 9:00 and away times 10:00–10:30
// and 11:00–11:20, this gives 9:00–10:00, 10:30–11:00 and a running entry from 11:20.
void TimerService::discardAwayTime()
{
    QList<DateInterval> away = m_awayIntervals;
    std::stable_sort(away.begin(), away.end(),
                     [](const DateInterval& a, const DateInterval& b) { return a.start < b.start; });
    // The intervals are dropped even when nothing runs.
    setAwayIntervals({});
    if (!m_running)
        return;
    const TimeEntryPtr r = m_running;
    // The start may have been edited after the sleeps were recorded: only time inside the entry
    // can be taken out of it.
    away.removeIf([&r](const DateInterval& interval) { return interval.end <= r->start(); });
    if (away.isEmpty())
        return;
    // The first interval is clipped to the entry's start: with a start at 9:30 and an interval of
    // 9:00–10:00, the entry ends at 9:30 plus one second.
    away.first().start = std::max(away.first().start, r->start());

    const ProjectPtr project = r->project();
    const QString notes = r->notes();
    const auto makeEntry = [&](Instant start) {
        const TimeEntryPtr entry = TimeEntry::make(start, project);
        entry->setNotes(notes);
        m_context.insert(entry);
        return entry;
    };
    r->setEnd(std::max(r->start() + minimumEntrySeconds, away.first().start));
    for (qsizetype i = 1; i < away.size(); ++i) {
        const DateInterval& a = away[i - 1];
        const DateInterval& b = away[i];
        // Overlapping or touching intervals leave no gap, so no entry is made between them.
        if (b.start > a.end)
            makeEntry(a.end)->setEnd(b.start);
    }
    // One save covers the ended entry, the gap entries and the new running one.
    changeRunning([&] {
        setRunning(makeEntry(away.last().end));
        saveContext();
        tick();
    });
}

bool TimerService::isLongRunning() const
{
    return m_running && now() - m_running->start() >= longRunningSeconds;
}

double TimerService::trackedSeconds(Instant rangeStart, Instant rangeEnd) const
{
    const Instant lookBack = rangeStart - lookBackSeconds;
    const Instant t = now();
    double sum = 0;
    // Range 9:00–17:00 and entry 8:00–10:00 give min(17:00, 10:00) minus max(9:00, 8:00), which is
    // one hour; a running entry is counted until now.
    const auto add = [&](const TimeEntry& entry) {
        const double clipped = std::min(rangeEnd, entry.end().value_or(t)) - std::max(rangeStart, entry.start());
        if (clipped > 0)
            sum += clipped;
    };
    try {
        m_index.forEachStartingIn(lookBack, rangeEnd, add);
        // A running entry counts however long ago it started.
        for (const TimeEntryPtr& entry : m_index.running()) {
            // Running entries that started inside the look-back window were already visited, so
            // only older ones are added here, avoiding a double count.
            if (entry->start() < lookBack)
                add(*entry);
        }
    } catch (const StoreError&) {
        // A store failure discards any partial sum.
        return 0;
    }
    return sum;
}

double TimerService::todaySeconds(const Calendar& calendar) const
{
    const QDate today = calendar.date(now());
    return trackedSeconds(calendar.startOfDay(today), calendar.startOfDay(today.addDays(1)));
}

double TimerService::weekSeconds(const Calendar& calendar) const
{
    const QDate today = calendar.date(now());
    if (!today.isValid())
        return 0;
    // The offset reaches back to the calendar's first weekday: Wednesday (3) with firstWeekday 1
    // goes back 2 days to Monday, and with firstWeekday 7 it goes back 3 days to Sunday.
    const QDate first = today.addDays(-((today.dayOfWeek() - calendar.firstWeekday + 7) % 7));
    return trackedSeconds(calendar.startOfDay(first), calendar.startOfDay(first.addDays(7)));
}
