/*
 * Calendars with fixed zone names, and wall-clock times turned into instants.
 */
#include "TestCalendars.h"

namespace TestCalendars {

Calendar berlin(Qt::DayOfWeek firstWeekday)
{
    return Calendar{QTimeZone("Europe/Berlin"), firstWeekday};
}

Calendar newYork(Qt::DayOfWeek firstWeekday)
{
    return Calendar{QTimeZone("America/New_York"), firstWeekday};
}

Instant at(const Calendar& calendar, int year, int month, int day, int hour, int minute, int second)
{
    // Read in the calendar's zone: Berlin 2025-06-04 14:00 is 12:00 UTC.
    return toInstant(QDateTime(QDate(year, month, day), QTime(hour, minute, second), calendar.timeZone));
}

} // namespace TestCalendars
