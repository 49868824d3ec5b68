#pragma once

#include "model/DateInterval.h"
#include "model/Instant.h"

#include <QDate>
#include <QTimeZone>
#include <functional>
#include <optional>

// The user's calendar as logic sees it: a Gregorian calendar in one time zone with a first
// weekday. It is passed in, never read from globals inside logic.
struct Calendar
{
    QTimeZone timeZone = QTimeZone::utc();
    Qt::DayOfWeek firstWeekday = Qt::Monday;

    // The units whose intervals the calendar gives.
    enum class Unit { day, week, month, year };

    using Interval = DateInterval;

    // Instants this calendar works with: about 275,000 years either side of 1970. Beyond them (or
    // not finite) there is no date, so no conversion can overflow.
    static constexpr double maximumInstantMagnitude = 8.64e12;

    // The user's current calendar (system zone, the time format's first weekday).
    static Calendar current();

    // Invalid beyond the calendar's instants.
    QDateTime dateTime(Instant instant) const;
    QDate date(Instant instant) const { return dateTime(instant).date(); }
    // First instant of the given day in this calendar's zone (the first valid time after a gap);
    // not a number for an invalid date or one beyond the calendar's instants.
    Instant startOfDay(const QDate& date) const;
    Instant startOfDay(Instant instant) const { return startOfDay(date(instant)); }
    // The instant a wall clock in this calendar's zone shows `time` on `date`: the first of the
    // two when the clocks go back, the first valid time after the gap when they go forward; not a
    // number for an invalid date or time, or one beyond the calendar's instants.
    Instant instant(const QDate& date, const QTime& time) const;
    // The UTC milliseconds at which a clock in `zone` shows `wall` (its reading counted as if it
    // were UTC), by the rule of instant(). `offsetAt` gives the zone's offset from UTC in seconds
    // at a UTC millisecond, so a caller converting many readings may keep what it looked up.
    static qint64 utcOfWallTime(qint64 wall, const QTimeZone& zone, const std::function<int(qint64)>& offsetAt);
    // The day, week (from the first weekday), month or year that contains the date; none beyond
    // the calendar's instants.
    std::optional<Interval> interval(Unit unit, const QDate& date) const;
    // The instant `days` calendar days after `instant` at the same clock time, so a day across a
    // daylight-saving change counts as one; none when the calendar cannot reach that day.
    std::optional<Instant> addingDays(Instant instant, qint64 days) const;
};
