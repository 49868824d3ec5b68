#include "model/Calendar.h"

#include <QLocale>

Calendar Calendar::current()
{
    return Calendar{QTimeZone::systemTimeZone(), QLocale::system().firstDayOfWeek()};
}

Instant Calendar::startOfDay(const QDate& date) const
{
    return toInstant(date.startOfDay(timeZone));
}
