// The "Hours by day" chart as data: bars per day and label, labels, stacking, legend, axes, and
// when the chart is shown.

#include "TimesheetFixture.h"

#include "timesheet/DailyChartSeries.h"

#include <QtTest>

namespace {

// A comparable copy of a chart bar with its day turned into a calendar date, so whole lists of
// bars can be checked with one QCOMPARE.
struct BarText
{
    QDate day;
    QString project;
    QString colorHex;
    double hours;
    bool operator==(const BarText&) const = default;
};

// Keeps the bars' order and converts each bar's day index through the calendar.
QList<BarText> barTexts(const std::vector<DailyChartSeries::Bar>& bars, const Calendar& calendar)
{
    QList<BarText> texts;
    for (const auto& bar : bars)
        texts.append({calendar.date(bar.day), bar.project, bar.colorHex, bar.hours});
    return texts;
}

} // namespace

namespace QTest {
// Lets QCOMPARE print a mismatching BarText as "date project colour hours". QTest frees the
// returned string with delete[], hence qstrdup.
template <>
char* toString(const BarText& bar)
{
    return qstrdup(QStringLiteral("%1 %2 %3 %4")
                       .arg(bar.day.toString(Qt::ISODate), bar.project, bar.colorHex)
                       .arg(bar.hours)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class DailyChartSeriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barsByDayAndLabel()
    {
        TimesheetFixture f;
        const ProjectPtr site = f.project(QStringLiteral("Site"));
        site->setColorHex(QStringLiteral("#FF9A3C"));
        const ProjectPtr api = f.project(QStringLiteral("API"));
        api->setColorHex(QStringLiteral("#34C98E"));
        // Monday 2 June up to the next Monday, so day index 0 is 2 June.
        const DateInterval week{f.at(2025, 6, 2), f.at(2025, 6, 9)};
        // The running Site entry counts up to now0 (14:00 on 4 June): 12:30 to 14:00 is 1.5 h,
        // plus the finished 9 to 10, giving 2.5 h. The API entry from 22:00 to 02:00 is split at
        // midnight into 2 h on each day. The project-less one keeps only its 3 h after the week
        // begins.
        const std::vector<TimeEntryPtr> entries{
            f.running(f.at(2025, 6, 4, 12, 30), site),
            f.finished(f.at(2025, 6, 4, 9), f.at(2025, 6, 4, 10), site),
            f.finished(f.at(2025, 6, 2, 22), f.at(2025, 6, 3, 2), api),
            f.finished(f.at(2025, 6, 1, 20), f.at(2025, 6, 2, 3), nullptr),
        };
        const auto bars = DailyChartSeries::chartBars(entries, week, f.now0, f.calendar);
        // The unlabelled bar comes after all labelled ones even though its day is the first of the
        // week.
        const QList<BarText> expected{
            {QDate(2025, 6, 2), "API", "#34C98E", 2.0},
            {QDate(2025, 6, 3), "API", "#34C98E", 2.0},
            {QDate(2025, 6, 4), "Site", "#FF9A3C", 2.5},
            {QDate(2025, 6, 2), "—", "#999999", 3.0},
        };
        QCOMPARE(barTexts(bars, f.calendar), expected);
        // Bars get distinct ids even when they share a project and colour.
        QVERIFY(bars[0].id != bars[1].id);

        DailyChartSeries series(entries, week, f.now0, f.calendar, QLocale(QLocale::English, QLocale::UnitedStates));
        // Monday's bar stacks API below the unlabelled time.
        QCOMPARE(series.segments().size(), size_t(4));
        // Segments 0 and 3 are both Monday: API from 0 to 2 h, then the dash's 3 h on top, from 2
        // to 5.
        QCOMPARE(series.segments()[0].day, 0);
        QCOMPARE(series.segments()[0].bottom, 0.0);
        QCOMPARE(series.segments()[3].day, 0);
        QCOMPARE(series.segments()[3].bottom, 2.0);
        QCOMPARE(series.segments()[3].top, 5.0);
        // One legend item each for API, Site and the dash, with the dash last.
        QCOMPARE(series.legend().size(), size_t(3));
        QCOMPARE(series.legend().back().label, QStringLiteral("—"));
    }

    void labels()
    {
        TimesheetFixture f;
        const ProjectPtr alder = f.project(QStringLiteral("Design"), f.client(QStringLiteral("Alder")));
        const ProjectPtr birch = f.project(QStringLiteral("Design"), f.client(QStringLiteral("Birch")));
        const ProjectPtr ops1 = f.project(QStringLiteral("Ops"));
        ops1->setColorHex(QStringLiteral("#111111"));
        const ProjectPtr ops2 = f.project(QStringLiteral("Ops"));
        ops2->setColorHex(QStringLiteral("#222222"));
        const ProjectPtr zeta = f.project(QStringLiteral("Zeta"));
        const Instant nine = f.at(2025, 6, 2, 9);
        std::vector<TimeEntryPtr> entries;
        for (const ProjectPtr& p : {ops2, alder, birch, ops1, zeta, ProjectPtr()})
            entries.push_back(f.finished(nine, nine + 3600, p));

        // Counts how often each project name occurs among the entries' projects. A name seen more
        // than once gets its client appended after " — ", with an empty client giving "Ops — ".
        const QHash<QString, int> counts = DailyChartSeries::projectNameCounts(entries);
        QCOMPARE(DailyChartSeries::chartProjectLabel(alder.get(), counts), QStringLiteral("Design — Alder"));
        QCOMPARE(DailyChartSeries::chartProjectLabel(ops1.get(), counts), QStringLiteral("Ops — "));
        // Entries with no project are labelled with the bare dash.
        QCOMPARE(DailyChartSeries::chartProjectLabel(nullptr, counts), QStringLiteral("—"));
        // Counted over Alder's entry alone, "Design" is unique, so no client is added.
        QCOMPARE(DailyChartSeries::chartProjectLabel(alder.get(), DailyChartSeries::projectNameCounts({entries[1]})),
                 QStringLiteral("Design"));

        // A range of just 2 June, where all six entries lie. Projects with no colour set show
        // #4F7CFF here.
        DailyChartSeries series(entries, {f.at(2025, 6, 2), f.at(2025, 6, 3)}, f.now0, f.calendar, QLocale());
        QStringList legend;
        for (const auto& item : series.legend())
            legend << item.label + QLatin1Char(' ') + item.colorHex;
        // Plain text order puts the dash last; one "Ops — " entry in the colour of its first bar.
        QCOMPARE(legend, (QStringList{"Design — Alder #4F7CFF", "Design — Birch #4F7CFF", "Ops —  #222222",
                                      "Zeta #4F7CFF", "— #999999"}));
        // Equal labels keep the order of the entries.
        QCOMPARE(series.bars()[2].colorHex, QStringLiteral("#222222"));
        // Each bar keeps its own project's colour, while the legend and segments paint both "Ops —
        // " projects in the colour of the first one met.
        QCOMPARE(series.bars()[3].colorHex, QStringLiteral("#111111"));
        // The two projects of one label are painted in that one colour, as the legend shows.
        QStringList segments;
        // Segments, like the legend, use one colour per label, so ops1's segment turns #222222
        // too.
        for (const auto& segment : series.segments())
            segments << segment.project + QLatin1Char(' ') + segment.colorHex;
        QCOMPARE(segments, (QStringList{"Design — Alder #4F7CFF", "Design — Birch #4F7CFF", "Ops —  #222222",
                                        "Ops —  #222222", "Zeta #4F7CFF", "— #999999"}));
    }

    // 864,000 s is exactly ten days and still gets one weekday mark per day. One second more makes
    // an eleventh day, and marks then fall every third day, by day number.
    void axes_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("labels");
        const QStringList weekdays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
        QTest::newRow("864,000 s: every day by weekday") << QDate(2025, 6, 2) << 864000.0 << 10 << weekdays;
        QTest::newRow("864,001 s: every third day by number")
            << QDate(2025, 6, 2) << 864001.0 << 11 << QStringList{"2", "5", "8", "11"};
        // Eleven whole days give the same marks as 864,001 s.
        QTest::newRow("eleven days") << QDate(2025, 6, 2) << 11 * 86400.0 << 11 << QStringList{"2", "5", "8", "11"};
        // Ten calendar days holding the autumn clock change last 867,600 s.
        QTest::newRow("ten days with an hour more")
            << QDate(2025, 10, 20) << 867600.0 << 10 << QStringList{"20", "23", "26", "29"};
    }

    void axes()
    {
        QFETCH(QDate, first);
        QFETCH(double, seconds);
        QFETCH(int, days);
        QFETCH(QStringList, labels);
        TimesheetFixture f;
        const Instant start = f.at(first.year(), first.month(), first.day());
        const DateInterval range{start, start + seconds};
        const QDate second = first.addDays(1);
        // 8:00 to 15:30 on the range's second day gives one 7.5 h bar.
        const TimeEntryPtr entry =
            f.finished(f.at(second.year(), second.month(), second.day(), 8),
                       f.at(second.year(), second.month(), second.day(), 15, 30), f.project("P"));
        DailyChartSeries series({entry}, range, f.now0, f.calendar, QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(series.dayCount(), days);
        QStringList texts;
        for (const auto& mark : series.xMarks())
            texts << mark.label;
        QCOMPARE(texts, labels);
        // Whole hours up past the highest bar (7.5 h).
        QCOMPARE(series.yTicks(), (std::vector<double>{0, 2, 4, 6, 8}));
        // Tick values print as whole hours with an "h" suffix.
        QCOMPARE(DailyChartSeries::yLabel(series.yTicks()[1]), QStringLiteral("2h"));
    }

    void yTicksForShortTime()
    {
        TimesheetFixture f;
        // A 20-minute entry still gets a scale up to one whole hour.
        const TimeEntryPtr entry = f.finished(f.at(2025, 6, 3, 8), f.at(2025, 6, 3, 8, 20), f.project("P"));
        DailyChartSeries series({entry}, {f.at(2025, 6, 2), f.at(2025, 6, 9)}, f.now0, f.calendar, QLocale());
        QCOMPARE(series.yTicks(), (std::vector<double>{0, 1}));
    }

    void shows_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("withEntries");
        QTest::addColumn<bool>("shown");
        // The chart is offered for up to 32 calendar days: the row ending 3 July is 32 days and
        // shown, the one ending 4 July is 33 and not.
        QTest::newRow("32 days") << QDate(2025, 6, 1) << QDate(2025, 7, 3) << true << true;
        QTest::newRow("33 days") << QDate(2025, 6, 1) << QDate(2025, 7, 4) << true << false;
        // 1 October to 2 November holds the autumn clock change. That makes it 32 days plus an
        // hour, which still counts as 32 days.
        QTest::newRow("32 days with an hour more") << QDate(2025, 10, 1) << QDate(2025, 11, 2) << true << true;
        // With no entries the chart is never shown, however short the range.
        QTest::newRow("no entries") << QDate(2025, 6, 1) << QDate(2025, 6, 8) << false << false;
    }

    void shows()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, end);
        QFETCH(bool, withEntries);
        QFETCH(bool, shown);
        TimesheetFixture f;
        std::vector<TimeEntryPtr> entries;
        if (withEntries)
            entries.push_back(f.finished(f.at(2025, 6, 3, 8), f.at(2025, 6, 3, 9), nullptr));
        // Both bounds are local midnights in the calendar's time zone, so the day counts above
        // hold across the clock change.
        const DateInterval range{toInstant(first.startOfDay(f.calendar.timeZone)),
                                 toInstant(end.startOfDay(f.calendar.timeZone))};
        QCOMPARE(DailyChartSeries::shows(entries, range, f.calendar), shown);
    }
};

QTEST_GUILESS_MAIN(DailyChartSeriesTest)
#include "tst_dailychartseries.moc"
