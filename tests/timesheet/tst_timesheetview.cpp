// The timesheet screen driven as the user drives it: the empty states, the range's subtitle and
// the chart's place, the keys with and without the scroll area's focus, the entry actions of the
// day cards, the delete confirmation and the billed notice, the running group and the CSV export.

#include "LocaleChild.h"
#include "ProgressWatch.h"
#include "TimesheetFixture.h"

#include "common/RunningNotesField.h"
#include "exchange/CSVExport.h"
#include "timesheet/DailyChart.h"
#include "timesheet/DailyChartPlot.h"
#include "timesheet/DayCard.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/EntryRow.h"
#include "timesheet/FilterBar.h"
#include "timesheet/NowTrackingBanner.h"
#include "timesheet/StatsRow.h"
#include "timesheet/TimesheetView.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmationDialog.h"
#include "ui/PageScaffold.h"
#include "ui/ProgressDialog.h"
#include "ui/SearchPill.h"
#include "ui/SheetScaffold.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <map>

namespace {

// A screen over a week of entries around Wednesday 4 June 2025 14:00, shown in a window.
struct Screen : TimesheetFixture
{
    // Drives TimesheetView through Screen, a TimesheetFixture that fills the store and then shows
    // the view in an active window with the scroll area focused. Each test acts through keys,
    // clicks, context menus, the timer, the model's setters or accessibility, then reads back the
    // day cards, entry rows, stats texts, banner, dialogs or the written CSV. Store changes reach
    // the screen only once settle() turns the event loop, so checks after a change call it first.
    // Rows are built only near the viewport, so rowOf and cardOf can return null for an entry that
    // exists. Here acme is site's client, while docs has no client, which the naming, CSV and
    // money cases rely on.
    ClientPtr acme = client(QStringLiteral("Acme"));
    ProjectPtr site = project(QStringLiteral("Site"), acme);
    ProjectPtr docs = project(QStringLiteral("Docs"));
    // Created only by show(), so tests can fill the store and set preferences before the view
    // first reads them.
    std::unique_ptr<TimesheetView> view;

    void show()
    {
        // Set before the view is constructed, since the view reads preferences when it is built.
        preferences.setValue(PreferenceKey::hideGettingStarted, true);
        context().save();
        view = std::make_unique<TimesheetView>(environment());
        view->resize(1000, 900);
        view->show();
        // Waiting for exposure and activation lets the later key clicks and focus checks land on a
        // live, focused window.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        // Keys such as Return and Delete act only while the scroll area has the focus, so each
        // test starts from there.
        view->scrollArea()->setFocus();
    }

    // Lets the store's coalesced change reach the screen.
    void settle() { QCoreApplication::processEvents(); }

    // Searches every built day card. The result is null when the entry is filtered out or its row
    // has not been built near the viewport.
    EntryRow* rowOf(const TimeEntryPtr& entry) const
    {
        for (DayCard* card : view->dayCards()) {
            if (EntryRow* row = card->rowOf(entry))
                return row;
        }
        return nullptr;
    }
    DayCard* cardOf(const TimeEntryPtr& entry) const
    {
        for (DayCard* card : view->dayCards()) {
            if (card->rowOf(entry))
                return card;
        }
        return nullptr;
    }
    // Sends the key to whichever widget holds the focus, so the test sees the same routing a
    // user's key press would get.
    void pressKey(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Four entries a day from Monday to today.
    void fillThreeDays()
    {
        // Three days from 2 to 4 June, each with four 45-minute entries starting at 8, 9, 10 and
        // 11: twelve entries in all.
        for (int day = 2; day <= 4; ++day) {
            for (int hour = 8; hour < 12; ++hour)
                finished(at(2025, 6, day, hour), at(2025, 6, day, hour, 45), site);
        }
    }
    // The rows shown and the entry each shows.
    std::map<EntryRow*, TimeEntryPtr> shownRows() const
    {
        // Keyed by widget pointer, so comparing two maps proves the same widgets still show the
        // same entries and not merely equal ones.
        std::map<EntryRow*, TimeEntryPtr> rows;
        for (EntryRow* row : view->findChildren<EntryRow*>()) {
            if (row->isVisibleTo(view.get()))
                rows.emplace(row, row->entry());
        }
        return rows;
    }
    // An entry counts as present only while it is not flagged deleted and still belongs to a model
    // context.
    bool exists(const TimeEntryPtr& entry) const { return !entry->isDeleted() && entry->modelContext(); }
};

} // namespace

class TimesheetViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyStoreSaysNothingTracked()
    {
        Screen s;
        s.show();
        // With an empty store the title reads "Nothing tracked yet", unlike the "No entries here"
        // shown when only the range is empty.
        QCOMPARE(s.view->emptyTitle(), QStringLiteral("Nothing tracked yet"));
        QVERIFY(s.view->emptyState()->isVisible());
        QVERIFY(!s.view->exportButton()->isEnabled());
        QVERIFY(!s.view->chart()->isVisible());
        // Ctrl+N opens the new-entry editor even when there is nothing to show.
        QTest::keyClick(s.view.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(s.view->editor());
        QCOMPARE(s.view->editor()->scaffold()->title(), QStringLiteral("New Entry"));
    }

