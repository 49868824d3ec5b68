#pragma once

#include "model/Calendar.h"
#include "model/DateInterval.h"
#include "model/ModelContext.h"
#include "model/TimeEntryIndex.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

class QDBusConnection;
class SleepWatcher;

// The one object through which time is tracked: the running entry, its elapsed-time texts, the
// time away recorded during sleep, and the operations that start, end and sum entries. Every
// entry it touches lives in the store and is saved as it changes. Main thread only.
class TimerService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TimeEntryPtr running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedTextChanged)
    Q_PROPERTY(QString elapsedLongText READ elapsedLongText NOTIFY elapsedLongTextChanged)
    Q_PROPERTY(QList<DateInterval> awayIntervals READ awayIntervals WRITE setAwayIntervals NOTIFY awayIntervalsChanged)

public:
    // Touches neither the store nor the clock.
    TimerService(ModelContext& context, Clock now, QObject* parent = nullptr);

    TimeEntryPtr running() const { return m_running; }
    void setRunning(const TimeEntryPtr& entry);
    // Hours:minutes of the running entry, "" when idle.
    QString elapsedText() const { return m_elapsedText; }
    // Hours:minutes:seconds of the running entry, "" when idle.
    QString elapsedLongText() const { return m_elapsedLongText; }
    // Sleeps inside the running entry, in the order recorded. Assigning an empty list keeps the
    // time away.
    QList<DateInterval> awayIntervals() const { return m_awayIntervals; }
    void setAwayIntervals(const QList<DateInterval>& intervals);

    ModelContext& context() const { return m_context; }
    // The context's entries by start, for screens that show a period of them.
    TimeEntryIndex& entryIndex() const { return m_index; }
    Instant now() const { return m_now(); }
    bool isTicking() const { return m_ticker.isActive(); }
    std::optional<Instant> sleptAt() const { return m_sleptAt; }

    // Tracking.
    void startTracking(const ProjectPtr& project);
    void stopTracking();
    void stopTrackingAt(Instant date);
    TimeEntryPtr continueTracking(const TimeEntryPtr& entry);
    TimeEntryPtr lastStoppedEntry() const;
    void refreshRunning();
    std::vector<ProjectPtr> recentProjects(int limit) const;
    void finishRunning();

    // Launch, ticking, sleep and wake.
    void restoreRunning();
    // Follows the machine's sleep and wake on `bus` (logind); registers once per service.
    void observeSleepWake(const QDBusConnection& bus);
    // The watcher observeSleepWake made, for other duties that follow wakes; none before.
    SleepWatcher* sleepWatcher() const { return m_sleepWatcher; }
    void handleWillSleep();
    void handleDidWake();
    void startTicker();
    void tick();
    void discardAwayTime();

    // Sums.
    bool isLongRunning() const;
    double todaySeconds(const Calendar& calendar) const;
    double weekSeconds(const Calendar& calendar) const;
    double trackedSeconds(Instant rangeStart, Instant rangeEnd) const;

Q_SIGNALS:
    void runningChanged();
    void elapsedTextChanged();
    void elapsedLongTextChanged();
    void awayIntervalsChanged();

private:
    // Runs `steps` and then tells `runningChanged` once, when they changed the running entry:
    // listeners see the final state, never the one between the end of an entry and its
    // successor's start, nor an entry that is no longer running but not yet ended.
    void changeRunning(const std::function<void()>& steps);
    void stopTicking();
    void setElapsedText(const QString& text);
    void setElapsedLongText(const QString& text);
    bool canTrackOn(const ProjectPtr& project) const;
    void saveContext();

    ModelContext& m_context;
    Clock m_now;
    TimeEntryPtr m_running;
    // While above zero, an operation is under way and `runningChanged` waits for its end.
    int m_runningHeld = 0;
    QString m_elapsedText;
    QString m_elapsedLongText;
    QTimer m_ticker;
    SleepWatcher* m_sleepWatcher = nullptr;
    std::optional<Instant> m_sleptAt;
    QList<DateInterval> m_awayIntervals;
    // The sums and lists read the few entries they need from here; it follows every change.
    mutable TimeEntryIndex m_index;
};
