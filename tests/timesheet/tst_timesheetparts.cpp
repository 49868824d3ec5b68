// The timesheet's parts on their own: the statistics row's texts, the now-tracking banner, a
// day's total, an entry's time range and the chart's legend.

#include "TimesheetFixture.h"

#include "common/RunningNotesField.h"
#include "timesheet/DailyChartPlot.h"
#include "timesheet/DayTotal.h"
#include "timesheet/NowTrackingBanner.h"
#include "timesheet/StatsRow.h"
#include "timesheet/TimeRangeText.h"
#include "ui/ColorHelpers.h"

#include <QImage>
#include <QPushButton>
#include <QtTest>

class TimesheetPartsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row lists space-separated currency codes, one hour-long entry per code, and the value
    // and detail texts of every statistics card in order. No codes means no entries, so all cards
    // show zero. Two codes swap the money cards for "Mixed" and the hours.
    void statsTexts_data()
    {
        QTest::addColumn<QString>("currencies");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("no entries") << "" << QStringList{"0:00",  "0 entries",
                                                         "$0.00", "Before rounding",
                                                         "$0.00", "0:00 ready to invoice"};
        QTest::newRow("one currency") << "EUR" << QStringList{"1:00",    "1 entry",
                                                              "€100.00", "Before rounding",
                                                              "€100.00", "1:00 ready to invoice"};
        QTest::newRow("mixed currencies: hours instead of money")
            << "EUR USD"
            << QStringList{"2:00", "2 entries", "Mixed", "Several currencies", "2:00", "2:00 ready to invoice"};
    }

    void statsTexts()
    {
        QFETCH(QString, currencies);
        QFETCH(QStringList, texts);
        TimesheetFixture f;
        std::vector<TimeEntryPtr> entries;
        Instant start = f.at(2025, 6, 2, 9);
        // Each code names both a client and a project, so "EUR USD" gives two projects billed in
        // different currencies. Their entries run 9:00–10:00 and 10:00–11:00 on June 2, which
        // totals 2:00.
        for (const QString& code : currencies.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const ProjectPtr p = f.project(code, f.client(code, code));
            entries.push_back(f.finished(start, start + 3600, p));
            start += 3600;
        }
        // The statistics cover the week from June 2 up to June 9, at the fixture's fixed current
        // instant.
        const TimesheetStats stats = TimesheetStats::compute(entries, {f.at(2025, 6, 2), f.at(2025, 6, 9)}, f.now0);
        StatsRow row;
        row.setStats(stats);
        QStringList shown;
        // Cards are flattened as value then detail, so the expected list alternates the two per
        // card.
        for (const auto& card : row.texts())
            shown << card.value << card.detail;
        QCOMPARE(shown, texts);
    }

    void bannerEditsTheRunningEntry()
    {
        TimesheetFixture f;
        const ProjectPtr site = f.project(QStringLiteral("Site"));
        site->setColorHex(QStringLiteral("#FF9A3C"));
        const TimeEntryPtr entry = f.running(f.at(2025, 6, 4, 12), site);
        // Saving first leaves the context with no changes, so the later hasChanges checks see only
        // what the banner's notes field did.
        f.context().save();
        NowTrackingBanner banner(f.environment(), entry);
        QCOMPARE(banner.projectLine(), QStringLiteral("Site"));
        QCOMPARE(banner.badgeColor(), colorFromHex(QStringLiteral("#FF9A3C")));

        // Typing changes the record at once; Return stores it.
        QTest::keyClicks(banner.notesField(), QStringLiteral("Header"));
        QCOMPARE(entry->notes(), QStringLiteral("Header"));
        QVERIFY(f.context().hasChanges());
        // Return stores the typed notes, which clears the pending changes while the entry keeps
        // running.
        QTest::keyClick(banner.notesField(), Qt::Key_Return);
        QVERIFY(!f.context().hasChanges());

        // Typed and stopped: stored and ended.
        QTest::keyClicks(banner.notesField(), QStringLiteral(" layout"));
        // Stopping with unsaved typing must both store the notes and end the entry, so all three
        // checks below hold after the one click.
        banner.stopButton()->click();
        QCOMPARE(entry->notes(), QStringLiteral("Header layout"));
        // The entry ends at the fixture's current instant, because the clock never advances in the
        // test.
        QCOMPARE(entry->end(), std::optional<Instant>(f.now0));
        QVERIFY(!f.timer.running());
        QVERIFY(!f.context().hasChanges());
    }

    void bannerWithoutProject()
    {
        TimesheetFixture f;
        const TimeEntryPtr entry = f.running(f.at(2025, 6, 4, 12), nullptr);
        NowTrackingBanner banner(f.environment(), entry);
        QCOMPARE(banner.projectLine(), QStringLiteral("No project"));
        // Without a project, the line reads "No project" and the badge takes this fixed colour.
        QCOMPARE(banner.badgeColor(), colorFromHex(QStringLiteral("#7C6CFF")));
        // A project given later shows once the store says so.
        entry->setProject(f.project(QStringLiteral("Late")));
        // The banner learns of the new project only through the store's notification, so the check
        // retries until the line changes.
        QTRY_COMPARE(banner.projectLine(), QStringLiteral("Late"));
    }

    void dayTotal()
    {
        TimesheetFixture f;
        const ProjectPtr p = f.project(QStringLiteral("P"));
        // The night entry runs from 22:00 to 2:00, so two hours fall on each of the two days.
        const TimeEntryPtr night = f.finished(f.at(2025, 6, 3, 22), f.at(2025, 6, 4, 2), p);
        const TimeEntryPtr running = f.running(f.at(2025, 6, 4, 13, 15), p);
        const DateInterval yesterday{f.at(2025, 6, 3), f.at(2025, 6, 4)};
        const DateInterval today{f.at(2025, 6, 4), f.at(2025, 6, 5)};
        DayTotal total;
        // Yesterday holds only 22:00 to midnight of the night entry: 2:00.
        total.setEntries(yesterday, {night}, f.now0);
        QCOMPARE(total.text(), QStringLiteral("2:00"));
        total.setEntries(today, {running, night}, f.now0);
        // Today gets the night entry's midnight to 2:00, plus the running entry from 13:15 to now.
        // The expected 2:45 means that running part is 0:45.
        QCOMPARE(total.text(), QStringLiteral("2:45"));
        total.setEntries(today, {running, night}, f.now0 + 600);
        // Ten minutes later (600 seconds), the running part grows to 0:55, so the total reads
        // 2:55.
        QCOMPARE(total.text(), QStringLiteral("2:55"));
        total.setEntries({f.at(2025, 6, 5), f.at(2025, 6, 6)}, {night}, f.now0);
        // June 5 shares no time with the night entry, so the total is zero rather than empty.
        QCOMPARE(total.text(), QStringLiteral("0:00"));
    }

    void timeRange()
    {
        TimesheetFixture f;
        const TimeEntryPtr night = f.finished(f.at(2025, 6, 3, 22, 15), f.at(2025, 6, 4, 1, 40), nullptr);
        // Across midnight only clock times are shown, with a narrow no-break space before AM or
        // PM.
        QCOMPARE(timeRangeText(*night), QStringLiteral("10:15\u202FPM – 1:40\u202FAM"));
        const TimeEntryPtr running = f.running(f.at(2025, 6, 4, 9, 5), nullptr);
        // A running entry has no end, so the range ends with "now".
        QCOMPARE(timeRangeText(*running), QStringLiteral("9:05\u202FAM – now"));
    }

    // The legend's labels are laid out once and kept between paints: whatever series and width
    // come, the plot paints what a new plot given the same would.
    void chartLegendFollowsItsSeries()
    {
        TimesheetFixture f;
        const DateInterval week{f.at(2025, 6, 2), f.at(2025, 6, 9)};
        // Builds a series with one entry per name, each in its own new project, all starting 9:00
        // on June 2 and lasting the given hours. The US English locale keeps the labels the same
        // on any machine.
        const auto seriesOf = [&](const std::vector<QString>& names, double hours) {
            std::vector<TimeEntryPtr> entries;
            for (const QString& name : names)
                entries.push_back(f.finished(f.at(2025, 6, 2, 9), f.at(2025, 6, 2, 9) + hours * 3600, f.project(name)));
            return DailyChartSeries(entries, week, f.now0, f.calendar,
                                    QLocale(QLocale::English, QLocale::UnitedStates));
        };
        // Sizes the plot to the width and its height for that width, then renders it onto a
        // transparent image, so two images match only when every pixel does.
        const auto painted = [](DailyChartPlot& plot, int width) {
            plot.resize(width, plot.heightForWidth(width));
            QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            plot.render(&image, {}, {}, QWidget::DrawChildren);
            return image;
        };
        // The reference: a plot that has seen only this series.
        const auto fresh = [&](const DailyChartSeries& series, int width) {
            DailyChartPlot plot;
            plot.setSeries(series);
            return painted(plot, width);
        };
        DailyChartPlot plot;
        const DailyChartSeries first = seriesOf({QStringLiteral("Website"), QStringLiteral("Brand Guide")}, 2);
        plot.setSeries(first);
        // The reused plot must match a fresh one after each change below; a stale cached legend
        // would show as differing pixels.
        QCOMPARE(painted(plot, 500), fresh(first, 500));
        // Other bars, the same legend.
        const DailyChartSeries longer = seriesOf({QStringLiteral("Website"), QStringLiteral("Brand Guide")}, 3);
        plot.setSeries(longer);
        // Same names with longer bars, so the legend's cached layout may stay while the bars
        // change.
        QCOMPARE(painted(plot, 500), fresh(longer, 500));
        // Another legend; then too narrow for a label, which is cut.
        const DailyChartSeries other =
            seriesOf({QStringLiteral("Quarterly report with a rather long name"), QStringLiteral("API")}, 1);
        plot.setSeries(other);
        // New names must replace the cached legend labels.
        QCOMPARE(painted(plot, 500), fresh(other, 500));
        // At 120 wide the long label gets cut, and the cut must match a fresh plot's too.
        QCOMPARE(painted(plot, 120), fresh(other, 120));
    }
};

QTEST_MAIN(TimesheetPartsTest)
#include "tst_timesheetparts.moc"
