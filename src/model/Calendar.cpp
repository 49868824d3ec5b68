#include "model/Calendar.h"

#include <QLocale>
#include <limits>

Calendar Calendar::current()
{
    return Calendar{QTimeZone::systemTimeZone(), QLocale::system().firstDayOfWeek()};
}

QDateTime Calendar::dateTime(Instant instant) const
{
    if (!(std::fabs(instant) <= maximumInstantMagnitude))
        return {};
    return toDateTime(instant, timeZone);
}

Instant Calendar::startOfDay(const QDate& date) const
{
    const QDateTime start = date.startOfDay(timeZone);
    if (!start.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    const Instant instant = toInstant(start);
    return std::fabs(instant) <= maximumInstantMagnitude ? instant : std::numeric_limits<double>::quiet_NaN();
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
    const Instant start = startOfDay(first);
    const Instant end = startOfDay(next);
    if (std::isnan(start) || std::isnan(end))
        return std::nullopt;
    return Interval{start, end};
}