    void nothingInRangeOrOnlyZeroLengthEntries()
    {
        Screen s;
        // This 1 May entry lies outside the default this-week range, so the store is not empty but
        // the range is.
        s.finished(s.at(2025, 5, 1, 9), s.at(2025, 5, 1, 10), s.site);
        s.show();
        QCOMPARE(s.view->emptyTitle(), QStringLiteral("No entries here"));
        QVERIFY(s.view->dayCards().empty());

        // An entry of no length passes the filters and counts in the statistics: its day card
        // shows it, as the export would.
        const TimeEntryPtr zero = s.finished(s.at(2025, 6, 4, 10), s.at(2025, 6, 4, 10), s.site);
        // The new entry reaches the view only after the event loop turns.
        s.settle();
        QVERIFY(s.view->exportButton()->isEnabled());
        QCOMPARE(s.view->statsRow()->texts()[0].detail, QStringLiteral("1 entry"));
        QVERIFY(!s.view->emptyState()->isVisible());
        QCOMPARE(s.view->dayCards().size(), size_t(1));
        QCOMPARE(s.view->dayCards().front()->titleText(), QStringLiteral("Today"));
        QVERIFY(s.rowOf(zero));
        // A zero-length entry still gets a row, with the duration shown as 0:00.
        QCOMPARE(s.rowOf(zero)->durationText(), QStringLiteral("0:00"));
    }

    void subtitleAndChart_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("chart");
        QTest::newRow("this week, from Monday")
            << "This Week" << QDate() << QDate() << "Jun 2, 2025 – Jun 8, 2025" << true;
        QTest::newRow("unknown title reads as this week")
            << "Fortnight" << QDate() << QDate() << "Jun 2, 2025 – Jun 8, 2025" << true;
        QTest::newRow("this month") << "This Month" << QDate() << QDate() << "Jun 1, 2025 – Jun 30, 2025" << true;
        QTest::newRow("this year: no chart")
            << "This Year" << QDate() << QDate() << "Jan 1, 2025 – Dec 31, 2025" << false;
        // From 4 May to 4 June inclusive is 28 + 4 = 32 days, which still gets a chart. One more
        // day, 33, drops it, as does a whole year.
        QTest::newRow("custom 32 days") << "Custom" << QDate(2025, 5, 4) << QDate(2025, 6, 4)
                                        << "May 4, 2025 – Jun 4, 2025" << true;
        QTest::newRow("custom 33 days, dates in either order")
            << "Custom" << QDate(2025, 6, 4) << QDate(2025, 5, 3) << "May 3, 2025 – Jun 4, 2025" << false;
    }

