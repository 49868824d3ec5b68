/*
 * Tests the panel's weekly goal bar, today chip and budget chip. Each test builds a PanelFixture
 * with finished and running entries and a settable clock. The widgets are parented to a local host
 * widget, which deletes them at the end of each test. The goal bar and today chip get their
 * calendar from a lambda, so one test can swap the calendar between refreshes. Data-driven rows
 * check when each widget hides, its text, and the bar's fraction and fill width.
 */
#include "PanelFixture.h"

#include "menubar/BudgetChip.h"
#include "menubar/TodayChip.h"
#include "menubar/WeeklyGoalBar.h"

#include <QtTest>

using TestCalendars::at;

class PanelChipsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weeklyGoalBar_data()
    {
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<double>("trackedHours");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fraction");
        // A goal of zero or below hides the bar.
        QTest::newRow("no goal") << qint64(0) << 3.0 << false << QString() << 0.0;
        QTest::newRow("negative goal") << qint64(-5) << 3.0 << false << QString() << 0.0;
        QTest::newRow("one hour") << qint64(1) << 0.5 << true << "0:30 of 1h" << 0.5;
        QTest::newRow("a quarter") << qint64(40) << 10.0 << true << "10:00 of 40h" << 0.25;
        // 45 of 40 hours is expected to give a fraction of 1.0, not 1.125.
        QTest::newRow("passed") << qint64(40) << 45.0 << true << "45:00 of 40h" << 1.0;
        QTest::newRow("nothing tracked") << qint64(40) << 0.0 << true << "0:00 of 40h" << 0.0;
        // The full qint64 maximum appears in the text, and the expected fraction is 0.0.
        QTest::newRow("huge goal") << std::numeric_limits<qint64>::max() << 1.0 << true
                                   << "1:00 of 9223372036854775807h" << 0.0;
    }

    void weeklyGoalBar()
    {
        QFETCH(qint64, goal);
        QFETCH(double, trackedHours);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(double, fraction);
        PanelFixture f;
        f.preferences.setValue(PreferenceKey::weeklyGoalHours, goal);
        // Up to Friday noon, all inside the week that began on Monday.
        const Instant friday12 = at(f.calendar, 2025, 6, 6, 12);
        // One entry of trackedHours ends at Friday noon. Even 45 h only reaches back to Wednesday
        // 15:00, which is still inside the week.
        f.finished(friday12 - trackedHours * 3600, friday12, f.project(QStringLiteral("Site")));
        // Setting the clock to Friday noon fixes which week the bar sums.
        f.clock.set(friday12);
        QWidget host;
        auto* bar = new WeeklyGoalBar(
            f.timer, f.preferences, [&f] { return f.calendar; }, &host);
        QCOMPARE(!bar->isHidden(), shown);
        if (!shown)
            return;
        QCOMPARE(bar->valueText(), text);
        QCOMPARE(bar->fraction(), fraction);
        // reachedGoal is expected to be true exactly when the fraction reaches 1.
        QCOMPARE(bar->reachedGoal(), fraction >= 1.0);
        // A goal with nothing tracked still shows a 6-point stub.
        QCOMPARE(WeeklyGoalBar::fillWidth(284, fraction), std::max(6.0, 284 * fraction));
    }

    void goalFollowsThePreference()
    {
        PanelFixture f;
        QWidget host;
        auto* bar = new WeeklyGoalBar(
            f.timer, f.preferences, [&f] { return f.calendar; }, &host);
        QVERIFY(bar->isHidden());
        // Setting only the preference, with no refresh call, is enough to show the bar.
        f.preferences.setValue(PreferenceKey::weeklyGoalHours, 40);
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->valueText(), QStringLiteral("0:00 of 40h"));
    }

    void todayChip()
    {
        PanelFixture f;
        const ProjectPtr site = f.project(QStringLiteral("Site"));
        // Yesterday 23:00 to today 01:30 counts 1:30 today; the running entry adds 0:45.
        f.finished(at(f.calendar, 2025, 6, 1, 23), at(f.calendar, 2025, 6, 2, 1, 30), site);
        // The running entry started 45 minutes before f.monday10, so 1:30 + 0:45 = 2:15.
        f.running(f.monday10 - 45 * 60, site);
        QWidget host;
        auto* chip = new TodayChip(
            f.timer, [&f] { return f.calendar; }, &host);
        QCOMPARE(chip->valueText(), QStringLiteral("2:15"));

        // The chip follows the new minute once the tick's turn of the event loop is over.
        f.clock.advance(60);
        f.timer.tick();
        QCoreApplication::processEvents();
        QCOMPARE(chip->valueText(), QStringLiteral("2:16"));

        // Just after midnight with nothing running, the next refresh drops it to 0:00.
        f.timer.stopTracking();
        // It is now 00:00:30 on June 3. Both the finished entry and the entry stopped just above
        // lie on June 2.
        f.clock.set(at(f.calendar, 2025, 6, 3, 0, 0, 30));
        // The clock change alone sends no update, so the chip is refreshed by hand.
        chip->refresh();
        QCOMPARE(chip->valueText(), QStringLiteral("0:00"));
    }

    void sumsTakeTheCalendarOfTheMoment()
    {
        PanelFixture f;
        // 00:30 to 01:30 in Berlin is the evening before in New York.
        f.finished(at(f.calendar, 2025, 6, 2, 0, 30), at(f.calendar, 2025, 6, 2, 1, 30),
                   f.project(QStringLiteral("Site")));
        Calendar calendar = f.calendar;
        QWidget host;
        auto* chip = new TodayChip(
            f.timer, [&calendar] { return calendar; }, &host);
        f.preferences.setValue(PreferenceKey::weeklyGoalHours, 10);
        auto* bar = new WeeklyGoalBar(
            f.timer, f.preferences, [&calendar] { return calendar; }, &host);
        QCOMPARE(chip->valueText(), QStringLiteral("1:00"));
        QCOMPARE(bar->valueText(), QStringLiteral("1:00 of 10h"));

        // The user moves to New York while the program runs: the next redraw follows.
        calendar = TestCalendars::newYork(Qt::Monday);
        chip->refresh();
        bar->refresh();
        // In New York the hour falls on Sunday evening, June 1. With Monday as the week start,
        // that is the previous day and the previous week.
        QCOMPARE(chip->valueText(), QStringLiteral("0:00"));
        QCOMPARE(bar->valueText(), QStringLiteral("0:00 of 10h"));
    }

    void budgetChip_data()
    {
        QTest::addColumn<QVariant>("budgetHours");
        QTest::addColumn<double>("trackedSeconds");
        QTest::addColumn<QString>("text");
        // 7:59 of 10 h is 79.8%, which is below the 80% threshold, so the chip stays hidden.
        QTest::newRow("below 80 %") << QVariant(10) << (7 * 3600.0 + 59 * 60) << QString();
        QTest::newRow("80 %") << QVariant(10) << 8 * 3600.0 << "80% of budget";
        // 35964 s is 9.99 h, or 99.9%, and it is expected to be cut to 99%, not rounded up to
        // 100%.
        QTest::newRow("99.9 % cut") << QVariant(10) << 35964.0 << "99% of budget";
        // Exactly 100% already reads "Over budget".
        QTest::newRow("over") << QVariant(10) << 10 * 3600.0 << "Over budget";
        QTest::newRow("zero budget") << QVariant(0) << 10 * 3600.0 << QString();
        QTest::newRow("no budget") << QVariant() << 10 * 3600.0 << QString();
    }

    void budgetChip()
    {
        QFETCH(QVariant, budgetHours);
        QFETCH(double, trackedSeconds);
        QFETCH(QString, text);
        PanelFixture f;
        const ProjectPtr site = f.project(QStringLiteral("Site"));
        // The "no budget" row leaves the project with no budget set at all.
        if (budgetHours.isValid())
            site->setBudgetHours(budgetHours.toLongLong());
        // The entry ends a day before f.monday10, so the budget counts time from earlier days, not
        // only today.
        f.finished(f.monday10 - 86400 - trackedSeconds, f.monday10 - 86400, site);
        QWidget host;
        auto* chip = new BudgetChip(f.timer, site, &host);
        QCOMPARE(chip->isHidden(), text.isEmpty());
        if (text.isEmpty())
            return;
        QCOMPARE(chip->text(), text);
    }

    void budgetChipWithoutProject()
    {
        PanelFixture f;
        QWidget host;
        // With no project at all, the chip stays hidden.
        auto* chip = new BudgetChip(f.timer, nullptr, &host);
        QVERIFY(chip->isHidden());
    }
};

QTEST_MAIN(PanelChipsTest)
#include "tst_panelchips.moc"
