/*
 * Tests TimerService, which records time entries against an in-memory model, using a fake clock so
 * every instant and duration is set by the test. init gives each test function a fresh container,
 * clock, service, client and two projects, and cleanup tears them down. The tests drive starting,
 * switching, stopping and continuing entries. They also cover sleep and wake away intervals,
 * discarding away time, restoring open entries after launch, the ticking elapsed texts, and day
 * and week totals. Along the way they check that each operation saves, emits its signals once, and
 * behaves predictably under injected fetch and save faults.
 */
#include "FakeClock.h"
#include "TestCalendars.h"

#include "model/ModelContainer.h"
#include "model/TimerService.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using TestCalendars::at;

namespace {

// Non-null only while failedSaveLogsOncePerFailureAndKeepsChanges runs; captureWarning appends to
// it and ignores everything while it is null.
QStringList* capturedWarnings = nullptr;

// Message handler installed in place of Qt's own, so the test can compare the exact warning lines
// the service logs; other message types are dropped.
void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && capturedWarnings)
        capturedWarnings->append(message);
}

} // namespace

class TimerServiceTest : public QObject
{
    Q_OBJECT

private:
    // Every Instant in the tests is built from a calendar, so the hour arguments to at() are
    // Berlin wall-clock times unless another calendar is passed.
    Calendar berlin = TestCalendars::berlin();
    // Monday 2 June 2025, 10:00 in Berlin.
    Instant monday10 = at(berlin, 2025, 6, 2, 10);
    // Rebuilt in init and released in cleanup, so no entries or projects carry over from one test
    // function to the next.
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TimerService> timer;
    ClientPtr client;
    ProjectPtr projectA;
    ProjectPtr projectB;

    // Valid only between init and cleanup, since it dereferences the container.
    ModelContext& context() { return container->mainContext(); }

    // Fetches every time entry, with the descriptor's first part left empty and a comparator
    // sorting by start, earliest first; tests index the result to find the pieces of a split
    // entry.
    std::vector<TimeEntryPtr> entriesByStart()
    {
        return context().fetch<TimeEntry>(
            {{}, [](const TimeEntry& a, const TimeEntry& b) { return a.start() < b.start(); }});
    }

    // The entry is inserted before its end is set and the context is not saved, so callers that
    // need a clean context save afterwards.
    TimeEntryPtr finishedEntry(Instant start, Instant end, const ProjectPtr& project)
    {
        auto entry = TimeEntry::make(start, project);
        context().insert(entry);
        entry->setEnd(end);
        return entry;
    }

private Q_SLOTS:
    // The clock starts at monday10, and the closing save leaves hasChanges false, so later checks
    // of hasChanges show only what the service itself saved or left pending.
    void init()
    {
        container = ModelContainer::inMemory();
        clock = std::make_unique<FakeClock>(monday10);
        timer = std::make_unique<TimerService>(context(), clock->clock());
        client = Client::make(QStringLiteral("Acme"));
        context().insert(client);
        projectA = Project::make(QStringLiteral("A"), client);
        projectB = Project::make(QStringLiteral("B"), client);
        context().save();
    }

    // The service goes first because it was built on the container's context; the container is
    // released last.
    void cleanup()
    {
        timer.reset();
        projectA.reset();
        projectB.reset();
        client.reset();
        container.reset();
    }

    // A newly built service neither opens an entry nor starts its ticker, and it writes no
    // entries.
    void creationTouchesNothing()
    {
        QCOMPARE(timer->running(), nullptr);
        QCOMPARE(timer->elapsedText(), QString());
        QCOMPARE(timer->elapsedLongText(), QString());
        QVERIFY(timer->awayIntervals().isEmpty());
        QVERIFY(!timer->isTicking());
        QVERIFY(!timer->sleptAt());
        QCOMPARE(context().fetchCount<TimeEntry>(), 0);
    }

