// The timesheet's days kept from the store's changes: whatever the filters, the pieces of the walk
// or the changes followed, they read as the days and figures derived afresh from the store, and a
// change touches only the days of the entries it changed.

#include "TimesheetWeek.h"

#include "model/TimerService.h"
#include "timesheet/TimesheetDays.h"
#include "timesheet/TimesheetStats.h"

#include <QtTest>

namespace {

// Walks the whole range: in one piece, or in as many as the walk takes when every deadline has
// passed already; answers the number of pieces.
int walk(TimesheetDays& days, bool small = false)
{
    days.restart();
    int pieces = 1;
    while (!days.walk(small ? QDeadlineTimer(0) : QDeadlineTimer(QDeadlineTimer::Forever)))
        ++pieces;
    return pieces;
}

// Follows the store's changes, as the screen does once they were announced.
TimesheetDays::Update follow(TimesheetDays& days)
{
    QCoreApplication::processEvents();
    return days.update();
}

QList<Instant> sorted(std::vector<Instant> days)
{
    std::sort(days.begin(), days.end());
    return QList<Instant>(days.begin(), days.end());
}

} // namespace

class TimesheetDaysTest : public QObject
{
    Q_OBJECT

    // The kept days and figures against those derived afresh from the store.
    static void compareWithDerived(TimesheetWeek& week, const TimesheetDays& days)
    {
        TimesheetModel& model = *week.model;
        const std::vector<TimeEntryPtr> filtered = model.filteredEntries();
        const std::vector<DayGroup> derived = model.entriesByDay(filtered);
        QCOMPARE(days.dayCount(), derived.size());
        for (size_t i = 0; i < derived.size(); ++i) {
            QCOMPARE(days.dayStart(i), derived[i].day);
            QCOMPARE(days.entryCount(derived[i].day), int(derived[i].entries.size()));
            QCOMPARE(notesOf(days.group(derived[i].day)->entries), notesOf(derived[i].entries));
        }
        QCOMPARE(notesOf(days.entries()), notesOf(filtered));
        const TimesheetStats kept = days.stats(week.clock.now());
        const TimesheetStats afresh = TimesheetStats::compute(filtered, model.dateRange(), week.clock.now());
        QCOMPARE(kept.entryCount, afresh.entryCount);
        QCOMPARE(kept.trackedSeconds, afresh.trackedSeconds);
        QCOMPARE(kept.billableCents, afresh.billableCents);
        QCOMPARE(kept.unbilledSeconds, afresh.unbilledSeconds);
        QCOMPARE(kept.unbilledCents, afresh.unbilledCents);
        QCOMPARE(kept.currency, afresh.currency);
    }

private Q_SLOTS:
    void walksToTheDaysOfTheFilteredList_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("unbilled");
        QTest::addColumn<QString>("search");
        QTest::newRow("this week") << "This Week"
                                   << ""
                                   << "" << false << "";
        QTest::newRow("last week") << "Last Week"
                                   << ""
                                   << "" << false << "";
        QTest::newRow("today") << "Today"
                               << ""
                               << "" << false << "";
        QTest::newRow("a client") << "This Week"
                                  << "HARBOR Corp"
                                  << "" << false << "";
        QTest::newRow("a project, unbilled") << "This Week"
                                             << ""
                                             << "Docs" << true << "";
        QTest::newRow("a search") << "This Week"
                                  << ""
                                  << "" << false << "harbor";
        QTest::newRow("nothing") << "This Week"
                                 << ""
                                 << "" << false << "nothing like it";
    }

    void walksToTheDaysOfTheFilteredList()
    {
        QFETCH(QString, preset);
        QFETCH(QString, client);
        QFETCH(QString, project);
        QFETCH(bool, unbilled);
        QFETCH(QString, search);
        TimesheetWeek week;
        week.setFilters(preset, client, project, unbilled, search);
        TimesheetDays days(*week.model);
        QCOMPARE(walk(days), 1);
        QVERIFY(days.isComplete());
        compareWithDerived(week, days);
    }

    // A thousand entries, some across midnight, walked a few hundred at a time.
    void walksInPieces()
    {
        TimesheetWeek week;
        for (int i = 0; i < 1000; ++i) {
            const Instant start = week.at(2025, 5, 10) + i * 2000.0;
            week.finished(start, start + (i % 7 == 0 ? 7200 : 1500), i % 2 ? week.site : week.docs);
        }
        week.model->setCustomFrom(week.at(2025, 5, 12));
        week.model->setCustomTo(week.at(2025, 6, 4));
        week.model->setPresetSelection(DateRangePreset::custom);
        TimesheetDays days(*week.model);
        QVERIFY(walk(days, true) > 2);
        compareWithDerived(week, days);
    }

    // Across the changes of offset, in Berlin (at 2:00 and 3:00) and in São Paulo in 2018 (at
    // midnight, so that the 4th of November starts at 1:00): days start where the calendar says,
    // also after weeks without entries.
    void walksAcrossChangesOfOffset_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("Berlin") << "Europe/Berlin" << QDate(2024, 10, 1) << QDate(2025, 4, 30);
        QTest::newRow("São Paulo") << "America/Sao_Paulo" << QDate(2018, 10, 1) << QDate(2019, 3, 1);
    }

    void walksAcrossChangesOfOffset()
    {
        QFETCH(QString, zone);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        TimesheetWeek week;
        week.calendar = Calendar{QTimeZone(zone.toUtf8()), Qt::Monday};
        QVERIFY(week.calendar.timeZone.isValid());
        const Instant start = week.calendar.startOfDay(from);
        const Instant end = week.calendar.startOfDay(to);
        int made = 0;
        for (Instant at = start; at < end; at += 5 * 3600.0 + 17) {
            // Three weeks in November without entries.
            const QDate day = week.calendar.date(at);
            if (day.month() == 11 && day.day() > 6 && day.day() < 28)
                continue;
            week.finished(at, at + 3000, made++ % 2 ? week.site : week.docs);
        }
        week.model->setCustomFrom(start);
        week.model->setCustomTo(end - 1);
        week.model->setPresetSelection(DateRangePreset::custom);
        TimesheetDays days(*week.model);
        QVERIFY(walk(days, true) > 1);
        compareWithDerived(week, days);
    }

    // Each change touches the days of the entries it changed, and the days read as derived.
    void followsChangesDayByDay()
    {
        TimesheetWeek week;
        TimesheetDays days(*week.model);
        walk(days);
        const Instant monday = week.at(2025, 6, 2);
        const Instant tuesday = week.at(2025, 6, 3);
        const Instant today = week.at(2025, 6, 4);

        // The timer stops and starts: today alone.
        week.clock.set(week.at(2025, 6, 4, 14, 30));
        week.timer.stopTracking();
        TimesheetDays::Update update = follow(days);
        QVERIFY(!update.restart);
        QVERIFY(!update.daysChanged);
        QCOMPARE(sorted(update.days), (QList<Instant>{today}));
        compareWithDerived(week, days);
        week.timer.startTracking(week.site);
        update = follow(days);
        QCOMPARE(sorted(update.days), (QList<Instant>{today}));
        compareWithDerived(week, days);

        // Typing into the running entry's notes.
        week.timer.running()->setNotes(QStringLiteral("typing"));
        update = follow(days);
        QCOMPARE(sorted(update.days), (QList<Instant>{today}));
        compareWithDerived(week, days);

        // An entry across midnight moved to Monday morning: its two days and Monday.
        const TimeEntryPtr late = week.entryNamed(QStringLiteral("late shift"));
        late->setStart(week.at(2025, 6, 2, 7));
        late->setEnd(week.at(2025, 6, 2, 8));
        update = follow(days);
        QCOMPARE(sorted(update.days), (QList<Instant>{monday, tuesday, today}));
        compareWithDerived(week, days);

        // Deleted: Monday alone. A new day comes with an entry of no length on Thursday.
        week.context().deleteRecord(week.entryNamed(QStringLiteral("kickoff")));
        update = follow(days);
        QCOMPARE(sorted(update.days), (QList<Instant>{monday}));
        QVERIFY(!update.daysChanged);
        week.finished(week.at(2025, 6, 5, 9), week.at(2025, 6, 5, 9), week.docs, QStringLiteral("thursday"));
        update = follow(days);
        QVERIFY(update.daysChanged);
        QCOMPARE(sorted(update.days), (QList<Instant>{week.at(2025, 6, 5)}));
        compareWithDerived(week, days);

        // Under a project filter, an entry moved to another project leaves; the last one of a day
        // takes its day along.
        week.model->setProjectFilter(week.docs);
        walk(days);
        week.entryNamed(QStringLiteral("thursday"))->setProject(week.site);
        update = follow(days);
        QVERIFY(update.daysChanged);
        compareWithDerived(week, days);
        // Billing an entry changes the figures of its day.
        week.model->setProjectFilter(nullptr);
        walk(days);
        week.bill({week.entryNamed(QStringLiteral("docs draft"))}, QStringLiteral("INV-2025-002"));
        update = follow(days);
        QCOMPARE(sorted(update.days), (QList<Instant>{tuesday}));
        QVERIFY(update.othersChanged);
        compareWithDerived(week, days);
    }

    void runningEntriesCountUpToNow()
    {
        TimesheetWeek week;
        TimesheetDays days(*week.model);
        walk(days);
        const double tracked = days.stats(week.clock.now()).trackedSeconds;
        week.clock.set(week.clock.now() + 600);
        QCOMPARE(days.stats(week.clock.now()).trackedSeconds, tracked + 600);
        compareWithDerived(week, days);
    }

    // Where following change by change would be wrong or slower: the walk starts again.
    void walksAgainWhenNeeded()
    {
        TimesheetWeek week;
        TimesheetDays days(*week.model);
        walk(days);
        // A renamed project: its entries may no longer match the search.
        week.site->setName(QStringLiteral("Website"));
        QVERIFY(follow(days).restart);
        // A project's list of entries growing is no such change.
        walk(days);
        week.finished(week.at(2025, 6, 4, 13), week.at(2025, 6, 4, 13, 30), week.site);
        QVERIFY(!follow(days).restart);
    }

    // Changes while the walk goes on are followed once it is done, whether the walk had passed
    // the entries by or not.
    void followsChangesMadeDuringTheWalk()
    {
        TimesheetWeek week;
        for (int i = 0; i < 1000; ++i) {
            const Instant start = week.at(2025, 5, 12) + i * 2000.0;
            week.finished(start, start + 1500, i % 2 ? week.site : week.docs, QString::number(i));
        }
        week.model->setCustomFrom(week.at(2025, 5, 12));
        week.model->setCustomTo(week.at(2025, 6, 4));
        week.model->setPresetSelection(DateRangePreset::custom);
        TimesheetDays days(*week.model);
        days.restart();
        QVERIFY(!days.walk(QDeadlineTimer(0)));
        // Passed by: the newest entries. Not yet: the oldest.
        week.finished(week.at(2025, 6, 4, 13, 30), week.at(2025, 6, 4, 13, 45), week.site, QStringLiteral("new"));
        week.finished(week.at(2025, 5, 12, 0, 10), week.at(2025, 5, 12, 0, 20), week.site, QStringLiteral("old"));
        week.context().deleteRecord(week.entryNamed(QStringLiteral("999")));
        week.context().deleteRecord(week.entryNamed(QStringLiteral("0")));
        week.entryNamed(QStringLiteral("998"))->setStart(week.at(2025, 5, 13, 1));
        week.entryNamed(QStringLiteral("1"))->setNotes(QStringLiteral("edited"));
        const TimesheetDays::Update meanwhile = follow(days);
        QVERIFY(!meanwhile.restart);
        QVERIFY(meanwhile.days.empty());
        while (!days.walk(QDeadlineTimer(0))) {
        }
        QVERIFY(!follow(days).restart);
        compareWithDerived(week, days);
    }
};

QTEST_MAIN(TimesheetDaysTest)
#include "tst_timesheetdays.moc"
