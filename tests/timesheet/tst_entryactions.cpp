// Moving entries to another project and duplicating an entry onto today.

#include "TimesheetFixture.h"

#include "timesheet/EntryActions.h"

#include <QtTest>

namespace {

// A 2025 wall-clock time in Europe/Berlin, so the rows below can name the clock changes of 30
// March and 26 October.
QDateTime berlin(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute), QTimeZone("Europe/Berlin"));
}

} // namespace

class EntryActionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moveSkipsBilledEntries()
    {
        TimesheetFixture f;
        const ProjectPtr from = f.project(QStringLiteral("From"));
        const ProjectPtr to = f.project(QStringLiteral("To"));
        const TimeEntryPtr a = f.finished(f.at(2025, 6, 2, 9), f.at(2025, 6, 2, 10), from);
        const TimeEntryPtr b = f.finished(f.at(2025, 6, 2, 11), f.at(2025, 6, 2, 12), from);
        const TimeEntryPtr c = f.finished(f.at(2025, 6, 2, 13), f.at(2025, 6, 2, 14), from);
        const TimeEntryPtr already = f.finished(f.at(2025, 6, 2, 15), f.at(2025, 6, 2, 16), to);
        f.bill({b});
        f.context().save();

        // The returned 1 is the one billed entry left behind (b). `already`, on the target project
        // before, is not counted.
        QCOMPARE(moveEntries({a, b, c, already}, to, f.context()), 1);
        QCOMPARE(a->project(), to);
        QCOMPARE(b->project(), from);
        QCOMPARE(c->project(), to);
        QCOMPARE(already->project(), to);
        // A successful move is saved, leaving no pending changes.
        QVERIFY(!f.context().hasChanges());

        // Only billed entries: nothing moves, the count comes back and the context is still saved.
        a->setNotes(QStringLiteral("pending"));
        QCOMPARE(moveEntries({b}, to, f.context()), 1);
        QCOMPARE(b->project(), from);
        QVERIFY(!f.context().hasChanges());

        // A failing save keeps the move in memory for the next save.
        f.context().faults().save = true;
        // No billed entry was skipped, so the count is 0 even though the save failed.
        QCOMPARE(moveEntries({a}, from, f.context()), 0);
        QCOMPARE(a->project(), from);
        QVERIFY(f.context().hasChanges());
    }

    void duplicate_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("copyStart");
        QTest::addColumn<QDateTime>("copyEnd");
        // A finished entry is copied to the same wall-clock times today when that copy ends by
        // now.
        QTest::newRow("same time today") << berlin(6, 2, 9) << berlin(6, 2, 10) << berlin(6, 4, 14) << berlin(6, 4, 9)
                                         << berlin(6, 4, 10);
        // 9:00 to 10:00 would end after now (9:30), so the hour is shifted to end now: 8:30 to
        // 9:30.
        QTest::newRow("moved to end now")
            << berlin(6, 2, 9) << berlin(6, 2, 10) << berlin(6, 4, 9, 30) << berlin(6, 4, 8, 30) << berlin(6, 4, 9, 30);
        QTest::newRow("ending exactly now stays")
            << berlin(6, 2, 13) << berlin(6, 2, 14) << berlin(6, 4, 14) << berlin(6, 4, 13) << berlin(6, 4, 14);
        // Two hours from 23:00 would end tomorrow, so the copy ends now: 13:00 to 15:00.
        QTest::newRow("across midnight") << berlin(6, 2, 23) << berlin(6, 3, 1) << berlin(6, 4, 15) << berlin(6, 4, 13)
                                         << berlin(6, 4, 15);
        // Ten hours ending now at 8:00 begin yesterday at 22:00.
        QTest::newRow("long copy begins yesterday")
            << berlin(6, 2, 9) << berlin(6, 2, 19) << berlin(6, 4, 8) << berlin(6, 3, 22) << berlin(6, 4, 8);
        // The copy keeps wall-clock 9 to 10 across the March change rather than shifting by an
        // hour.
        QTest::newRow("wall-clock time across a clock change")
            << berlin(3, 28, 9) << berlin(3, 28, 10) << berlin(3, 31, 14) << berlin(3, 31, 9) << berlin(3, 31, 10);
        // 2:30 on 30 March does not exist in Berlin. The copy begins at 3:00 and keeps its 30
        // minutes.
        QTest::newRow("skipped time takes the change") << berlin(3, 29, 2, 30) << berlin(3, 29, 3) << berlin(3, 30, 12)
                                                       << berlin(3, 30, 3) << berlin(3, 30, 3, 30);
        // 2:30 on 26 October occurs twice. The first is 00:30 UTC, while summer time's +2 h still
        // applies.
        const QDateTime firstHalfPastTwo = QDateTime::fromSecsSinceEpoch(
            QDateTime(QDate(2025, 10, 26), QTime(0, 30), QTimeZone::utc()).toSecsSinceEpoch(),
            QTimeZone("Europe/Berlin"));
        QTest::newRow("repeated time takes the first")
            << berlin(10, 25, 2, 30) << berlin(10, 25, 3) << berlin(10, 26, 12) << firstHalfPastTwo
            << firstHalfPastTwo.addSecs(1800);
        // An entry with no end, one with equal start and end, and one ending before it starts all
        // give no copy.
        QTest::newRow("running: none") << berlin(6, 4, 9) << QDateTime() << berlin(6, 4, 14) << QDateTime()
                                       << QDateTime();
        QTest::newRow("empty: none") << berlin(6, 2, 9) << berlin(6, 2, 9) << berlin(6, 4, 14) << QDateTime()
                                     << QDateTime();
        QTest::newRow("reversed: none") << berlin(6, 2, 10) << berlin(6, 2, 9) << berlin(6, 4, 14) << QDateTime()
                                        << QDateTime();
    }

    void duplicate()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, copyStart);
        QFETCH(QDateTime, copyEnd);
        TimesheetFixture f;
        const ProjectPtr project = f.project(QStringLiteral("P"));
        // The source is built directly, so it can be left running or given an empty or reversed
        // span.
        const TimeEntryPtr source = TimeEntry::make(toInstant(start), project);
        f.context().insert(source);
        if (end.isValid())
            source->setEnd(toInstant(end));
        // Leading and trailing blanks and a newline check that the copy's notes are taken
        // unchanged.
        source->setNotes(QStringLiteral("  Notes\nas they are "));
        f.context().save();
        // Counted before copying, so a refused copy can be shown to insert nothing.
        const qsizetype before = f.context().fetchCount<TimeEntry>();

        const TimeEntryPtr copy = duplicateEntryToToday(*source, f.context(), toInstant(now), f.calendar);
        if (!copyStart.isValid()) {
            QVERIFY(!copy);
            QCOMPARE(f.context().fetchCount<TimeEntry>(), before);
            return;
        }
        QVERIFY(copy);
        QCOMPARE(toDateTime(copy->start(), f.calendar.timeZone), copyStart);
        QCOMPARE(toDateTime(*copy->end(), f.calendar.timeZone), copyEnd);
        QCOMPARE(copy->project(), project);
        QCOMPARE(copy->notes(), source->notes());
        // The copy is saved once made.
        QVERIFY(!f.context().hasChanges());
    }

    void duplicateIsUnbilledAndKeepsNoProject()
    {
        TimesheetFixture f;
        const TimeEntryPtr billed = f.finished(f.at(2025, 6, 2, 9), f.at(2025, 6, 2, 10), f.project("P"));
        billed->setBilledRateCents(5000);
        f.bill({billed});
        const TimeEntryPtr loose = f.finished(f.at(2025, 6, 2, 11), f.at(2025, 6, 2, 12), nullptr);
        f.context().save();

        const TimeEntryPtr billedCopy = duplicateEntryToToday(*billed, f.context(), f.now0, f.calendar);
        // The copy carries neither the invoice nor the billed rate of its source.
        QVERIFY(billedCopy && !billedCopy->invoice() && !billedCopy->billedRateCents());
        const TimeEntryPtr looseCopy = duplicateEntryToToday(*loose, f.context(), f.now0, f.calendar);
        QVERIFY(looseCopy && !looseCopy->project());
        // A project-less copy is still inserted into the context.
        QVERIFY(looseCopy->modelContext());
    }
};

QTEST_GUILESS_MAIN(EntryActionsTest)
#include "tst_entryactions.moc"
