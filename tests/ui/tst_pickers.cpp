/*
 * Tests the picker widgets: the date-range preset rows, DatePicker as it is set, typed into,
 * clicked and shown in different locale settings, ChoicePicker with its tag-keyed rows,
 * CurrencyPicker with codes its list lacks, and CapsuleMenuButton's menu, keyboard opening,
 * placement and sizing. Most DatePicker tests share one Berlin calendar and read results back
 * through wall(), which turns an Instant into that calendar's local date and time. The valueEdited
 * spies check that setDate, keys and clicks announce a change while setValue does not. Instants
 * are doubles of seconds, so sub-millisecond parts can be checked directly.
 */
#include "LocaleChild.h"
#include "TestCalendars.h"
#include "model/DateRangePreset.h"
#include "ui/Appearance.h"
#include "ui/CapsuleMenuButton.h"
#include "ui/ChoicePicker.h"
#include "ui/CurrencyPicker.h"
#include "ui/DatePicker.h"
#include "ui/PickerRow.h"
#include "ui/Typography.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// One calendar shared by the tests below, so stored instants and the expected wall-clock values
// are read in the same time zone.
const Calendar berlin = TestCalendars::berlin();

// Converts an instant to Berlin's local date and time, so the checks compare what the picker would
// show rather than raw seconds.
QDateTime wall(Instant instant)
{
    return berlin.dateTime(instant);
}

} // namespace

class PickersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so every widget built below, and every size hint or caret
    // position measured from it, uses the interface font.
    void initTestCase() { Typography::applyInterfaceFont(); }

    void presetRowsInDeclaredOrder()
    {
        const QList<PickerRow> rows = presetPickerRows();
        const QList<DateRangePreset> presets = allCases<DateRangePreset>();
        // One row per preset, in the order allCases gives them: each row's tag holds the preset
        // and its title is the preset's raw value, so the first and last titles pin the ends of
        // that order.
        QCOMPARE(rows.size(), 8);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].tag.value<DateRangePreset>(), presets[i]);
            QCOMPARE(rows[i].title, rawValue(presets[i]));
        }
        QCOMPARE(rows.first().title, QStringLiteral("Today"));
        QCOMPARE(rows.last().title, QStringLiteral("Custom"));
    }

    // Picking another day keeps the stored time of day, to the millisecond and beyond, also on a
    // day the clocks skip that time.
    void datePickerKeepsTheTimeOfDay_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QTime>("time");
        // The stored value is 10 March 02:30:51 plus 0.2504 s, so its time reads 02:30:51.250;
        // moving it to 14 March must give the same time.
        QTest::newRow("another day") << QDate(2025, 3, 14) << QTime(2, 30, 51, 250);
        // On 30 March 2025 Berlin's clocks jump from 02:00 to 03:00, so 02:30:51.250 does not
        // exist that day and the expected result is 03:00:00.000.
        QTest::newRow("the day the clocks skip it") << QDate(2025, 3, 30) << QTime(3, 0, 0, 0);
    }

    void datePickerKeepsTheTimeOfDay()
    {
        QFETCH(QDate, picked);
        QFETCH(QTime, time);
        DatePicker picker(DatePicker::Components::date, berlin);
        const Instant stored = TestCalendars::at(berlin, 2025, 3, 10, 2, 30, 51) + 0.2504;
        picker.setValue(stored);
        QSignalSpy edited(&picker, &DatePicker::valueEdited);
        picker.setDate(picked);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(wall(picker.value()).date(), picked);
        QCOMPARE(wall(picker.value()).time(), time);
        // What lies below the millisecond is kept as well.
        QCOMPARE(std::round((picker.value() - std::floor(picker.value() * 1000) / 1000) * 1e4), 4.0);
        // The signal carries the new instant as a double, and it must equal what value() reports
        // afterwards.
        QCOMPARE(edited.first().first().toDouble(), picker.value());
    }

    void datePickerSetsWithoutAnnouncing()
    {
        DatePicker picker(DatePicker::Components::date, berlin);
        QSignalSpy edited(&picker, &DatePicker::valueEdited);
        const Instant value = TestCalendars::at(berlin, 2025, 12, 31, 23, 59);
        // setValue changes the value silently: the spy must stay at zero, and date() must read the
        // same day in the calendar's zone.
        picker.setValue(value);
        QCOMPARE(picker.value(), value);
        QCOMPARE(picker.date(), QDate(2025, 12, 31));
        QCOMPARE(edited.count(), 0);
    }

    void dateAndTimePickerKeepsTheSeconds()
    {
        DatePicker picker(DatePicker::Components::dateAndTime, berlin);
        picker.setValue(TestCalendars::at(berlin, 2025, 3, 10, 9, 0, 37));
        // The date-and-time field shows minutes but not seconds, so the 37 seconds are hidden from
        // the user.
        QVERIFY(picker.displayFormat().contains(QLatin1String("mm")));
        QVERIFY(!picker.displayFormat().contains(QLatin1String("ss")));
        // Setting only the hour and minutes keeps the hidden 37 seconds: 09:00:37 becomes
        // 10:15:37.
        picker.setTime(QTime(10, 15));
        QCOMPARE(wall(picker.value()), QDateTime(QDate(2025, 3, 10), QTime(10, 15, 37), berlin.timeZone));
    }

    void datePickerIsTypedIntoAndPopsUpACalendar()
    {
        // The picker's calendar starts the week on Wednesday; the value is built with a plain New
        // York calendar, so only the week start differs.
        DatePicker picker(DatePicker::Components::date, TestCalendars::newYork(Qt::Wednesday));
        picker.setValue(TestCalendars::at(TestCalendars::newYork(), 2025, 1, 31, 14, 5));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QVERIFY(picker.focusPolicy() & Qt::TabFocus);
        QVERIFY(picker.calendarPopup());
        // The keyboard steps the section under the cursor: here the year, at the end.
        picker.setFocus();
        picker.setCurrentSection(QDateTimeEdit::YearSection);
        QSignalSpy edited(&picker, &DatePicker::valueEdited);
        // Up on the year section steps 2025 to 2026 and announces one edit; the day and the 14:05
        // time stay, as the final check confirms.
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(edited.count(), 1);
        // The pop-up's calendar, made at the first key or click, starts the week as the calendar does.
        QCOMPARE(picker.calendarWidget()->firstDayOfWeek(), Qt::Wednesday);
        const QDateTime shown = TestCalendars::newYork().dateTime(picker.value());
        QCOMPARE(shown, QDateTime(QDate(2026, 1, 31), QTime(14, 5), TestCalendars::newYork().timeZone));
    }

    // One click into a section of the time and the digits typed then replace it.
    void clickedSectionTakesTheDigitsTyped_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("time");
        QTest::newRow("hour") << QStringLiteral(" ") << QStringLiteral("11") << QTime(11, 5);
        // A single digit also replaces the whole hour: "4" gives 4:05, not a two-digit hour built
        // from the old 9.
        QTest::newRow("hour of one digit") << QStringLiteral(" ") << QStringLiteral("4") << QTime(4, 5);
        QTest::newRow("minutes") << QStringLiteral(":") << QStringLiteral("30") << QTime(9, 30);
    }

    void clickedSectionTakesTheDigitsTyped()
    {
        QFETCH(QString, after);
        QFETCH(QString, typed);
        QFETCH(QTime, time);
        DatePicker picker(DatePicker::Components::dateAndTime, berlin);
        picker.setValue(TestCalendars::at(berlin, 2025, 3, 10, 9, 5));
        // The picker is made 40 px wider than its size hint before it is shown.
        picker.resize(picker.sizeHint() + QSize(40, 0));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        auto* edit = picker.findChild<QLineEdit*>();
        // The middle of the section's first character: "9" of "3/10/2025 9:05 AM", "0" of "05".
        const int index = int(edit->text().indexOf(after)) + 1;
        // Moves the cursor and asks for the caret rectangle's centre; averaging the carets before
        // and after a character gives the middle of that character.
        const auto caretAt = [edit](int position) {
            edit->setCursorPosition(position);
            return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        };
        const QPoint point = (caretAt(index) + caretAt(index + 1)) / 2;
        // The probing left the cursor inside the section, so it is reset to 0 and only the click
        // decides which section is current.
        edit->setCursorPosition(0);

        QSignalSpy edited(&picker, &DatePicker::valueEdited);
        QTest::mouseClick(edit, Qt::LeftButton, {}, point);
        // The keys go to whichever widget holds focus after the click.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QVERIFY(edited.count() > 0);
        QCOMPARE(wall(picker.value()), QDateTime(QDate(2025, 3, 10), time, berlin.timeZone));
    }

    // Dates are shown and read in the session's time format, whatever the interface language.
    void datePickerFollowsTheTimeFormat_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        // Under POSIX locale rules LC_TIME overrides LANG for time formats, and LC_ALL overrides
        // both, so the second and third rows expect the same day-first, 24-hour text.
        QTest::newRow("English") << QStringList{"LANG=en_US.UTF-8"} << "3/14/2025 9:31 PM"
                                 << "3/15/2025 8:05 AM";
        QTest::newRow("English menus, German formats")
            << QStringList{"LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8"} << "14.03.2025 21:31"
            << "15.03.2025 08:05";
        QTest::newRow("LC_ALL overrides")
            << QStringList{"LC_TIME=en_US.UTF-8", "LC_ALL=fr_CH.UTF-8"} << "14.03.2025 21:31"
            << "15.03.2025 08:05";
    }

    void datePickerFollowsTheTimeFormat()
    {
        QFETCH(QStringList, environment);
        // When inLocaleChild returns false the test returns at once, without checking anything.
        if (!inLocaleChild(environment))
            return;
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        // The reading of a typed text, as the field applies it to each key.
        struct Reading : DatePicker
        {
            using DatePicker::DatePicker;
            using DatePicker::dateTimeFromText;
        } picker(DatePicker::Components::dateAndTime, berlin);
        picker.setValue(TestCalendars::at(berlin, 2025, 3, 14, 21, 31));
        QCOMPARE(picker.text(), shown);
        // The parsed 8:05 on 15 March comes back with exactly those fields, tagged UTC, not
        // shifted by Berlin's offset.
        QCOMPARE(picker.dateTimeFromText(typed), QDateTime(QDate(2025, 3, 15), QTime(8, 5), Qt::UTC));
    }

    void choicePickerStartsWithChoose()
    {
        ChoicePicker picker;
        // A fresh picker holds only the "Choose…" row at index 0; setRows adds the given rows
        // after it, so two rows make a count of 3 with no tag chosen.
        QCOMPARE(picker.count(), 1);
        QCOMPARE(picker.itemText(0), QStringLiteral("Choose\u2026"));
        picker.setRows({{QStringLiteral("Design — Alder"), 7}, {QStringLiteral("Website"), 9}});
        QCOMPARE(picker.count(), 3);
        QVERIFY(!picker.currentTag().isValid());

        picker.setCurrentTag(9);
        QCOMPARE(picker.currentText(), QStringLiteral("Website"));
        // New rows keep the choice by its tag, or fall back to "Choose…" once it is gone.
        picker.setRows({{QStringLiteral("Alpha"), 3}, {QStringLiteral("Website"), 9}});
        QCOMPARE(picker.currentTag(), QVariant(9));
        picker.setRows({{QStringLiteral("Alpha"), 3}});
        QVERIFY(!picker.currentTag().isValid());
        // A tag that no row carries selects the "Choose…" row at index 0.
        picker.setCurrentTag(42);
        QCOMPARE(picker.currentIndex(), 0);

        QSignalSpy picked(&picker, &ChoicePicker::picked);
        // Row 1 is "Alpha", so picked carries its tag 3; activating row 0, the placeholder, sends
        // an invalid QVariant.
        Q_EMIT picker.activated(1);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first(), QVariant(3));
        Q_EMIT picker.activated(0);
        QVERIFY(!picked.last().first().isValid());
    }

    void currencyPickerKeepsAnUnknownCode()
    {
        CurrencyPicker picker;
        QVERIFY(picker.count() > 100);
        // Each row's text starts with the three-letter code that the row also stores as its data.
        QCOMPARE(picker.itemText(0).left(3), picker.itemData(0).toString());
        picker.setCurrentCode(QStringLiteral("EUR"));
        QCOMPARE(picker.currentText(), QStringLiteral("EUR \u2014 Euro"));
        const int rows = picker.count();
        // A client billing in a code the list lacks keeps it.
        picker.setCurrentCode(QStringLiteral("QQQ"));
        QCOMPARE(picker.currentCode(), QStringLiteral("QQQ"));
        // A code missing from the list gets its own row, with the code standing in for the name,
        // so the count grows by one.
        QCOMPARE(picker.currentText(), QStringLiteral("QQQ \u2014 QQQ"));
        QCOMPARE(picker.count(), rows + 1);
        picker.setCurrentCode(QStringLiteral("USD"));
        picker.setCurrentCode(QStringLiteral("QQQ"));
        // Choosing the code again after another one reuses its row instead of adding a second.
        QCOMPARE(picker.count(), rows + 1);
        // So does one billing in a currency that is no longer offered, shown with its name.
        picker.setCurrentCode(QStringLiteral("HRK"));
        QCOMPARE(picker.currentCode(), QStringLiteral("HRK"));
        QCOMPARE(picker.currentText(), QStringLiteral("HRK — Croatian Kuna"));
        // Two extra rows now: the one added for QQQ and the one for HRK.
        QCOMPARE(picker.count(), rows + 2);
    }

    void capsuleMenuPicksOneRow()
    {
        CapsuleMenuButton menu(CapsuleMenuButton::Look::filter, QStringLiteral("calendar"),
                               QStringLiteral("This Week"));
        menu.setPickerRows(presetPickerRows(), QVariant::fromValue(DateRangePreset::thisWeek));
        const QList<QAction*> items = menu.menu()->actions();
        QCOMPARE(items.size(), 8);
        // This Week is the third preset, so it is item 2, and it is checked because it was passed
        // as the current tag.
        QCOMPARE(items[2]->text(), QStringLiteral("This Week"));
        QVERIFY(items[2]->isChecked());
        QCOMPARE(menu.currentTag().value<DateRangePreset>(), DateRangePreset::thisWeek);

        QSignalSpy picked(&menu, &CapsuleMenuButton::picked);
        // Item 7 is Custom: triggering it emits picked with that preset and moves the check,
        // leaving exactly one item checked.
        items[7]->trigger();
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().value<DateRangePreset>(), DateRangePreset::custom);
        int checked = 0;
        for (QAction* item : items)
            checked += item->isChecked();
        QCOMPARE(checked, 1);
        QVERIFY(items[7]->isChecked());
        // Choosing the chosen row again keeps it chosen.
        items[7]->trigger();
        QVERIFY(items[7]->isChecked());
        QCOMPARE(picked.count(), 2);
    }

    void capsuleMenuOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("down") << int(Qt::Key_Down);
    }

    void capsuleMenuOpensFromTheKeyboard()
    {
        QFETCH(int, key);
        CapsuleMenuButton menu(CapsuleMenuButton::Look::labeled, QStringLiteral("checkmark.circle"),
                               QStringLiteral("Mark as\u2026"));
        // Tag 1 is "Sent", the row the keyboard-opened menu must start on.
        menu.setPickerRows({{QStringLiteral("Draft"), 0}, {QStringLiteral("Sent"), 1}, {QStringLiteral("Paid"), 2}}, 1);
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        menu.setFocus();
        QVERIFY(menu.hasFocus());
        // Space, Return and Down each open the menu; QTRY waits for it to appear.
        QTest::keyClick(&menu, Qt::Key(key));
        QTRY_VERIFY(menu.menu()->isVisible());
        // It starts on the current choice.
        QVERIFY(menu.menu()->activeAction());
        QCOMPARE(menu.menu()->activeAction()->text(), QStringLiteral("Sent"));
        menu.menu()->hide();
        QTRY_VERIFY(!menu.menu()->isVisible());

        // Opened by the pointer, the row under the pointer is the one highlighted.
        QTest::mouseClick(&menu, Qt::LeftButton);
        QTRY_VERIFY(menu.menu()->isVisible());
        // The click lands on the capsule, not on a row, so no action is active.
        QVERIFY(!menu.menu()->activeAction());
        menu.menu()->hide();
    }

    // A screen 900 high with a 28-point panel at the top; a capsule 120 by 28, a menu 180 by 250.
    void capsuleMenuPlacement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("capsule");
        QTest::addColumn<QPoint>("menu");
        const QRect screen(0, 28, 1440, 872);
        // The available area spans y 28 to 900. A capsule at y 400 ends at 428, and the menu goes
        // 4 px below it, at 432.
        QTest::newRow("room below") << screen << QPoint(300, 400) << QPoint(300, 432);
        // A capsule at y 618 puts the menu at 650, whose bottom is 650 + 250 = 900, exactly the
        // available bottom.
        QTest::newRow("just room below") << screen << QPoint(300, 618) << QPoint(300, 650);
        // One pixel lower, the menu would end at 901, so it goes above: 619 - 4 - 250 = 365.
        QTest::newRow("near the bottom: above") << screen << QPoint(300, 619) << QPoint(300, 365);
        QTest::newRow("at the bottom: above") << screen << QPoint(300, 860) << QPoint(300, 606);
        // 1380 + 180 overruns the 1440 width, so the menu is pulled left to 1440 - 180 = 1260; a
        // capsule past the left edge puts the menu at 0.
        QTest::newRow("near the right edge") << screen << QPoint(1380, 400) << QPoint(1260, 432);
        QTest::newRow("past the left edge") << screen << QPoint(-20, 400) << QPoint(0, 432);
        // Too short for the menu on either side: the roomier side, inside the screen.
        QTest::newRow("short, roomier above") << QRect(0, 0, 1440, 300) << QPoint(300, 200) << QPoint(300, 0);
        // Capsule at y 40: below wins, but 72 + 250 overruns 300, so the menu is clamped to 300 -
        // 250 = 50.
        QTest::newRow("short, roomier below") << QRect(0, 0, 1440, 300) << QPoint(300, 40) << QPoint(300, 50);
    }

    void capsuleMenuPlacement()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, capsule);
        QFETCH(QPoint, menu);
        // menuPosition is a static function of the capsule rectangle, the menu size and the
        // available area, so placement is checked here without showing anything.
        QCOMPARE(CapsuleMenuButton::menuPosition(QRect(capsule, QSize(120, 28)), QSize(180, 250), available), menu);
    }

    // The range menu of a capsule at the bottom of the screen opens above it, over none of it.
    void capsuleMenuNearTheScreensBottomOpensAbove()
    {
        CapsuleMenuButton range(CapsuleMenuButton::Look::filter, QStringLiteral("calendar"),
                                QStringLiteral("This Week"));
        range.setPickerRows(presetPickerRows(), QVariant::fromValue(DateRangePreset::thisWeek));
        const QRect available = range.screen()->availableGeometry();
        // Puts the capsule 10 px above the bottom of the available area.
        range.move(available.left() + 40, available.bottom() - range.sizeHint().height() - 10);
        range.show();
        QVERIFY(QTest::qWaitForWindowExposed(&range));
        const QRect capsule(range.mapToGlobal(QPoint(0, 0)), range.size());
        // Checks that the capsule really ended near the bottom after being shown, since the rest
        // of the test depends on it.
        QVERIFY(capsule.bottom() > available.bottom() - 40);
        QTest::mouseClick(&range, Qt::LeftButton);
        QTRY_VERIFY(range.menu()->isVisible());
        const QRect menu = range.menu()->geometry();
        // The menu ends above the capsule's top, so it covers none of the capsule, and it stays
        // inside the available area.
        QVERIFY(menu.bottom() < capsule.top());
        QVERIFY(available.contains(menu));
        range.menu()->hide();
    }

    void capsuleMenuKeepsItsIdealSize()
    {
        CapsuleMenuButton more(CapsuleMenuButton::Look::symbolOnly, QStringLiteral("ellipsis"));
        // An icon-only capsule has a fixed ideal size of 32 by 30.
        QCOMPARE(more.sizeHint(), QSize(32, 30));
        CapsuleMenuButton shortTitle(CapsuleMenuButton::Look::filter, QStringLiteral("person.2"),
                                     QStringLiteral("Acme"));
        CapsuleMenuButton longTitle(CapsuleMenuButton::Look::filter, QStringLiteral("person.2"),
                                    QStringLiteral("Acme Corporation International Holdings"));
        QVERIFY(longTitle.sizeHint().width() > shortTitle.sizeHint().width());
        // With a fixed horizontal policy and a minimum equal to the hint, a layout cannot squeeze
        // even a long title below its ideal width.
        QCOMPARE(longTitle.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(longTitle.minimumSizeHint(), longTitle.sizeHint());
    }
};

QTEST_MAIN(PickersTest)
#include "tst_pickers.moc"