    void subtitleAndChart()
    {
        QFETCH(QString, preset);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, subtitle);
        QFETCH(bool, chart);
        Screen s;
        s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 10), s.site);
        s.preferences.setValue(PreferenceKey::timesheetRange, preset);
        s.show();
        if (from.isValid()) {
            // The times of day, 15:00 and 8:00, do not matter: the range covers whole days, as the
            // subtitle shows.
            s.view->model().setCustomFrom(s.at(from.year(), from.month(), from.day(), 15));
            s.view->model().setCustomTo(s.at(to.year(), to.month(), to.day(), 8));
        }
        QCOMPARE(s.view->rangeSubtitle(), subtitle);
        QCOMPARE(s.view->chart()->isVisible(), chart);
    }

    void daysNewestFirstWithTheirNames()
    {
        Screen s;
        s.finished(s.at(2025, 6, 2, 9), s.at(2025, 6, 2, 10), s.site);
        // This entry crosses midnight, so it counts on both 3 and 4 June.
        s.finished(s.at(2025, 6, 3, 23), s.at(2025, 6, 4, 1), s.docs, QStringLiteral("late"));
        s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 10), s.site);
        s.show();
        QStringList titles;
        QStringList totals;
        for (DayCard* card : s.view->dayCards())
            titles << card->titleText() + QLatin1Char(' ') + card->dateText();
        // Cards come newest first. Today and Yesterday get those names, while older days are named
        // by weekday.
        QCOMPARE(titles, (QStringList{"Today Jun 4", "Yesterday Jun 3", "Monday Jun 2"}));
        // Today has two rows: its own 9:00 entry and the midnight-crossing entry.
        QCOMPARE(s.view->dayCards().front()->rows().size(), size_t(2));
    }

    // The screen's dates, times and money follow the session's format categories, whatever the
    // interface language; its own words ("Today", "entries") stay English.
    void formatsFollowTheRegionSettings_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QString>("billable");
        QTest::addColumn<QString>("firstMark");
        // The en_US time uses a narrow no-break space before AM and PM. Every case puts the same
        // €1,234.50 into the region's money format.
        QTest::newRow("English") << QStringList{"LANG=en_US.UTF-8"} << "Jun 2, 2025 – Jun 8, 2025"
                                 << QStringList{"Today Jun 4", "Monday Jun 2"} << "9:00\u202FAM – 9:31\u202FPM"
                                 << "€1,234.50"
                                 << "Mon";
        QTest::newRow("English menus, German formats")
            << QStringList{"LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8", "LC_MONETARY=de_DE.UTF-8",
                           "LC_NUMERIC=de_DE.UTF-8"}
            << "02.06.2025 – 08.06.2025" << QStringList{"Today 4. Juni", "Montag 2. Juni"} << "09:00 – 21:31"
            << "1.234,50\u00A0€"
            << "Mo.";
        QTest::newRow("LC_ALL overrides, Swiss French")
            << QStringList{"LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8", "LC_ALL=fr_CH.UTF-8"}
            << "2 juin 2025 – 8 juin 2025" << QStringList{"Today 4 juin", "lundi 2 juin"} << "09:00 – 21:31"
            << "1\u202F234.50\u00A0€"
            << "lun.";
    }

    void formatsFollowTheRegionSettings()
    {
        QFETCH(QStringList, environment);
        // The checks go on only where inLocaleChild reports true for these settings; everywhere
        // else the case ends here.
        if (!inLocaleChild(environment))
            return;
        QFETCH(QString, subtitle);
        QFETCH(QStringList, days);
        QFETCH(QString, times);
        QFETCH(QString, billable);
        QFETCH(QString, firstMark);
        Screen s;
        // 2.5 hours at 493.80 an hour.
        const ProjectPtr euros =
            s.project(QStringLiteral("Euros"), s.client(QStringLiteral("Rue"), QStringLiteral("EUR"), 49380));
        // Half an hour on Monday plus two hours today make 2.5 h at 493.80 an hour, so the
        // billable total is 1234.50 in euros.
        s.finished(s.at(2025, 6, 2, 9), s.at(2025, 6, 2, 9, 30), euros);
        s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 11), euros);
        // The Docs entry runs from 9:00 to 21:31, which makes the afternoon end time show the 12-
        // or 24-hour clock.
        s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 21, 31), s.docs);
        s.show();
        QCOMPARE(s.view->rangeSubtitle(), subtitle);
        QStringList shownDays;
        for (DayCard* card : s.view->dayCards())
            shownDays << card->titleText() + QLatin1Char(' ') + card->dateText();
        QCOMPARE(shownDays, days);
        QStringList shownTimes;
        for (DayCard* card : s.view->dayCards())
            for (EntryRow* row : card->rows())
                shownTimes << row->timeText();
        QVERIFY2(shownTimes.contains(times), qPrintable(shownTimes.join(u" | ")));
        QCOMPARE(s.view->statsRow()->texts()[1].value, billable);
        // The chart's first x mark is the Monday of the week, abbreviated in the region's own way.
        QCOMPARE(s.view->chart()->plot()->series()->xMarks().front().label, firstMark);
    }

    void onlyRowsNearTheViewportAreBuilt()
    {
        // This year: 40 entries a day since January.
        Screen s;
        const Instant first = s.at(2025, 1, 1);
        // That is 154 days from 1 January to 3 June, times 40, or 6160 entries. Each day's entries
        // are 15 minutes long and start every 20 minutes from midnight.
        for (Instant day = first; day < s.at(2025, 6, 4); day = s.calendar.addingDays(day, 1).value())
            for (int i = 0; i < 40; ++i)
                s.finished(day + i * 1200, day + i * 1200 + 900, s.site);
        s.preferences.setValue(PreferenceKey::timesheetRange, QStringLiteral("This Year"));
        s.show();
        // The view builds its days in steps, so the test waits until the view reports it has
        // caught up.
        QTRY_VERIFY(s.view->isUpToDate());
        size_t rows = 0;
        for (DayCard* card : s.view->dayCards()) {
            rows += card->rows().size();
            for (EntryRow* row : card->rows())
                QCOMPARE(row->height(), EntryRow::standardHeight());
        }
        // Well under the 6160 entries, fewer than 120 rows are built: only those near the
        // viewport.
        QVERIFY2(rows > 0 && rows < 120, qPrintable(QString::number(rows)));

        // Scrolled to the end, the first day's rows are there, and the newest days' are gone.
        QScrollBar* bar = s.view->scrollArea()->verticalScrollBar();
        // The list grows as its end is reached: scrolled again until the first day shows.
        QTRY_VERIFY([&] {
            bar->setValue(bar->maximum());
            // Each pass scrolls to the current maximum and stops once the last card is the first
            // day of the year.
            return !s.view->dayCards().empty() && s.view->dayCards().back()->day() == first;
        }());
        const std::vector<DayCard*> cards = s.view->dayCards();
        QVERIFY(!cards.back()->rows().empty());
        // Within a card the rows run newest first, so the last row is the day's earliest entry,
        // the one at midnight of 1 January.
        QCOMPARE(cards.back()->rows().back()->entry()->start(), first);
        // The front of the filtered list belongs to the newest day, whose card was dropped when
        // the list scrolled away.
        QVERIFY(!s.cardOf(s.view->model().filteredEntries().front()));
    }

    // 400,000 entries, 48 a day for 8,334 days, in one custom range: far taller than a widget
    // may be, the list still scrolls down to the oldest day and shows its rows.
    void scrollsToTheOldestDayOfALongRange()
    {
        Screen s;
        const Instant now = s.clock.now();
        constexpr int count = 400'000;
        for (int i = 1; i <= count; ++i) {
            // Starts 1800 s apart and 1500 s long, alternating Site and Docs by odd and even i.
            // 400000 × 1800 s is 8334 days, rounded up.
            const Instant start = now - i * 1800.0;
            s.finished(start, start + 1500, i % 2 ? s.site : s.docs);
        }
        const Instant oldest = now - count * 1800.0;
        s.show();
        TimesheetModel& model = s.view->model();
        model.setCustomFrom(oldest);
        model.setCustomTo(now);
        model.setPresetSelection(DateRangePreset::custom);
        // Building a range this large can take long, hence the 60-second limit.
        QTRY_VERIFY_WITH_TIMEOUT(s.view->isUpToDate(), 60'000);
        QCOMPARE(s.view->statsRow()->texts()[0].detail, QStringLiteral("400000 entries"));
        QVERIFY(s.view->days().dayCount() > 8'300);
        QScrollBar* bar = s.view->scrollArea()->verticalScrollBar();
        // The scroll range passes 16,777,215, Qt's largest widget size, so the list cannot be one
        // widget of its full height.
        QTRY_VERIFY(bar->maximum() > 16'777'215);

        const Instant oldestDay = s.calendar.startOfDay(oldest);
        QTRY_VERIFY([&] {
            bar->setValue(bar->maximum());
            return s.view->dayCards().back()->day() == oldestDay;
        }());
        const std::vector<DayCard*> cards = s.view->dayCards();
        QVERIFY(!cards.back()->rows().empty());
        QCOMPARE(cards.back()->rows().back()->entry()->start(), oldest);
        // Even at the far end only a few cards exist, fewer than ten.
        QVERIFY(cards.size() < 10);
    }

    // With the screen hidden (its window closed), tray clicks leave it as it was: no row is built
    // or handed another entry, the figures and the running banner wait. Shown, it catches up.
    void aHiddenScreenDoesNoWorkUntilShown()
    {
        Screen s;
        s.fillThreeDays();
        s.show();
        const std::map<EntryRow*, TimeEntryPtr> rows = s.shownRows();
        // The three days of fillThreeDays give at least one day's four rows.
        QVERIFY(rows.size() >= 4);
        s.view->hide();

        // Starting and stopping a Docs entry, then starting a Site one, adds two entries: a
        // finished one and a running one.
        s.timer.startTracking(s.docs);
        s.settle();
        s.clock.set(s.clock.now() + 600);
        s.timer.stopTracking();
        s.settle();
        s.timer.startTracking(s.site);
        s.settle();
        QCOMPARE(s.shownRows(), rows);
        // Hidden, the stats text and the day model's own count both stay at the twelve entries
        // they had before.
        QCOMPARE(s.view->statsRow()->texts()[0].detail, QStringLiteral("12 entries"));
        QCOMPARE(s.view->days().stats(s.clock.now()).entryCount, 12);
        QVERIFY(!s.view->banner());

        s.view->show();
        QVERIFY(s.view->banner());
        // Once shown again, the view counts all 14 entries, shows the banner for the running entry
        // and builds its row.
        QCOMPARE(s.view->statsRow()->texts()[0].detail, QStringLiteral("14 entries"));
        QVERIFY(s.rowOf(s.timer.running()));
        // The rows that existed before are the same widgets showing the same entries.
        for (const auto& [row, entry] : rows)
            QCOMPARE(s.shownRows().at(row), entry);
    }

    // A tray click with the screen shown touches the rows of the entries it changed: every other
    // row stays the same widget showing the same entry; the new entry gets one row.
    void aTimerChangeTouchesOnlyItsRows()
    {
        Screen s;
        s.fillThreeDays();
        s.show();
        const std::map<EntryRow*, TimeEntryPtr> before = s.shownRows();
        const std::vector<DayCard*> cards = s.view->dayCards();

        s.timer.startTracking(s.docs);
        s.settle();
        std::map<EntryRow*, TimeEntryPtr> after = s.shownRows();
        // Starting the timer adds exactly one row and keeps every older row on its old entry.
        QCOMPARE(after.size(), before.size() + 1);
        for (const auto& [row, entry] : before)
            QCOMPARE(after.at(row), entry);
        EntryRow* running = s.rowOf(s.timer.running());
        QVERIFY(running && !before.count(running));
        // The card list is unchanged, since the running entry lands on today's existing card.
        QCOMPARE(s.view->dayCards(), cards);

        // Stopping builds nothing: the running row now shows its end.
        s.clock.set(s.clock.now() + 600);
        s.timer.stopTracking();
        s.settle();
        QCOMPARE(s.shownRows(), after);
        // The former running row is reused and now shows an end time instead of ending in "now".
        QVERIFY(!running->timeText().endsWith(QStringLiteral("now")));
        QCOMPARE(s.view->dayCards(), cards);
    }

    void keysActOnlyWhileTheScrollAreaHasTheFocus()
    {
        Screen s;
        const TimeEntryPtr entry = s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 10), s.site);
        s.show();
        // A click selects the row and gives the scroll area the focus.
        QTest::mouseClick(s.rowOf(entry), Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(s.view->model().selection(), EntryIds{entry->persistentModelID()});
        QVERIFY(s.view->scrollArea()->hasFocus());

        // In the search field, Delete, Backspace and Return are the field's.
        QTest::keyClick(s.view.get(), Qt::Key_F, Qt::ControlModifier);
        QLineEdit* search = s.view->filterBar()->searchPill()->field();
        QVERIFY(search->hasFocus());
        // Keys sent to the focused search field stay there: no confirmation opens and no editor.
        for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Return})
            s.pressKey(key);
        QVERIFY(!s.view->deleteConfirmation());
        QVERIFY(!s.view->editor());
        // Esc empties the field and leaves it.
        QTest::keyClicks(search, QStringLiteral("zzz"));
        // Typing in the field updates the model's search.
        QCOMPARE(s.view->model().search(), QStringLiteral("zzz"));
        s.pressKey(Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        QVERIFY(!search->hasFocus());

        // Back in the scroll area: Return opens the one selected entry, Delete asks first.
        s.view->model().setSelection({entry->persistentModelID()});
        s.view->scrollArea()->setFocus();
        s.pressKey(Qt::Key_Return);
        QVERIFY(s.view->editor());
        QCOMPARE(s.view->editor()->entry(), entry);
        s.view->editor()->reject();
        s.view->scrollArea()->setFocus();
        // Backspace works like Delete. It asks first, and with one entry selected the title says
        // "this entry".
        s.pressKey(Qt::Key_Backspace);
        QVERIFY(s.view->deleteConfirmation());
        QCOMPARE(s.view->deleteConfirmation()->title(), QStringLiteral("Delete this entry?"));
        s.view->deleteConfirmation()->cancelButton()->click();
        // Cancelling leaves the entry in the store.
        QVERIFY(s.exists(entry));
    }

    // To assistive technology a row is one button named by its texts: its press action runs the
    // click rule, its "Edit" action opens the editor.
    void rowIsOneButtonToAssistiveTechnology()
    {
        Screen s;
        const TimeEntryPtr entry = s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 10, 30), s.site);
        entry->setNotes(QStringLiteral("Design review"));
        const TimeEntryPtr other = s.finished(s.at(2025, 6, 4, 11), s.at(2025, 6, 4, 12), s.docs);
        s.show();
        EntryRow* row = s.rowOf(entry);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row);
        QCOMPARE(element->role(), QAccessible::Button);
        QCOMPARE(element->text(QAccessible::Name),
                 QStringList({"Site", "Acme", "Design review", row->timeText(), "1:30"}).join(QStringLiteral(", ")));
        QCOMPARE(QAccessible::queryAccessibleInterface(s.rowOf(other))->text(QAccessible::Name),
                 QStringList({"Docs", "No notes", s.rowOf(other)->timeText(), "1:00"}).join(QStringLiteral(", ")));
        QAccessibleActionInterface* actions = element->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames().mid(0, 2),
                 (QStringList{QAccessibleActionInterface::pressAction(), QStringLiteral("Edit")}));

        s.view->model().setSelection({other->persistentModelID()});
        // The press action selects this row in place of the earlier selection, and opens nothing.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(s.view->model().selection(), EntryIds{entry->persistentModelID()});
        QVERIFY(!s.view->editor());
        actions->doAction(QStringLiteral("Edit"));
        QVERIFY(s.view->editor());
        QCOMPARE(s.view->editor()->entry(), entry);
    }

    void returnNeedsExactlyOneShownEntry()
    {
        Screen s;
        const TimeEntryPtr a = s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 10), s.site);
        const TimeEntryPtr b = s.finished(s.at(2025, 6, 4, 11), s.at(2025, 6, 4, 12), s.docs);
        s.show();
        s.view->scrollArea()->setFocus();
        s.view->model().setSelection({a->persistentModelID(), b->persistentModelID()});
        // With two entries selected, Return does nothing.
        s.pressKey(Qt::Key_Return);
        QVERIFY(!s.view->editor());
        // Once Docs is the only project shown, the selected Site entry is hidden, so neither
        // Return nor Delete acts on it.
        s.view->model().setProjectFilter(s.docs);
        s.view->model().setSelection({a->persistentModelID()});
        s.pressKey(Qt::Key_Return);
        s.pressKey(Qt::Key_Delete);
        QVERIFY(!s.view->editor());
        QVERIFY(!s.view->deleteConfirmation());
    }

    void deleteKeyConfirmsAndKeepsBilledEntries()
    {
        Screen s;
        const TimeEntryPtr a = s.finished(s.at(2025, 6, 4, 8), s.at(2025, 6, 4, 9), s.site);
        const TimeEntryPtr b = s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 10), s.site);
        const TimeEntryPtr billed = s.finished(s.at(2025, 6, 3, 9), s.at(2025, 6, 3, 10), s.site);
        // This entry is billed and therefore read-only.
        s.bill({billed}, QStringLiteral("INV-2025-003"));
        s.show();
        s.view->model().setSelection({a->persistentModelID(), b->persistentModelID(), billed->persistentModelID()});
        s.view->scrollArea()->setFocus();
        s.pressKey(Qt::Key_Delete);
        // The count in the title includes the billed entry, even though it will be kept.
        QCOMPARE(s.view->deleteConfirmation()->title(), QStringLiteral("Delete 3 entries?"));
        s.view->deleteConfirmation()->actionButton()->click();
        QVERIFY(!s.exists(a));
        QVERIFY(!s.exists(b));
        QVERIFY(s.exists(billed));
        // The deletion is saved at once, and the selection is cleared.
        QVERIFY(!s.context().hasChanges());
        QVERIFY(s.view->model().selection().empty());
        QVERIFY(s.view->billedNotice());
        QCOMPARE(s.view->billedNotice()->title(), QStringLiteral("Billed entries are read-only"));
        s.settle();
        // The deletion is saved at once, and the selection is cleared. Only 3 June's card remains,
        // holding the billed entry.
        QCOMPARE(s.view->dayCards().size(), size_t(1));
    }

    void deletingTheRunningEntryFromItsMenu()
    {
        Screen s;
        const TimeEntryPtr running = s.running(s.at(2025, 6, 4, 12), s.site);
        s.show();
        QVERIFY(s.view->banner());
        QVERIFY(s.view->runningGroup()->isVisible());
        // The menu deletes at once, without asking. The day card goes with its last entry and
        // takes its menu along.
        QPointer<QMenu> menu = s.cardOf(running)->makeContextMenu(running);
        actionNamed(menu, QStringLiteral("Delete"))->trigger();
        QVERIFY(!s.exists(running));
        QVERIFY(!s.timer.running());
        // The group hides over time, hence the wait.
        QTRY_VERIFY(!s.view->runningGroup()->isVisible());
        QVERIFY(!s.view->banner());
        delete menu.data();
    }

    void continueDuplicateAndMoveFromTheMenu()
    {
        Screen s;
        const TimeEntryPtr entry = s.finished(s.at(2025, 6, 3, 9), s.at(2025, 6, 3, 10), s.site, QStringLiteral("Fix"));
        const TimeEntryPtr billed = s.finished(s.at(2025, 6, 3, 11), s.at(2025, 6, 3, 12), s.site);
        s.bill({billed});
        s.show();
        DayCard* card = s.cardOf(entry);

        std::unique_ptr<QMenu> menu(card->makeContextMenu(entry));
        // Duplicating copies the entry to today at the same time of day, 9:00, keeps its notes,
        // and saves.
        actionNamed(menu.get(), QStringLiteral("Duplicate to Today"))->trigger();
        s.settle();
        // The copy is expected first in the fixture's entry list.
        const TimeEntryPtr copy = s.entries().front();
        QCOMPARE(copy->start(), s.at(2025, 6, 4, 9));
        QCOMPARE(copy->notes(), QStringLiteral("Fix"));
        QVERIFY(!s.context().hasChanges());

        // Moving a selection with a billed entry moves the others, tells, and keeps the selection.
        const EntryIds selection{entry->persistentModelID(), billed->persistentModelID()};
        s.view->model().setSelection(selection);
        // The card is fetched again after the duplicate changed the store.
        card = s.cardOf(entry);
        menu.reset(card->makeContextMenu(entry));
        QMenu* move = actionNamed(menu.get(), QStringLiteral("Move to Project"))->menu();
        QCOMPARE(move->actions().size(), 2);
        actionNamed(move, QStringLiteral("Docs"))->trigger();
        QCOMPARE(entry->project(), s.docs);
        // The billed entry stays on Site and the notice appears, while the unbilled entry moves.
        QCOMPARE(billed->project(), s.site);
        QVERIFY(s.view->billedNotice());
        QCOMPARE(s.view->model().selection(), selection);

        menu.reset(card->makeContextMenu(entry));
        actionNamed(menu.get(), QStringLiteral("Continue Tracking"))->trigger();
        // Continuing starts the timer with the moved entry's project, Docs, and its notes, "Fix",
        // and leaves the selection as it was.
        QVERIFY(s.timer.running());
        QCOMPARE(s.timer.running()->project(), s.docs);
        QCOMPARE(s.timer.running()->notes(), QStringLiteral("Fix"));
        QCOMPARE(s.view->model().selection(), selection);
        s.settle();
        QVERIFY(s.view->banner());
    }

    // A row looks hovered and offers to continue only while the pointer rests on it: when rows
    // move under a still pointer, the hover stays with the pointer, not with the row.
    void hoverStaysWithTheStillPointer_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("the entry above deleted") << QStringLiteral("delete");
        QTest::newRow("an entry added above") << QStringLiteral("add");
        QTest::newRow("a day added above") << QStringLiteral("day");
        QTest::newRow("the entry above moved out of the filter") << QStringLiteral("move");
    }

    void hoverStaysWithTheStillPointer()
    {
        QFETCH(QString, change);
        Screen s;
        // No chart for the year: the list begins high in a window that fits the screen.
        s.preferences.setValue(PreferenceKey::timesheetRange, QStringLiteral("This Year"));
        s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 9, 45), s.site);
        for (int hour = 8; hour < 12; ++hour)
            s.finished(s.at(2025, 6, 2, hour), s.at(2025, 6, 2, hour, 45), s.site);
        const TimeEntryPtr above = s.entries()[1];
        const TimeEntryPtr hovered = s.entries()[2];
        s.show();
        s.view->model().setProjectFilter(s.site);
        const QRect screen = s.view->screen()->availableGeometry();
        // Fitting the window inside the available screen area keeps the rows under test where the
        // pointer can reach.
        s.view->setGeometry(screen.adjusted(20, 20, -20, -20));
        const auto onScreen = [&s, &screen](const TimeEntryPtr& entry) {
            const EntryRow* shown = s.rowOf(entry);
            return shown && screen.contains(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size()));
        };
        QTRY_VERIFY(onScreen(hovered));
        EntryRow* row = s.rowOf(hovered);
        const QPoint centre = row->rect().center();
        QCursor::setPos(row->mapToGlobal(centre));
        // Some platforms, offscreen ones for instance, cannot set the pointer's position, so the
        // case is skipped there.
        if (QCursor::pos() != row->mapToGlobal(centre))
            QSKIP("This platform does not move the pointer");
        QTest::mouseMove(row, centre);
        QTRY_VERIFY(row->isHovering());
        // Hovering is what shows the continue button.
        QVERIFY(row->continueButton() && row->continueButton()->isVisible());

        // Each change moves the rows under the still pointer: a row taken out above, a row added
        // above, or a new day card added above.
        if (change == QLatin1String("delete"))
            s.view->commands().deleteEntries({above->persistentModelID()});
        else if (change == QLatin1String("add"))
            s.finished(s.at(2025, 6, 2, 11, 50), s.at(2025, 6, 2, 11, 55), s.site);
        else if (change == QLatin1String("day"))
            s.finished(s.at(2025, 6, 3, 9), s.at(2025, 6, 3, 10), s.site);
        else
            s.view->commands().moveEntriesAction({above->persistentModelID()}, s.docs);
        // The change is saved so that it reaches the screen.
        s.context().save();
        // The row went from under the pointer.
        QTRY_VERIFY(
            !s.rowOf(hovered)->geometry().contains(s.rowOf(hovered)->parentWidget()->mapFromGlobal(QCursor::pos())));

        // Lists each row whose hover state or continue button disagrees with whether the pointer
        // is over it.
        const auto wronglyHovered = [&s] {
            QStringList wrong;
            for (EntryRow* shown : s.view->findChildren<EntryRow*>()) {
                const QRect place(shown->mapToGlobal(QPoint(0, 0)), shown->size());
                const bool under = shown->isVisible() && place.contains(QCursor::pos());
                const bool offered = shown->continueButton() && shown->continueButton()->isVisible();
                if (shown->isHovering() != under || offered != under)
                    wrong.append(shown->timeText() +
                                 (under ? QStringLiteral(" not hovered") : QStringLiteral(" hovered")));
            }
            return wrong.join(QStringLiteral(", "));
        };
        QTRY_VERIFY2(wronglyHovered().isEmpty(), qPrintable(wronglyHovered()));
    }

    void runningGroupFollowsTheTimer()
    {
        Screen s;
        s.show();
        QVERIFY(!s.view->runningGroup()->isVisible());
        s.timer.startTracking(s.site);
        QVERIFY(s.view->runningGroup()->isVisible());
        NowTrackingBanner* banner = s.view->banner();
        QCOMPARE(banner->entry(), s.timer.running());
        s.timer.stopTracking();
        // The group hides over time, and afterwards the banner accessor returns null.
        QTRY_VERIFY(!s.view->runningGroup()->isVisible());
        QVERIFY(!s.view->banner());
        // The next entry slides in on the same banner.
        s.timer.startTracking(s.docs);
        // The group slides in until it reaches its size hint, and the banner accessor returns the
        // same widget as before, now holding the new entry.
        QTRY_COMPARE(s.view->runningGroup()->height(), s.view->runningGroup()->sizeHint().height());
        QCOMPARE(s.view->banner(), banner);
        QCOMPARE(banner->entry(), s.timer.running());
        QCOMPARE(banner->projectLine(), QStringLiteral("Docs"));
    }

    void editsOfShownEntriesReachTheScreen()
    {
        Screen s;
        const TimeEntryPtr fix = s.finished(s.at(2025, 6, 4, 9), s.at(2025, 6, 4, 10), s.site, QStringLiteral("Fix"));
        const TimeEntryPtr running = s.running(s.at(2025, 6, 4, 12), s.docs);
        s.show();
        const QString tracked = s.view->statsRow()->texts()[0].value;

        // Notes typed into the banner show in the entry's row and leave the figures as they are.
        QTest::keyClicks(s.view->banner()->notesField(), QStringLiteral("Hea"));
        s.settle();
        QCOMPARE(s.rowOf(running)->notesText(), QStringLiteral("Hea"));
        // Notes change no figure, so the tracked text stays the same.
        QCOMPARE(s.view->statsRow()->texts()[0].value, tracked);

        // A changed end changes the figures and the row's duration.
        fix->setEnd(s.at(2025, 6, 4, 11));
        s.settle();
        // Moving the end to 11:00 makes the entry two hours long.
        QCOMPARE(s.rowOf(fix)->durationText(), QStringLiteral("2:00"));
        QVERIFY(s.view->statsRow()->texts()[0].value != tracked);

        // With a search, notes typed in the banner can bring the running entry in and out.
        s.view->filterBar()->searchPill()->setText(QStringLiteral("fix"));
        s.settle();
        // The search "fix" drops the running entry, whose notes are "Hea".
        QVERIFY(!s.rowOf(running));
        QTest::keyClicks(s.view->banner()->notesField(), QStringLiteral(" fix"));
        s.settle();
        // Typing " fix" into the banner makes the notes match, and the row comes back.
        QVERIFY(s.rowOf(running));
        QCOMPARE(s.rowOf(running)->notesText(), QStringLiteral("Hea fix"));
    }

    void csvExportOfTheShownEntries()
    {
        Screen s;
        const ClientPtr harbor = s.client(QStringLiteral("Blue Harbor"));
        const ProjectPtr brochure = s.project(QStringLiteral("Brochure"), harbor);
        s.finished(s.at(2025, 6, 3, 9), s.at(2025, 6, 3, 10, 30), brochure, QStringLiteral("Layout review"));
        s.finished(s.at(2025, 6, 2, 9), s.at(2025, 6, 2, 10), s.docs, QStringLiteral("hidden by the filter"));
        s.running(s.at(2025, 6, 4, 12), brochure);
        s.show();
        // The client filter hides the Docs entry. The running Brochure entry is still shown but is
        // left out of the file.
        s.view->model().setClientFilter(harbor);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("out.csv"));
        s.desktop.answer = path;
        s.view->exportButton()->click();
        QCOMPARE(s.desktop.panels.size(), 1);
        // A save panel opens once, offering a default file name.
        QCOMPARE(s.desktop.panels[0].text, QStringLiteral("Pellwick Timesheet.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines end in CRLF and times carry the fixture's zone offset. The 90 minutes show as 1.50
        // hours.
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("Date,Start,End,Client,Project,Notes,Hours\r\n"
                                "2025-06-03,2025-06-03T09:00:00+02:00,2025-06-03T10:30:00+02:00,Blue Harbor,Brochure,"
                                "Layout review,1.50\r\n"));
        QVERIFY(!s.view->findChild<AlertDialog*>());

        // Cancelled: nothing written, nothing said. Failed: said.
        s.desktop.answer.clear();
        s.view->exportButton()->click();
        s.desktop.answer = folder.filePath(QStringLiteral("missing/out.csv"));
        s.view->exportButton()->click();
        // A path inside a folder that does not exist fails to write, and an alert appears.
        QVERIFY(s.view->findChild<AlertDialog*>());
    }

    void largeCSVExport_data()
    {
        QTest::addColumn<bool>("unbilledOnly");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("search");
        QTest::newRow("search, billed and running entries") << false << QString() << QStringLiteral("E");
        QTest::newRow("unbilled, one client") << true << QStringLiteral("Acme") << QString();
    }

    // Enough entries for the copy to take several turns of the event loop: the file holds what
    // the text of the filtered list reads, and the window's timers keep firing meanwhile.
    void largeCSVExport()
    {
        QFETCH(bool, unbilledOnly);
        QFETCH(QString, client);
        QFETCH(QString, search);
        Screen s;
        // The notes cover commas and quotes, a formula-like start, a line break, an empty value
        // and non-ASCII text, so the CSV's quoting is exercised.
        const QStringList notes{QStringLiteral("plain"),
                                QStringLiteral("comma, \"quoted\""),
                                QStringLiteral("=SUM(A1)"),
                                QStringLiteral("two\nlines"),
                                QString(),
                                QStringLiteral("Caf\u00e9 \u20ac \U0001F680")};
        const ProjectPtr projects[] = {s.site, s.docs, nullptr};
        const Instant first = s.at(2024, 9, 1);
        std::vector<TimeEntryPtr> billed;
        for (int i = 0; i < 20'000; ++i) {
            // Two entries to a start.
            const Instant start = first + (i / 2) * 900.0;
            const TimeEntryPtr entry =
                s.finished(start, start + 600 + (i % 7) * 60, projects[i % 3], notes[i % notes.size()]);
            // Every 97th entry is billed, starting with i = 0: 207 entries in all.
            if (i % 97 == 0)
                billed.push_back(entry);
        }
        s.bill(billed);
        s.running(s.at(2025, 6, 4, 12), s.site, QStringLiteral("running"));
        s.show();
        TimesheetModel& model = s.view->model();
        model.setPresetSelection(DateRangePreset::custom);
        model.setCustomFrom(first);
        model.setCustomTo(s.now0);
        model.setUnbilledOnly(unbilledOnly);
        model.setClientFilter(client.isEmpty() ? nullptr : s.acme);
        model.setSearch(search);
        s.settle();

        std::vector<TimeEntryPtr> shown;
        for (const TimeEntryPtr& entry : s.entries()) {
            // The expected file is built from the entries the model's own filter keeps, in the
            // fixture's order, with the calendar's zone.
            if (model.matchesFilters(*entry, model.dateRange(), s.now0))
                shown.push_back(entry);
        }
        QVERIFY(shown.size() > 5'000);
        const QByteArray expected = makeCSV(shown, s.calendar.timeZone).toUtf8();

        QTemporaryDir folder;
        s.desktop.answer = folder.filePath(QStringLiteral("out.csv"));
        // Every piece as short as can be, the busy dialog at once; a timer that fires at each turn
        // of the event loop.
        ProgressDialog::setPieceMs(0);
        ProgressDialog::setShowAfterMs(0);
        // The guard puts the defaults back even if a check fails, so later tests keep the normal
        // timings.
        const auto restore = qScopeGuard([] {
            ProgressDialog::setPieceMs(ProgressDialog::pieceMs);
            ProgressDialog::setShowAfterMs(ProgressDialog::showAfterMs);
        });
        ProgressWatch watch;
        int ticksBeforeThePanel = 0;
        QTimer ticker;
        // This counts the ticks that fire before the save panel opens, which shows the copy yields
        // to the event loop before the panel.
        connect(&ticker, &QTimer::timeout, [&] { ticksBeforeThePanel += s.desktop.panels.isEmpty(); });
        ticker.start(0);
        s.view->exportButton()->click();
        // The panel opened only after at least one tick, so the window's timers kept firing during
        // the copy.
        QVERIFY(ticksBeforeThePanel > 0);
        // While copying and while writing.
        QCOMPARE(watch.shown, QStringList(2, QStringLiteral("Exporting\u2026")));
        QFile file(s.desktop.answer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QCOMPARE(written.size(), expected.size());
        // Sizes are compared first for a short message, then the bytes, which should be equal to
        // what makeCSV produced.
        QVERIFY(written == expected);
    }
};

QTEST_MAIN(TimesheetViewTest)
#include "tst_timesheetview.moc"