    // Times traced: start A at 0, switch to B at 90, continue at 150 (90 + 60), stop at 180 (150 +
    // 30).
    void startStopAndContinue()
    {
        QSignalSpy runningSpy(timer.get(), &TimerService::runningChanged);
        timer->startTracking(projectA);
        const TimeEntryPtr first = timer->running();
        QVERIFY(first);
        QCOMPARE(first->start(), monday10);
        QCOMPARE(first->project(), projectA);
        QVERIFY(first->isRunning());
        QVERIFY(timer->isTicking());
        QCOMPARE(timer->elapsedLongText(), QStringLiteral("0:00:00"));
        // Starting saves at once, even with no other change pending.
        QVERIFY(!context().hasChanges());
        // These notes are left unsaved; the switch below saves them, which the hasChanges check
        // after continuing confirms.
        first->setNotes(QStringLiteral("design review"));

        clock->advance(90);
        timer->startTracking(projectB);
        QCOMPARE(first->end(), monday10 + 90);
        QCOMPARE(timer->running()->project(), projectB);
        // Once for the start, once for the switch.
        QCOMPARE(runningSpy.count(), 2);

        clock->advance(60);
        // Continuing makes a new entry that starts now and copies the old one's project and notes;
        // the old entry keeps the end it got at 90.
        const TimeEntryPtr resumed = timer->continueTracking(first);
        QVERIFY(resumed);
        QCOMPARE(timer->running(), resumed);
        QCOMPARE(resumed->project(), projectA);
        QCOMPARE(resumed->notes(), QStringLiteral("design review"));
        QCOMPARE(resumed->start(), monday10 + 150);
        QVERIFY(!resumed->end());
        // Three entries: the first A entry, the B entry ended by the continue, and the resumed
        // one.
        QCOMPARE(entriesByStart().size(), size_t(3));
        QVERIFY(!context().hasChanges());

        clock->advance(30);
        timer->stopTracking();
        QCOMPARE(timer->running(), nullptr);
        QCOMPARE(resumed->end(), monday10 + 180);
        QVERIFY(!timer->isTicking());
        QCOMPARE(timer->elapsedText(), QString());
        QCOMPARE(timer->elapsedLongText(), QString());
        QVERIFY(!context().hasChanges());
    }

