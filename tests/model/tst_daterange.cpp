/*
 * Tests how date range presets turn a reference instant into a span in a given calendar, and how a
 * calendar turns a wall-clock date and time into an instant. Fixed Berlin and New York calendars,
 * built once with Monday or Sunday as first weekday, feed the table-driven slots. The helpers at
 * and days build the expected bounds as local midnights in the calendar's zone. Rows sit on
 * daylight-saving changes, leap years and year ends, so each row also checks an hour count.
 */
#include "TestCalendars.h"
#include "model/DateRangePreset.h"

#include <QtTest>

using Interval = std::optional<Calendar::Interval>;
// These declarations let QTest columns and QFETCH carry the types; Interval is optional so a
// preset with no span can be expected as empty.
Q_DECLARE_METATYPE(Calendar)
Q_DECLARE_METATYPE(DateRangePreset)
Q_DECLARE_METATYPE(Interval)

namespace {

const Calendar berlinMonday = TestCalendars::berlin(Qt::Monday);
const Calendar berlinSunday = TestCalendars::berlin(Qt::Sunday);
const Calendar newYork = TestCalendars::newYork(Qt::Sunday);

Instant at(const Calendar& c, int year, int month, int day, int hour = 0, int minute = 0)
{
    return TestCalendars::at(c, year, month, day, hour, minute);
}

// Midnight to midnight of two dates in the calendar's zone.
Interval days(const Calendar& c, QDate first, QDate next)
{
    // The span runs from midnight of first to midnight of next in the zone, so its length follows
    // any clock change between them.
    return Calendar::Interval{at(c, first.year(), first.month(), first.day()),
                              at(c, next.year(), next.month(), next.day())};
}

} // namespace

class DateRangeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titles()
    {
        const QStringList expected{"Today",      "Yesterday",  "This Week", "Last Week",
                                   "This Month", "Last Month", "This Year", "Custom"};
        QStringList titles;
        // Each raw value must read back to the same preset, and the collected titles must match
        // the expected list in order, which also pins the order allCases yields.
        for (DateRangePreset preset : allCases<DateRangePreset>()) {
            titles << rawValue(preset);
            QCOMPARE(fromRawValue<DateRangePreset>(titles.last()), std::optional(preset));
        }
        QCOMPARE(titles, expected);
        // Lookup is exact: a different case, a trailing space or an empty string gives no preset.
        QCOMPARE(fromRawValue<DateRangePreset>(QStringLiteral("this week")), std::nullopt);
        QCOMPARE(fromRawValue<DateRangePreset>(QStringLiteral("Today ")), std::nullopt);
        QCOMPARE(fromRawValue<DateRangePreset>(QString()), std::nullopt);
    }

    void presetInterval_data()
    {
        QTest::addColumn<DateRangePreset>("preset");
        QTest::addColumn<Calendar>("calendar");
        QTest::addColumn<Instant>("reference");
        QTest::addColumn<Interval>("interval");
        QTest::addColumn<double>("hours");
        using P = DateRangePreset;
        const Calendar& b = berlinMonday;
        // A normal day is 24 hours; Berlin's change days give 23 in spring and 25 in autumn.
        QTest::newRow("today") << P::today << b << at(b, 2025, 3, 14, 12) << days(b, {2025, 3, 14}, {2025, 3, 15})
                               << 24.0;
        QTest::newRow("today at midnight")
            << P::today << b << at(b, 2025, 3, 14) << days(b, {2025, 3, 14}, {2025, 3, 15}) << 24.0;
        QTest::newRow("today, spring change")
            << P::today << b << at(b, 2025, 3, 30, 12) << days(b, {2025, 3, 30}, {2025, 3, 31}) << 23.0;
        QTest::newRow("today, autumn change")
            << P::today << b << at(b, 2025, 10, 26, 23, 59) << days(b, {2025, 10, 26}, {2025, 10, 27}) << 25.0;
        QTest::newRow("yesterday over the spring change")
            << P::yesterday << b << at(b, 2025, 3, 31, 8) << days(b, {2025, 3, 30}, {2025, 3, 31}) << 23.0;
        QTest::newRow("yesterday over the autumn change")
            << P::yesterday << b << at(b, 2025, 10, 27, 0, 30) << days(b, {2025, 10, 26}, {2025, 10, 27}) << 25.0;
        QTest::newRow("yesterday on new year")
            << P::yesterday << b << at(b, 2025, 1, 1, 9) << days(b, {2024, 12, 31}, {2025, 1, 1}) << 24.0;
        // A Sunday ends a Monday-first week (10 to 17 March) but starts a Sunday-first one (16 to
        // 23 March).
        QTest::newRow("this week on a sunday, monday first")
            << P::thisWeek << b << at(b, 2025, 3, 16, 20) << days(b, {2025, 3, 10}, {2025, 3, 17}) << 168.0;
        // The reference is built with b; both Berlin calendars share a zone, so the instant is the
        // same in berlinSunday.
        QTest::newRow("this week on a sunday, sunday first")
            << P::thisWeek << berlinSunday << at(b, 2025, 3, 16, 20) << days(b, {2025, 3, 16}, {2025, 3, 23}) << 168.0;
        QTest::newRow("this week from its first instant")
            << P::thisWeek << b << at(b, 2025, 3, 10) << days(b, {2025, 3, 10}, {2025, 3, 17}) << 168.0;
        QTest::newRow("this week over the spring change")
            << P::thisWeek << b << at(b, 2025, 3, 27, 9) << days(b, {2025, 3, 24}, {2025, 3, 31}) << 167.0;
        // 27 October is a Monday, so the Sunday-first week starts on the autumn change day, the
        // 26th: 7 × 24 + 1 = 169 hours.
        QTest::newRow("this week over the autumn change, sunday first")
            << P::thisWeek << berlinSunday << at(b, 2025, 10, 27, 9) << days(b, {2025, 10, 26}, {2025, 11, 2}) << 169.0;
        QTest::newRow("this week across new year")
            << P::thisWeek << b << at(b, 2025, 1, 1, 12) << days(b, {2024, 12, 30}, {2025, 1, 6}) << 168.0;
        QTest::newRow("last week, sunday first")
            << P::lastWeek << berlinSunday << at(b, 2025, 3, 15, 12) << days(b, {2025, 3, 2}, {2025, 3, 9}) << 168.0;
        // One minute into Monday 31 March this week has just begun, so last week is 24 to 31
        // March, which holds the spring change: 168 − 1 = 167.
        QTest::newRow("last week, monday first, on a monday")
            << P::lastWeek << b << at(b, 2025, 3, 31, 0, 1) << days(b, {2025, 3, 24}, {2025, 3, 31}) << 167.0;
        // New York moved its clocks on Sunday 9 March, the first day of the week before the one
        // holding the 17th, so that week also has 167 hours.
        QTest::newRow("last week in new york, spring change") << P::lastWeek << newYork << at(newYork, 2025, 3, 17, 8)
                                                              << days(newYork, {2025, 3, 9}, {2025, 3, 16}) << 167.0;
        // Month hours: March 31 × 24 − 1 = 743, October 31 × 24 + 1 = 745, leap February 29 × 24 =
        // 696.
        QTest::newRow("this month on its last instant")
            << P::thisMonth << b << at(b, 2025, 3, 31, 23, 59) << days(b, {2025, 3, 1}, {2025, 4, 1}) << 743.0;
        QTest::newRow("this month, october")
            << P::thisMonth << b << at(b, 2025, 10, 1) << days(b, {2025, 10, 1}, {2025, 11, 1}) << 745.0;
        QTest::newRow("this month, leap february")
            << P::thisMonth << b << at(b, 2024, 2, 29, 12) << days(b, {2024, 2, 1}, {2024, 3, 1}) << 696.0;
        // On the 31st, last month is still the whole previous calendar month; February 2025 gives
        // 28 × 24 = 672.
        QTest::newRow("last month on march 31")
            << P::lastMonth << b << at(b, 2025, 3, 31, 12) << days(b, {2025, 2, 1}, {2025, 3, 1}) << 672.0;
        QTest::newRow("last month on march 31, leap year")
            << P::lastMonth << b << at(b, 2024, 3, 31, 12) << days(b, {2024, 2, 1}, {2024, 3, 1}) << 696.0;
        QTest::newRow("last month on may 31")
            << P::lastMonth << b << at(b, 2025, 5, 31, 12) << days(b, {2025, 4, 1}, {2025, 5, 1}) << 720.0;
        QTest::newRow("last month in january")
            << P::lastMonth << b << at(b, 2025, 1, 15) << days(b, {2024, 12, 1}, {2025, 1, 1}) << 744.0;
        // A full year holds both changes, which cancel: 366 × 24 = 8784 in 2024 and 365 × 24 =
        // 8760 in 2025.
        QTest::newRow("this year, leap") << P::thisYear << b << at(b, 2024, 7, 1) << days(b, {2024, 1, 1}, {2025, 1, 1})
                                         << 8784.0;
        QTest::newRow("this year on its last minute")
            << P::thisYear << b << at(b, 2025, 12, 31, 23, 59) << days(b, {2025, 1, 1}, {2026, 1, 1}) << 8760.0;
        // custom has no interval, so its hours column is never read.
        QTest::newRow("custom") << P::custom << b << at(b, 2025, 3, 14) << Interval() << 0.0;
    }
    void presetInterval()
    {
        QFETCH(DateRangePreset, preset);
        QFETCH(Calendar, calendar);
        QFETCH(Instant, reference);
        QFETCH(Interval, interval);
        QFETCH(double, hours);
        // The leading :: reaches the free function, which the slot's own name would hide inside
        // the class.
        const Interval result = ::presetInterval(preset, reference, calendar);
        QCOMPARE(result, interval);
        if (result) {
            // duration() is compared in seconds, so the hour count is scaled by 3600.
            QCOMPARE(result->duration(), hours * 3600);
            // Presets for a previous period must end no later than the reference; every other
            // preset must contain it.
            const bool previous = preset == DateRangePreset::yesterday || preset == DateRangePreset::lastWeek ||
                                  preset == DateRangePreset::lastMonth;
            QVERIFY(previous ? result->end <= reference : result->contains(reference));
        }
    }

    void presetIntervalBeyondTheCalendar()
    {
        // Huge, NaN and infinite references give no date, and every preset, custom included, must
        // then give no interval.
        for (const Instant reference :
             {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
            for (DateRangePreset preset : allCases<DateRangePreset>())
                QCOMPARE(::presetInterval(preset, reference, berlinMonday), Interval());
        }
    }

    void wallTimeOnADate_data()
    {
        QTest::addColumn<Calendar>("calendar");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("expected");
        const QTimeZone utc = QTimeZone::utc();
        // Berlin is one hour ahead of UTC in winter, so 09:00 local is 08:00 UTC.
        QTest::newRow("an ordinary day") << berlinMonday << QDate(2025, 3, 14) << QTime(9, 0)
                                         << QDateTime(QDate(2025, 3, 14), QTime(8, 0), utc);
        // New York in July is four hours behind UTC, so the result crosses into the next UTC date
        // with seconds and milliseconds kept.
        QTest::newRow("seconds and milliseconds") << newYork << QDate(2025, 7, 1) << QTime(23, 59, 58, 250)
                                                  << QDateTime(QDate(2025, 7, 2), QTime(3, 59, 58, 250), utc);
        // Clocks jump from 02:00 to 03:00: the first valid time after the gap.
        QTest::newRow("in the spring gap")
            << berlinMonday << QDate(2025, 3, 30) << QTime(2, 30) << QDateTime(QDate(2025, 3, 30), QTime(1, 0), utc);
        // 03:00 is the first valid time after the gap, so it gives the same 01:00 UTC as the 02:30
        // row.
        QTest::newRow("after the spring gap")
            << berlinMonday << QDate(2025, 3, 30) << QTime(3, 0) << QDateTime(QDate(2025, 3, 30), QTime(1, 0), utc);
        // Clocks go back from 03:00 to 02:00: the first of the two.
        QTest::newRow("in the autumn repeat")
            << berlinMonday << QDate(2025, 10, 26) << QTime(2, 30) << QDateTime(QDate(2025, 10, 26), QTime(0, 30), utc);
        // 03:00 occurs once, in winter time, one hour ahead of UTC.
        QTest::newRow("after the autumn repeat")
            << berlinMonday << QDate(2025, 10, 26) << QTime(3, 0) << QDateTime(QDate(2025, 10, 26), QTime(2, 0), utc);
        // 02:15 falls in the gap and resolves to 03:00 daylight time, four hours behind UTC.
        QTest::newRow("New York's gap") << newYork << QDate(2025, 3, 9) << QTime(2, 15)
                                        << QDateTime(QDate(2025, 3, 9), QTime(7, 0), utc);
    }

    void wallTimeOnADate()
    {
        QFETCH(Calendar, calendar);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, expected);
        // The expected QDateTime is in UTC and converted with toInstant, so rows state results
        // free of any zone.
        QCOMPARE(calendar.instant(date, time), toInstant(expected));
    }

    void wallTimeOutsideTheCalendar()
    {
        // An invalid date, an invalid time or the year 300000 must each give NaN rather than an
        // instant.
        QVERIFY(std::isnan(berlinMonday.instant(QDate(), QTime(9, 0))));
        QVERIFY(std::isnan(berlinMonday.instant(QDate(2025, 1, 1), QTime())));
        QVERIFY(std::isnan(berlinMonday.instant(QDate(300000, 1, 1), QTime(9, 0))));
    }
};

QTEST_GUILESS_MAIN(DateRangeTest)
#include "tst_daterange.moc"
