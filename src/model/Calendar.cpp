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

std::optional<Instant> Calendar::addingDays(Instant instant, qint64 days) const
{
    // Qt answers far-off days with an overflowed but valid date, so the day reached is checked.
    const QDateTime from = dateTime(instant);
    const QDateTime to = from.addDays(days);
    qint64 expectedDay = 0;
    if (!from.isValid() || !to.isValid() || __builtin_add_overflow(from.date().toJulianDay(), days, &expectedDay)
        || to.date().toJulianDay() != expectedDay)
        return std::nullopt;
    // The offset goes onto the exact instant so no fraction of a second is lost.
    const Instant result = instant + (toInstant(to) - toInstant(from));
    if (!(std::fabs(result) <= maximumInstantMagnitude))
        return std::nullopt;
    return result;
}