    // Listeners hear of a change of the running entry once per operation, when it is over: the
    // entry that ended has its end, the one that started its notes, nothing is left unsaved and
    // the texts follow the new state.
    void runningChangedOnceWithTheFinalState_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("runsBefore");
        QTest::addColumn<bool>("runsAfter");
        QTest::newRow("start") << "start" << false << true;
        QTest::newRow("switch") << "start" << true << true;
        QTest::newRow("stop") << "stop" << true << false;
        QTest::newRow("stop at") << "stopAt" << true << false;
        QTest::newRow("continue") << "continue" << false << true;
        QTest::newRow("continue while running") << "continue" << true << true;
        QTest::newRow("too short to keep") << "shortSwitch" << true << true;
        QTest::newRow("ended elsewhere") << "refresh" << true << false;
    }

    void runningChangedOnceWithTheFinalState()
    {
        QFETCH(QString, operation);
        QFETCH(bool, runsBefore);
        QFETCH(bool, runsAfter);
        // A saved, finished entry from one hour to half an hour before start, with notes that the
        // continue rows expect to see copied.
        const TimeEntryPtr earlier = finishedEntry(monday10 - 3600, monday10 - 1800, projectA);
        earlier->setNotes(QStringLiteral("draft"));
        context().save();
        // Rows that run beforehand start B first, so there is an entry for the operation to end or
        // delete.
        if (runsBefore)
            timer->startTracking(projectB);
        const TimeEntryPtr before = timer->running();
        // Half a second is below the 1 s that endingByANewStart keeps, so in the shortSwitch row
        // the running entry is deleted instead of ended.
        clock->advance(operation == QLatin1String("shortSwitch") ? 0.5 : 90);

        // A snapshot of the service and the context taken inside the signal handler, showing the
        // state listeners see at the moment of notification.
        struct Seen
        {
            TimeEntryPtr running;
            QString notes;
            QString elapsed;
            bool beforeEnded = false;
            bool beforeDeleted = false;
            bool unsaved = false;
        };
        QList<Seen> seen;
        // Connected only after the setup start, so that start is not counted; the lambda captures
        // locals by reference, which stay alive until the test returns.
        connect(timer.get(), &TimerService::runningChanged, this, [&] {
            const TimeEntryPtr running = timer->running();
            seen.append({running, running ? running->notes() : QString(), timer->elapsedLongText(),
                         before && before->end().has_value(), before && before->isDeleted(), context().hasChanges()});
        });

        if (operation == QLatin1String("start") || operation == QLatin1String("shortSwitch")) {
            timer->startTracking(projectA);
        } else if (operation == QLatin1String("stop")) {
            timer->stopTracking();
        } else if (operation == QLatin1String("stopAt")) {
            timer->stopTrackingAt(monday10 + 30);
        } else if (operation == QLatin1String("continue")) {
            timer->continueTracking(earlier);
        } else {
            // The entry is ended and saved outside the service, standing in for another editor,
            // and refreshRunning then has to notice it.
            before->setEnd(monday10 + 60);
            context().save();
            timer->refreshRunning();
        }

        QCOMPARE(seen.size(), 1);
        const Seen& change = seen.first();
        QCOMPARE(change.running, timer->running());
        QCOMPARE(bool(change.running), runsAfter);
        // Even continuing while running yields a new entry, never the one that ran before.
        QVERIFY(change.running != before);
        if (before)
            QVERIFY(change.beforeEnded || change.beforeDeleted);
        QCOMPARE(change.beforeDeleted, operation == QLatin1String("shortSwitch"));
        QVERIFY(!change.unsaved);
        // No time passes between the operation and the signal, so a newly running entry shows zero
        // elapsed.
        QCOMPARE(change.elapsed, runsAfter ? QStringLiteral("0:00:00") : QString());
        if (operation == QLatin1String("continue"))
            QCOMPARE(change.notes, QStringLiteral("draft"));

        // An operation that changes nothing says nothing.
        if (!runsAfter)
            timer->stopTracking();
        QCOMPARE(seen.size(), 1);
    }

    void endingByANewStart_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<double>("expectedLength");
        // Rows below 1 s delete the entry; a row of exactly 1.0 s keeps it. A negative elapsed
        // time ends the entry at start + 1, so its length is 1.
        QTest::newRow("0.4 s is dropped") << 0.4 << false << 0.0;
        QTest::newRow("0 s is dropped") << 0.0 << false << 0.0;
        QTest::newRow("1.0 s is kept") << 1.0 << true << 1.0;
        QTest::newRow("an hour is kept") << 3600.0 << true << 3600.0;
        // The clock went back an hour: the entry is kept at its shortest, never deleted.
        QTest::newRow("negative is kept at 1 s") << -3600.0 << true << 1.0;
    }

    void endingByANewStart()
    {
        QFETCH(double, elapsed);
        QFETCH(bool, kept);
        QFETCH(double, expectedLength);
        timer->startTracking(projectA);
        const TimeEntryPtr first = timer->running();
        first->setNotes(QStringLiteral("long notes"));
        clock->advance(elapsed);
        timer->startTracking(projectB);
        // A null model context means the entry was removed; a kept entry still has one.
        QCOMPARE(first->modelContext() != nullptr, kept);
        if (kept)
            QCOMPARE(*first->end() - first->start(), expectedLength);
        // The new B entry is always present, so the count is 2 when the first entry is kept and 1
        // when it was dropped.
        QCOMPARE(context().fetchCount<TimeEntry>(), kept ? 2 : 1);
    }

    void stopWhileIdleStillSaves()
    {
        // The rename is a pending change unrelated to tracking; stopTracking saves it even with
        // nothing running, unlike stopTrackingAt below.
        projectA->setName(QStringLiteral("Renamed"));
        timer->stopTracking();
        QVERIFY(!context().hasChanges());
        QCOMPARE(context().fetchCount<TimeEntry>(), 0);
        QCOMPARE(timer->elapsedText(), QString());
    }

    void stopTrackingAt_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("expectedEnd");
        // The end is raised to at least start + 1 s, so -600 becomes 1. Later ends are taken as
        // given, even past the clock's current time.
        QTest::newRow("before the start") << -600.0 << 1.0;
        QTest::newRow("exactly start + 1 s") << 1.0 << 1.0;
        QTest::newRow("later") << 7200.0 << 7200.0;
        QTest::newRow("after now") << 90000.0 << 90000.0;
    }

    void stopTrackingAt()
    {
        QFETCH(double, offset);
        QFETCH(double, expectedEnd);
        timer->startTracking(projectA);
        const TimeEntryPtr entry = timer->running();
        // With the clock at 40000, the "after now" row's end at 90000 lies beyond the current
        // time.
        clock->advance(40000);
        // Away intervals are set only to show that stopping clears them.
        timer->setAwayIntervals({{monday10 + 100, monday10 + 900}});
        timer->stopTrackingAt(monday10 + offset);
        QCOMPARE(entry->end(), monday10 + expectedEnd);
        QCOMPARE(timer->running(), nullptr);
        QVERIFY(timer->awayIntervals().isEmpty());
        QVERIFY(!timer->isTicking());
        QCOMPARE(timer->elapsedLongText(), QString());
        QVERIFY(!context().hasChanges());
    }

    void stopTrackingAtWhileIdleSavesNothing()
    {
        projectA->setName(QStringLiteral("Renamed"));
        timer->stopTrackingAt(monday10);
        // Stopping at a time while idle leaves the pending rename unsaved.
        QVERIFY(context().hasChanges());
    }

    void continueWithoutProjectChangesNothing()
    {
        // An entry with no project cannot be continued: continueTracking returns null and the
        // running entry keeps running.
        auto loose = TimeEntry::make(monday10 - 7200, nullptr);
        context().insert(loose);
        loose->setEnd(monday10 - 3600);
        context().save();
        timer->startTracking(projectA);
        const TimeEntryPtr running = timer->running();
        clock->advance(10);
        QCOMPARE(timer->continueTracking(loose), nullptr);
        QCOMPARE(timer->running(), running);
        QVERIFY(running->isRunning());
    }

    void continueTheRunningShortEntry()
    {
        // The entry handed in is deleted as too short before the new one is made; its project
        // and notes must still carry over.
        timer->startTracking(projectA);
        const TimeEntryPtr first = timer->running();
        first->setNotes(QStringLiteral("kept notes"));
        clock->advance(0.4);
        const TimeEntryPtr next = timer->continueTracking(first);
        QVERIFY(next);
        QCOMPARE(first->modelContext(), nullptr);
        QCOMPARE(next->project(), projectA);
        QCOMPARE(next->notes(), QStringLiteral("kept notes"));
        // Only the new entry remains, because the short one it was copied from was deleted.
        QCOMPARE(context().fetchCount<TimeEntry>(), 1);
    }

    void startingOnADeletedProjectDoesNothing()
    {
        auto old = finishedEntry(monday10 - 7200, monday10 - 3600, projectB);
        context().save();
        timer->startTracking(projectA);
        const TimeEntryPtr running = timer->running();
        // Deleting the project also marks its finished entry deleted, before any save.
        context().deleteRecord(projectB);
        QCOMPARE(old->isDeleted(), true);

        // Neither starting on the deleted project nor continuing its entry replaces the running
        // one, both before and after the deletion is saved.
        timer->startTracking(projectB);
        QCOMPARE(timer->running(), running);
        QCOMPARE(timer->continueTracking(old), nullptr);
        QCOMPARE(timer->running(), running);
        context().save();
        timer->startTracking(projectB);
        QCOMPARE(timer->running(), running);
        QCOMPARE(context().fetchCount<TimeEntry>(), 1);
    }

    void lastStoppedEntry()
    {
        QCOMPARE(timer->lastStoppedEntry(), nullptr);
        auto archived = Project::make(QStringLiteral("Old"), client);
        archived->setArchived(true);
        // Qualifies, but only as the 21st most recently ended.
        finishedEntry(monday10 - 90000, monday10 - 86400, projectA);
        for (int i = 0; i < 20; ++i) {
            const Instant start = monday10 - 80000 + i * 100;
            // Even i gives no project, odd i gives the archived one; each lasts 50 s and ends
            // after the qualifying entry.
            finishedEntry(start, start + 50, i % 2 ? archived : nullptr);
        }
        // The running entry has no end, so it is not a candidate either.
        timer->startTracking(projectB);
        QCOMPARE(timer->lastStoppedEntry(), nullptr);

        // Ended 300 s ago with an active project, this is now the most recent qualifying entry.
        auto newest = finishedEntry(monday10 - 600, monday10 - 300, projectA);
        QCOMPARE(timer->lastStoppedEntry(), newest);
        // A failing fetch yields null instead of an error.
        context().faults().fetch = true;
        QCOMPARE(timer->lastStoppedEntry(), nullptr);
        context().faults().fetch = false;
    }

    void recentProjects()
    {
        auto projectC = Project::make(QStringLiteral("C"), client);
        auto beta = Project::make(QStringLiteral("Beta"), client);
        auto alpha = Project::make(QStringLiteral("alpha"), nullptr);
        context().insert(alpha);
        auto archived = Project::make(QStringLiteral("Aardvark"), client);
        archived->setArchived(true);
        // Newest first: A, B, A, C, and the archived one newest of all.
        finishedEntry(monday10 - 400, monday10 - 350, projectC);
        finishedEntry(monday10 - 300, monday10 - 250, projectA);
        finishedEntry(monday10 - 200, monday10 - 150, projectB);
        finishedEntry(monday10 - 100, monday10 - 50, projectA);
        finishedEntry(monday10 - 40, monday10 - 30, archived);

        // Recent projects come from the entries, newest end first, with the repeated A and the
        // archived project skipped. They are then topped up with the remaining active projects in
        // name order, case ignored, so alpha precedes Beta. Only five active projects exist, so
        // asking for seven returns five.
        const std::vector<ProjectPtr> expected{projectA, projectB, projectC, alpha, beta};
        QCOMPARE(timer->recentProjects(7), expected);
        QCOMPARE(timer->recentProjects(2), std::vector<ProjectPtr>({projectA, projectB}));
        QCOMPARE(timer->recentProjects(0), std::vector<ProjectPtr>());

        // With no entries to read, the list is the projects in name order.
        context().faults().fetch = true;
        // Under the fetch fault the expected result is empty.
        QCOMPARE(timer->recentProjects(7), std::vector<ProjectPtr>());
        context().faults().fetch = false;
    }

    void recentProjectsTopUpOrdersNumbersByValue()
    {
        // With A and B gone, only the top-up supplies projects; "project 2" precedes "Project 10",
        // so digit runs compare by value and case is ignored.
        context().deleteRecord(projectA);
        context().deleteRecord(projectB);
        auto ten = Project::make(QStringLiteral("Project 10"), client);
        auto two = Project::make(QStringLiteral("project 2"), client);
        QCOMPARE(timer->recentProjects(7), std::vector<ProjectPtr>({two, ten}));
    }

    void refreshRunning()
    {
        timer->startTracking(projectA);
        const TimeEntryPtr entry = timer->running();
        clock->advance(120);
        timer->refreshRunning();
        QCOMPARE(timer->running(), entry);
        // The short text is hours and minutes: 120 s reads "0:02".
        QCOMPARE(timer->elapsedText(), QStringLiteral("0:02"));

        // The entry editor ends the entry while time away is pending.
        timer->setAwayIntervals({{monday10 + 10, monday10 + 700}});
        // Away time is pending here to show that refreshRunning clears it along with the running
        // entry and the ticker.
        entry->setEnd(monday10 + 60);
        context().save();
        timer->refreshRunning();
        QCOMPARE(timer->running(), nullptr);
        QVERIFY(!timer->isTicking());
        QCOMPARE(timer->elapsedText(), QString());
        QCOMPARE(timer->elapsedLongText(), QString());
        QVERIFY(timer->awayIntervals().isEmpty());
    }

    void refreshRunningForgetsADeletedEntry()
    {
        timer->startTracking(projectA);
        clock->advance(5);
        // Deleting the project removes its running entry, and refreshRunning then drops it.
        context().deleteRecord(projectA);
        timer->refreshRunning();
        QCOMPARE(timer->running(), nullptr);
        QVERIFY(!timer->isTicking());

        // finishRunning only forgets a deleted entry.
        timer->startTracking(projectB);
        const TimeEntryPtr entry = timer->running();
        context().deleteRecord(entry);
        context().save();
        clock->advance(5);
        timer->stopTracking();
        QCOMPARE(timer->running(), nullptr);
        // Stopping a deleted entry only forgets it; no end is written.
        QVERIFY(!entry->end());
    }

    void restoreAdoptsTheNewestOpenEntry()
    {
        const Instant nine = at(berlin, 2025, 6, 2, 9);
        // Three open entries made out of start order. Restoring adopts the one with the latest
        // start (11:00) and ends the others at their start + 1 s.
        auto e9 = TimeEntry::make(nine, projectA);
        auto e11 = TimeEntry::make(nine + 7200, projectB);
        auto e10 = TimeEntry::make(nine + 3600, projectA);
        context().save();
        clock->set(nine + 3 * 3600 + 59);
        timer->restoreRunning();
        QCOMPARE(timer->running(), e11);
        QCOMPARE(e9->end(), nine + 1);
        QCOMPARE(e10->end(), nine + 3601);
        QVERIFY(!context().hasChanges());
        QVERIFY(timer->isTicking());
        // 12:00:59 minus 11:00 gives 1:00:59.
        QCOMPARE(timer->elapsedLongText(), QStringLiteral("1:00:59"));
    }

    void restoreWithOneOpenEntrySavesNothing()
    {
        // A single open entry needs nothing closed, so restore saves nothing and the pending
        // rename stays; 50 days is 1200 hours, so the hours field has no upper bound.
        auto open = TimeEntry::make(monday10 - 50 * 86400.0, projectA);
        context().save();
        projectB->setName(QStringLiteral("Pending"));
        timer->restoreRunning();
        QCOMPARE(timer->running(), open);
        QVERIFY(context().hasChanges());
        QCOMPARE(timer->elapsedText(), QStringLiteral("1200:00"));
    }

    void restoreWithNothingOpen()
    {
        finishedEntry(monday10 - 100, monday10 - 50, projectA);
        context().save();
        timer->restoreRunning();
        QCOMPARE(timer->running(), nullptr);
        QVERIFY(!timer->isTicking());
        QCOMPARE(timer->elapsedText(), QString());
        QCOMPARE(timer->elapsedLongText(), QString());
        // With fetching failing, the open entry made next is not found and nothing is adopted.
        context().faults().fetch = true;
        TimeEntry::make(monday10 - 100, projectA);
        timer->restoreRunning();
        QCOMPARE(timer->running(), nullptr);
        context().faults().fetch = false;
    }

    void tickerTextsChangeOncePerUnit()
    {
        auto* ticker = timer->findChild<QTimer*>();
        QVERIFY(ticker);
        QCOMPARE(ticker->interval(), 1000);
        QCOMPARE(ticker->timerType(), Qt::PreciseTimer);

        // Started 59 s before now, so the first tick crosses a whole minute and both texts change
        // together.
        auto entry = TimeEntry::make(monday10 - 59, projectA);
        context().save();
        timer->restoreRunning();
        QCOMPARE(timer->elapsedText(), QStringLiteral("0:00"));
        QCOMPARE(timer->elapsedLongText(), QStringLiteral("0:00:59"));
        QSignalSpy shortSpy(timer.get(), &TimerService::elapsedTextChanged);
        QSignalSpy longSpy(timer.get(), &TimerService::elapsedLongTextChanged);
        clock->advance(1);
        // The test calls tick directly instead of waiting on the timer; each text signals only
        // when its string changes.
        timer->tick();
        QCOMPARE(timer->elapsedText(), QStringLiteral("0:01"));
        QCOMPARE(timer->elapsedLongText(), QStringLiteral("0:01:00"));
        for (int i = 0; i < 120; ++i) {
            clock->advance(1);
            timer->tick();
        }
        QCOMPARE(timer->elapsedText(), QStringLiteral("0:03"));
        // The short text changes at 1, 2 and 3 minutes, while the long text changes on each of the
        // 121 ticks, 121 s in total.
        QCOMPARE(shortSpy.count(), 3);
        QCOMPARE(longSpy.count(), 121);

        // A start moved into the future shows zero.
        entry->setStart(clock->now() + 600);
        timer->tick();
        QCOMPARE(timer->elapsedText(), QStringLiteral("0:00"));
        QCOMPARE(timer->elapsedLongText(), QStringLiteral("0:00:00"));
    }

    void observedFieldsNotifyOnlyOnChange()
    {
        QSignalSpy awaySpy(timer.get(), &TimerService::awayIntervalsChanged);
        QSignalSpy runningSpy(timer.get(), &TimerService::runningChanged);
        // Setting an empty list while the list is empty is silent, as is repeating {1, 2}. Only
        // {1, 2} and then {1, 3} are changes.
        timer->setAwayIntervals({});
        timer->setAwayIntervals({{1, 2}});
        timer->setAwayIntervals({{1, 2}});
        timer->setAwayIntervals({{1, 3}});
        QCOMPARE(awaySpy.count(), 2);
        // Clearing while idle and setting the same running entry are both silent; only the start
        // emits.
        timer->setRunning(nullptr);
        QCOMPARE(runningSpy.count(), 0);
        timer->startTracking(projectA);
        timer->setRunning(timer->running());
        QCOMPARE(runningSpy.count(), 1);
    }

    void sleepAndWake_data()
    {
        QTest::addColumn<bool>("tracking");
        QTest::addColumn<double>("sleepAfterStart");
        QTest::addColumn<double>("sleepLength");
        QTest::addColumn<bool>("recorded");
        // Away time is recorded only from 600 s up, 599 s is not, and only while tracking, with
        // the sleep after the start; a sleep at the start itself is not recorded.
        QTest::newRow("9:59 away") << true << 7200.0 << 599.0 << false;
        QTest::newRow("10:00 away") << true << 7200.0 << 600.0 << true;
        QTest::newRow("idle") << false << 7200.0 << 3600.0 << false;
        QTest::newRow("slept before the start") << true << -60.0 << 3600.0 << false;
        QTest::newRow("slept at the start") << true << 0.0 << 3600.0 << false;
    }

    void sleepAndWake()
    {
        QFETCH(bool, tracking);
        QFETCH(double, sleepAfterStart);
        QFETCH(double, sleepLength);
        QFETCH(bool, recorded);
        if (tracking)
            timer->startTracking(projectA);
        // In the before-start row the clock is set back 60 s from where the entry started.
        clock->set(monday10 + sleepAfterStart);
        timer->handleWillSleep();
        QCOMPARE(timer->sleptAt(), clock->now());
        clock->advance(sleepLength);
        // Created after the sleep, so only what the wake emits is counted.
        QSignalSpy awaySpy(timer.get(), &TimerService::awayIntervalsChanged);
        timer->handleDidWake();
        QVERIFY(!timer->sleptAt());
        QCOMPARE(awaySpy.count(), recorded ? 1 : 0);
        if (recorded) {
            const QList<DateInterval> expected{{monday10 + sleepAfterStart, monday10 + sleepAfterStart + sleepLength}};
            QCOMPARE(timer->awayIntervals(), expected);
        } else {
            QVERIFY(timer->awayIntervals().isEmpty());
        }
    }

    void wakeWithoutSleepChangesNothing()
    {
        timer->startTracking(projectA);
        clock->advance(7200);
        // Without a recorded sleep time, a wake records nothing, however much time passed.
        timer->handleDidWake();
        QVERIFY(timer->awayIntervals().isEmpty());
    }

    void discardAwayTimeSplitsTheEntry()
    {
        const Instant eight = at(berlin, 2025, 6, 2, 8);
        const auto hour = [eight](int h) { return eight + (h - 8) * 3600.0; };
        clock->set(eight);
        timer->startTracking(projectA);
        const TimeEntryPtr r = timer->running();
        r->setNotes(QStringLiteral("client work"));
        context().save();
        clock->set(hour(17));
        // Recorded out of order; touching neighbours leave no gap entry.
        timer->setAwayIntervals({{hour(15), hour(16)}, {hour(12), hour(12) + 1800}, {hour(12) + 1800, hour(13)}});
        timer->discardAwayTime();

        QVERIFY(timer->awayIntervals().isEmpty());
        QVERIFY(!context().hasChanges());
        QVERIFY(timer->isTicking());
        const auto entries = entriesByStart();
        QCOMPARE(entries.size(), size_t(3));
        QCOMPARE(entries[0], r);
        QCOMPARE(r->end(), hour(12));
        QCOMPARE(entries[1]->start(), hour(13));
        QCOMPARE(entries[1]->end(), hour(15));
        QCOMPARE(entries[2]->start(), hour(16));
        QVERIFY(!entries[2]->end());
        QCOMPARE(timer->running(), entries[2]);
        for (size_t i = 1; i < 3; ++i) {
            QCOMPARE(entries[i]->project(), projectA);
            QCOMPARE(entries[i]->notes(), QStringLiteral("client work"));
            // The pieces copy project and notes, but not invoice or billed rate.
            QCOMPARE(entries[i]->invoice(), nullptr);
            QVERIFY(!entries[i]->billedRateCents());
        }
        // The running piece began at 16:00 and the clock reads 17:00.
        QCOMPARE(timer->elapsedLongText(), QStringLiteral("1:00:00"));
    }

    void discardAwayTimeKeepsOneSecond()
    {
        timer->startTracking(projectA);
        const TimeEntryPtr r = timer->running();
        clock->advance(7200);
        // Away time starting 0.5 s after the start would leave a 0.5 s piece, so r ends at start +
        // 1 instead.
        timer->setAwayIntervals({{monday10 + 0.5, monday10 + 3600}});
        timer->discardAwayTime();
        QCOMPARE(r->end(), monday10 + 1);
        QCOMPARE(timer->running()->start(), monday10 + 3600);
    }

    void discardAwayTimeIgnoresSleepsBeforeAnEditedStart()
    {
        // The start was moved to 10:00 after sleeps at 8:00 and 9:30-10:30 were recorded.
        timer->startTracking(projectA);
        const TimeEntryPtr r = timer->running();
        clock->advance(3 * 3600);
        // The first sleep lies wholly before the start and is ignored; the second is cut at the
        // start, so r keeps one second and the new entry starts at 10:30.
        timer->setAwayIntervals({{monday10 - 7200, monday10 - 6000}, {monday10 - 1800, monday10 + 1800}});
        timer->discardAwayTime();
        QCOMPARE(r->end(), monday10 + 1);
        QCOMPARE(timer->running()->start(), monday10 + 1800);
        QCOMPARE(context().fetchCount<TimeEntry>(), 2);

        // Only sleeps before the start: nothing to take out, nothing saved.
        const TimeEntryPtr current = timer->running();
        // This rename stays unsaved, showing that discarding only pre-start sleeps saves nothing.
        projectB->setName(QStringLiteral("Pending"));
        timer->setAwayIntervals({{monday10 - 7200, monday10 - 6000}});
        timer->discardAwayTime();
        QCOMPARE(timer->running(), current);
        QVERIFY(!current->end());
        QVERIFY(timer->awayIntervals().isEmpty());
        QVERIFY(context().hasChanges());
    }

    void discardAwayTimeWhileIdleOnlyEmptiesTheList()
    {
        // With nothing running, discarding only empties the list and creates no entries.
        timer->setAwayIntervals({{monday10, monday10 + 700}});
        timer->discardAwayTime();
        QVERIFY(timer->awayIntervals().isEmpty());
        QCOMPARE(context().fetchCount<TimeEntry>(), 0);
    }

    void isLongRunning()
    {
        QVERIFY(!timer->isLongRunning());
        timer->startTracking(projectA);
        // The threshold is 36000 s (10 hours): 35999 s is not long running, 36000 s is.
        clock->advance(35999);
        QVERIFY(!timer->isLongRunning());
        clock->advance(1);
        QVERIFY(timer->isLongRunning());
    }

    void todaySeconds_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::addColumn<Instant>("start");
        QTest::addColumn<double>("length");
        QTest::addColumn<bool>("running");
        QTest::addColumn<double>("expected");
        const Calendar c = TestCalendars::berlin();
        const Instant noon = at(c, 2025, 6, 2, 12);
        // All rows use noon on 2 June as now unless given. The 23:00 entry lasts 2 h, of which the
        // hour after midnight counts.
        QTest::newRow("from yesterday 23:00") << noon << at(c, 2025, 6, 1, 23) << 7200.0 << false << 3600.0;
        // Started more than a day before midnight: outside the look-back.
        QTest::newRow("from two days ago 20:00") << noon << at(c, 2025, 5, 31, 20) << 29.0 * 3600 << false << 0.0;
        // A running entry counts from midnight to now, 12 h, even though its start is outside the
        // look-back that excludes the finished row above.
        QTest::newRow("running since two days ago") << noon << at(c, 2025, 5, 31, 8) << 0.0 << true << 12.0 * 3600;
        QTest::newRow("tomorrow's entry") << noon << at(c, 2025, 6, 3, 1) << 3600.0 << false << 0.0;
        // Entries spanning the whole day count the day's real length: 23 h on the spring change
        // day and 25 h on the autumn one.
        QTest::newRow("spring DST day") << at(c, 2025, 3, 30, 12) << at(c, 2025, 3, 29, 22) << 4 * 86400.0 << false
                                        << 82800.0;
        QTest::newRow("autumn DST day") << at(c, 2025, 10, 26, 12) << at(c, 2025, 10, 25, 22) << 4 * 86400.0 << false
                                        << 90000.0;
    }

    void todaySeconds()
    {
        QFETCH(Instant, now);
        QFETCH(Instant, start);
        QFETCH(double, length);
        QFETCH(bool, running);
        QFETCH(double, expected);
        auto entry = TimeEntry::make(start, projectA);
        if (!running)
            entry->setEnd(start + length);
        clock->set(now);
        QCOMPARE(timer->todaySeconds(berlin), expected);
        // A failing fetch gives 0 instead of an error.
        context().faults().fetch = true;
        QCOMPARE(timer->todaySeconds(berlin), 0.0);
        context().faults().fetch = false;
    }

    void weekSeconds_data()
    {
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<double>("expected");
        // Monday first: the week starts Monday 2 June, so the first entry counts 2 h and the
        // second all 1 h, 3 h in total. Sunday first: the week starts 1 June and ends Sunday 8
        // June 00:00, so 4 h plus 30 min.
        QTest::newRow("Monday first") << int(Qt::Monday) << 3 * 3600.0;
        QTest::newRow("Sunday first") << int(Qt::Sunday) << 4 * 3600.0 + 1800;
    }

    void weekSeconds()
    {
        QFETCH(int, firstWeekday);
        QFETCH(double, expected);
        const Calendar calendar = TestCalendars::berlin(static_cast<Qt::DayOfWeek>(firstWeekday));
        // Sunday 22:00 to Monday 02:00, and Saturday 7 June 23:30 into Sunday 8 June 00:30.
        finishedEntry(at(calendar, 2025, 6, 1, 22), at(calendar, 2025, 6, 2, 2), projectA);
        finishedEntry(at(calendar, 2025, 6, 7, 23, 30), at(calendar, 2025, 6, 8, 0, 30), projectB);
        clock->set(at(calendar, 2025, 6, 4, 12));
        QCOMPARE(timer->weekSeconds(calendar), expected);
    }

    void weekSecondsAcrossTimeZones()
    {
        // Sunday 1 June 20:00 in New York is already Monday in Berlin.
        const Calendar newYork = TestCalendars::newYork(Qt::Monday);
        // 20:00 to 21:00 in New York is 02:00 to 03:00 Monday in Berlin, inside Berlin's week. For
        // New York the week starts Monday 2 June, after the entry.
        finishedEntry(at(newYork, 2025, 6, 1, 20), at(newYork, 2025, 6, 1, 21), projectA);
        clock->set(at(berlin, 2025, 6, 4, 12));
        QCOMPARE(timer->weekSeconds(berlin), 3600.0);
        QCOMPARE(timer->weekSeconds(newYork), 0.0);
    }

    void failedSaveLogsOncePerFailureAndKeepsChanges()
    {
        QStringList warnings;
        capturedWarnings = &warnings;
        // The list is set before the handler goes in, and the previous handler is restored before
        // any comparison, so a failing check cannot leave the capture handler installed.
        const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
        context().faults().save = true;

        timer->startTracking(projectA);
        const TimeEntryPtr entry = timer->running();
        clock->advance(60);
        timer->stopTracking();
        // Between them, the three calls make four failed save attempts, each logged once.
        timer->continueTracking(entry);

        qInstallMessageHandler(previous);
        capturedWarnings = nullptr;
        const QString line = QStringLiteral("Pellwick: save failed: The save failed (injected fault).");
        QCOMPARE(warnings, QStringList({line, line, line, line}));
        // Failed saves keep the changes in memory: the end, both entries and the running entry
        // survive and are then saved once the fault is cleared.
        QVERIFY(context().hasChanges());
        QCOMPARE(entry->end(), monday10 + 60);
        QCOMPARE(context().fetchCount<TimeEntry>(), 2);
        QVERIFY(timer->running());

        context().faults().save = false;
        context().saveKeepingChanges();
        QVERIFY(!context().hasChanges());
    }
};

// Runs with a core application, enough for the service's QTimer and signals without a GUI.
QTEST_GUILESS_MAIN(TimerServiceTest)
#include "tst_timerservice.moc"
