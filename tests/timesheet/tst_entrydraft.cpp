// What the entry editor loads, allows and writes.

#include "TimesheetFixture.h"

#include "model/Formatting.h"
#include "timesheet/EntryDraft.h"

#include <QtTest>

class EntryDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newEntryHour_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDateTime>("start");
        const QTimeZone zone("Europe/Berlin");
        // At 8:30 the new entry is the hour up to now, at 14:00 nine to ten. On a past day it is
        // nine to ten there, whatever the time now.
        QTest::newRow("before ten: the hour up to now") << QDateTime(QDate(2025, 6, 4), QTime(8, 30), zone) << QDate()
                                                        << QDateTime(QDate(2025, 6, 4), QTime(7, 30), zone);
        QTest::newRow("in the afternoon: nine to ten") << QDateTime(QDate(2025, 6, 4), QTime(14, 0), zone) << QDate()
                                                       << QDateTime(QDate(2025, 6, 4), QTime(9, 0), zone);
        QTest::newRow("on a past day") << QDateTime(QDate(2025, 6, 4), QTime(8, 30), zone) << QDate(2025, 5, 20)
                                       << QDateTime(QDate(2025, 5, 20), QTime(9, 0), zone);
    }

    void newEntryHour()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, day);
        QFETCH(QDateTime, start);
        TimesheetFixture f;
        std::optional<Instant> dayStart;
        if (day.isValid())
            dayStart = f.at(day.year(), day.month(), day.day());
        const EntryDraft draft = EntryDraft::loadEntryFields(nullptr, dayStart, f.timer, toInstant(now), f.calendar);
        QCOMPARE(draft.start, toInstant(start));
        QCOMPARE(draft.end, toInstant(start) + 3600);
        QVERIFY(!draft.wasRunning && draft.notes.isEmpty());
        // Duration shows as clock time and as decimal hours.
        QCOMPARE(draft.durationText(), QStringLiteral("1:00 · 1.00 h"));
    }

    void newEntryProject()
    {
        TimesheetFixture f;
        // With no projects there is nothing to preselect, so Save stays off.
        EntryDraft draft = EntryDraft::loadEntryFields(nullptr, {}, f.timer, f.now0, f.calendar);
        QVERIFY(!draft.project);
        QVERIFY(!draft.canSaveEntry(nullptr, f.now0));
        QVERIFY(!draft.showsEndCaption(nullptr));

        f.project(QStringLiteral("beta"));
        const ProjectPtr alpha = f.project(QStringLiteral("Alpha"));
        draft = EntryDraft::loadEntryFields(nullptr, {}, f.timer, f.now0, f.calendar);
        // Alpha is preselected although it was created after "beta".
        QCOMPARE(draft.project, alpha);
        QVERIFY(draft.canSaveEntry(nullptr, f.now0));

        // A start in the future, or no project, only disables Save.
        draft.start = f.now0 + 60;
        draft.end = draft.start + 60;
        QVERIFY(!draft.canSaveEntry(nullptr, f.now0));
        QVERIFY(!draft.showsEndCaption(nullptr));
        draft.start = f.now0 - 60;
        // start is now 60 s ago but end keeps the now0 + 120 set above, giving a 3-minute entry.
        draft.project = nullptr;
        QVERIFY(!draft.canSaveEntry(nullptr, f.now0));

        // Saving a new entry inserts it with what was typed.
        draft.project = alpha;
        draft.notes = QStringLiteral(" as typed\n");
        // A null entry means a new one: it is inserted and saved.
        const TimeEntryPtr saved = draft.saveEntry(nullptr, f.now0, f.timer);
        QVERIFY(saved && saved->modelContext());
        QCOMPARE(saved->start(), f.now0 - 60);
        // An end after now is allowed; only the start may not be in the future.
        QCOMPARE(saved->end(), std::optional<Instant>(f.now0 + 120));
        // Notes are stored as typed, untrimmed.
        QCOMPARE(saved->notes(), QStringLiteral(" as typed\n"));
        QVERIFY(!f.context().hasChanges());
    }

    void endAfterStart()
    {
        TimesheetFixture f;
        const TimeEntryPtr entry =
            f.finished(f.at(2025, 6, 2, 9), f.at(2025, 6, 2, 10), f.project(QStringLiteral("P")));
        EntryDraft draft = EntryDraft::loadEntryFields(entry, {}, f.timer, f.now0, f.calendar);
        // With end equal to start, the caption shows, Save is off, the duration reads "—", and
        // saving writes nothing to the entry.
        draft.end = draft.start;
        QVERIFY(draft.showsEndCaption(entry));
        QVERIFY(!draft.canSaveEntry(entry, f.now0));
        QCOMPARE(draft.durationText(), QStringLiteral("—"));
        QVERIFY(!draft.saveEntry(entry, f.now0, f.timer));
        QCOMPARE(entry->end(), std::optional<Instant>(f.at(2025, 6, 2, 10)));
    }

    void chips()
    {
        QStringList labels;
        for (int minutes : EntryDraft::durationChips)
            labels << EntryDraft::durationChipLabel(minutes);
        QCOMPARE(labels, (QStringList{"15m", "30m", "1h", "1h30", "2h", "4h"}));

        EntryDraft draft;
        // 5400 s is 90 minutes, so only the 90-minute chip counts as selected.
        draft.start = 1000;
        draft.end = 1000 + 5400;
        QVERIFY(draft.isChipSelected(90));
        QVERIFY(!draft.isChipSelected(60));
        QCOMPARE(draft.durationText(), QStringLiteral("1:30 · 1.50 h"));
        // A chip keeps the start and sets the end to start plus its minutes: 1000 + 240 × 60.
        draft.applyChip(240);
        QCOMPARE(draft.start, 1000.0);
        QCOMPARE(draft.end, 1000.0 + 14400);
    }

    void runningEntryKeepsRunning()
    {
        TimesheetFixture f;
        const ProjectPtr a = f.project(QStringLiteral("A"));
        const ProjectPtr b = f.project(QStringLiteral("B"));
        const TimeEntryPtr entry = f.running(f.at(2025, 6, 4, 12), a, QStringLiteral("old"));
        // The entry started at 12:00 and now0 is 14:00, so one tick shows 2:00.
        f.timer.tick();
        QCOMPARE(f.timer.elapsedText(), QStringLiteral("2:00"));
        EntryDraft draft = EntryDraft::loadEntryFields(entry, {}, f.timer, f.now0, f.calendar);
        QVERIFY(draft.wasRunning);
        // A running entry loads with the end set to now and shows when it began instead of a
        // duration.
        QCOMPARE(draft.end, f.now0);
        QCOMPARE(draft.durationText(), QStringLiteral("Running since ") + shortTimeFormatter().string(entry->start()));
        // The chips change only the unsaved end.
        draft.applyChip(15);
        QVERIFY(!draft.showsEndCaption(entry));
        draft.project = b;
        draft.start = f.at(2025, 6, 4, 11);
        draft.notes = QStringLiteral("new");
        // Saving keeps the entry running as the timer's entry. Its start moves back to 11:00, so
        // the elapsed time becomes 3:00.
        QVERIFY(draft.saveEntry(entry, f.now0, f.timer));
        QVERIFY(entry->isRunning());
        QCOMPARE(entry->project(), b);
        QCOMPARE(entry->notes(), QStringLiteral("new"));
        QCOMPARE(f.timer.running(), entry);
        QCOMPARE(f.timer.elapsedText(), QStringLiteral("3:00"));

        // A start in the future disables Save for a running entry too.
        draft.start = f.now0 + 1;
        QVERIFY(!draft.canSaveEntry(entry, f.now0));
    }

    void entryChangedElsewhereWhileOpen()
    {
        TimesheetFixture f;
        const ProjectPtr p = f.project(QStringLiteral("P"));
        // Stopped from the tray while its editor is open: the start may not pass the new end.
        const TimeEntryPtr running = f.running(f.at(2025, 6, 4, 12), p);
        EntryDraft draft = EntryDraft::loadEntryFields(running, {}, f.timer, f.now0, f.calendar);
        // Stopping ends the entry at now0 behind the open draft's back.
        f.timer.stopTracking();
        draft.start = f.now0 + 0.5;
        QVERIFY(draft.showsEndCaption(running));
        // Even with "now" a minute later, the new end (now0) blocks a start half a second after
        // it.
        QVERIFY(!draft.canSaveEntry(running, f.now0 + 60));
        draft.start = f.now0 - 60;
        QVERIFY(draft.saveEntry(running, f.now0, f.timer));
        QCOMPARE(running->end(), std::optional<Instant>(f.now0));

        // Deleted while its editor is open: nothing is written.
        const TimeEntryPtr gone = f.finished(f.at(2025, 6, 2, 9), f.at(2025, 6, 2, 10), p);
        f.context().save();
        // The draft is loaded before the entry is deleted and the deletion saved.
        draft = EntryDraft::loadEntryFields(gone, {}, f.timer, f.now0, f.calendar);
        f.context().deleteRecord(gone);
        f.context().save();
        draft.notes = QStringLiteral("late");
        QVERIFY(!draft.canSaveEntry(gone, f.now0));
        QVERIFY(!draft.saveEntry(gone, f.now0, f.timer));
        // The late notes never reach the deleted entry.
        QVERIFY(gone->notes().isEmpty());
    }

    void billedAndArchived()
    {
        TimesheetFixture f;
        const ProjectPtr active = f.project(QStringLiteral("Active"));
        const ProjectPtr archived = f.project(QStringLiteral("Archived"));
        archived->setArchived(true);
        const TimeEntryPtr onArchived = f.finished(f.at(2025, 6, 2, 9), f.at(2025, 6, 2, 10), archived);
        const TimeEntryPtr billed = f.finished(f.at(2025, 6, 2, 11), f.at(2025, 6, 2, 12), active);
        f.bill({billed});
        const std::vector<ProjectPtr> all{active, archived};
        // Archived projects are offered only to an entry already on one, which gets the full list.
        // Billed and new entries see only active projects.
        QCOMPARE(EntryDraft::offeredProjects(all, nullptr), std::vector<ProjectPtr>{active});
        QCOMPARE(EntryDraft::offeredProjects(all, billed), std::vector<ProjectPtr>{active});
        QCOMPARE(EntryDraft::offeredProjects(all, onArchived), all);

        const EntryDraft draft = EntryDraft::loadEntryFields(billed, {}, f.timer, f.now0, f.calendar);
        // A billed entry's draft can never be saved.
        QVERIFY(!draft.canSaveEntry(billed, f.now0));
    }
};

QTEST_GUILESS_MAIN(EntryDraftTest)
#include "tst_entrydraft.moc"
