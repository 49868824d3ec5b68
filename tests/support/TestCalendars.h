#pragma once

#include "model/Calendar.h"

// Calendars pinned for tests, so nothing depends on the machine's zone or locale.
namespace TestCalendars {
Calendar berlin(Qt::DayOfWeek firstWeekday = Qt::Monday);
Calendar newYork(Qt::DayOfWeek firstWeekday = Qt::Sunday);
// An instant from a wall-clock time in the calendar's zone.
Instant at(const Calendar& calendar, int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
} // namespace TestCalendars
