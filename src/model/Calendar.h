#pragma once

#include "model/Instant.h"

#include <QDate>
#include <QTimeZone>

// The user's calendar as logic sees it: a Gregorian calendar in one time zone with a first
// weekday. It is passed in, never read from globals inside logic.
struct Calendar
{
    QTimeZone timeZone = QTimeZone::utc();
    Qt::DayOfWeek firstWeekday = Qt::Monday;

    // The user's current calendar (system zone, locale's first weekday).
    static Calendar current();

    QDateTime dateTime(Instant instant) const { return toDateTime(instant, timeZone); }
    QDate date(Instant instant) const { return dateTime(instant).date(); }
    // First instant of the given day in this calendar's zone (the first valid time after a gap).
    Instant startOfDay(const QDate& date) const;
    Instant startOfDay(Instant instant) const { return startOfDay(date(instant)); }
};
