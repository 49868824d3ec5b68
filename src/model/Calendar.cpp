/*
 * Converts between Instant values, seconds since the epoch held as doubles, and Qt dates and times
 * in the calendar's zone. Anything beyond maximumInstantMagnitude is refused as NaN, an invalid
 * QDateTime or no value. instant() builds on utcOfWallTime and interval() on startOfDay, while
 * addingDays steps through dateTime so days count as local calendar days.
 */
#include "model/Calendar.h"

#include "model/RegionSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

Calendar Calendar::current()
{
    return Calendar{QTimeZone::systemTimeZone(), RegionSettings::current().time.firstDayOfWeek()};
}

QDateTime Calendar::dateTime(Instant instant) const
{
    // The check is written as a negated <=, so a NaN instant, for which every comparison is false,
    // is refused too.
    if (!(std::fabs(instant) <= maximumInstantMagnitude))
        return {};
    return toDateTime(instant, timeZone);
}

Instant Calendar::startOfDay(const QDate& date) const
{
    const QDateTime start = date.startOfDay(timeZone);
    // A date the zone cannot place gives NaN; callers test for it with std::isnan.
    if (!start.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    const Instant instant = toInstant(start);
    return std::fabs(instant) <= maximumInstantMagnitude ? instant : std::numeric_limits<double>::quiet_NaN();
}

Instant Calendar::instant(const QDate& date, const QTime& time) const
{
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    if (!date.isValid() || !time.isValid())
        return none;
    // The wall reading is taken as if it were UTC, which is the form utcOfWallTime expects.
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const qint64 utc = utcOfWallTime(wall, timeZone, [this](qint64 ms) {
        return timeZone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    });
    const Instant value = double(utc) / 1000.0;
    return std::fabs(value) <= maximumInstantMagnitude ? value : none;
}

qint64 Calendar::utcOfWallTime(qint64 wall, const QTimeZone& zone, const std::function<int(qint64)>& offsetAt)
{
    // Each offset in force a day either side is tried against the reading (zones change at most
    // once within two days).
    constexpr qint64 dayMs = 86'400'000;
    const auto offsetMs = [&offsetAt](qint64 ms) { return qint64(offsetAt(ms)) * 1000; };
    const qint64 before = offsetMs(wall - dayMs);
    const qint64 after = offsetMs(wall + dayMs);
    // Example: a zone going from +1h to +2h with a wall reading of 02:30 inside the gap. Then
    // earlier is 00:30 UTC, where the offset is still +1h, and later is 01:30 UTC, where it is
    // already +2h. Neither candidate matches, so the code falls through to the transition at 01:00
    // UTC, which shows 03:00.
    const qint64 earlier = wall - std::max(before, after);
    const qint64 later = wall - std::min(before, after);
    // The larger offset is tried first: when the clocks go back both candidates match, and the
    // earlier UTC time is the first of the two readings.
    if (offsetMs(earlier) == wall - earlier)
        return earlier;
    if (offsetMs(later) == wall - later)
        return later;
    // In the gap: the clocks jump at the transition, which is the first valid time after it.
    const QTimeZone::OffsetData jump = zone.nextTransition(QDateTime::fromMSecsSinceEpoch(earlier, Qt::UTC));
    // If no next transition is found, the smaller offset's candidate is used.
    return jump.atUtc.isValid() ? jump.atUtc.toMSecsSinceEpoch() : later;
}

std::optional<Calendar::Interval> Calendar::interval(Unit unit, const QDate& date) const
{
    if (!date.isValid())
        return std::nullopt;
    QDate first = date;
    QDate next;
    switch (unit) {
    case Unit::day:
        next = first.addDays(1);
        break;
    case Unit::week:
        // Steps back to the first weekday. With Monday first, a Thursday (4) goes back 3 days. The
        // +7 keeps the remainder from going negative: with Sunday first (7), a Thursday goes back
        // (4-7+7)%7 = 4 days.
        first = date.addDays(-((date.dayOfWeek() - firstWeekday + 7) % 7));
        next = first.addDays(7);
        break;
    case Unit::month:
        first = QDate(date.year(), date.month(), 1);
        next = first.addMonths(1);
        break;
    case Unit::year:
        first = QDate(date.year(), 1, 1);
        next = first.addYears(1);
        break;
    }
    // The interval runs from the first day's start to the start of the next unit, so its length
    // follows month lengths and daylight-saving changes.
    const Instant start = startOfDay(first);
    const Instant end = startOfDay(next);
    if (std::isnan(start) || std::isnan(end))
        return std::nullopt;
    return Interval{start, end};
}

std::optional<Instant> Calendar::addingDays(Instant instant, qint64 days) const
{
    // Qt answers far-off days with an overflowed but valid date, so the day reached is checked.
    const QDateTime from = dateTime(instant);
    const QDateTime to = from.addDays(days);
    qint64 expectedDay = 0;
    // The Julian-day sum is itself checked for overflow, and a day that differs from it means Qt
    // wrapped.
    if (!from.isValid() || !to.isValid() || __builtin_add_overflow(from.date().toJulianDay(), days, &expectedDay) ||
        to.date().toJulianDay() != expectedDay)
        return std::nullopt;
    // The offset goes onto the exact instant so no fraction of a second is lost.
    const Instant result = instant + (toInstant(to) - toInstant(from));
    if (!(std::fabs(result) <= maximumInstantMagnitude))
        return std::nullopt;
    return result;
}
