#include "model/DateRangePreset.h"

#include <algorithm>

std::optional<Calendar::Interval> presetInterval(DateRangePreset preset, Instant reference, const Calendar& calendar)
{
    // Stepping back works on the date: only the unit that contains the moved instant matters, and
    // addMonths lands on the month's last day when the day does not exist (March 31 -> February 28).
    const QDate date = calendar.date(reference);
    switch (preset) {
    case DateRangePreset::today:
        return calendar.interval(Calendar::Unit::day, date);
    case DateRangePreset::yesterday:
        return calendar.interval(Calendar::Unit::day, date.addDays(-1));
    case DateRangePreset::thisWeek:
        return calendar.interval(Calendar::Unit::week, date);
    case DateRangePreset::lastWeek:
        return calendar.interval(Calendar::Unit::week, date.addDays(-7));
    case DateRangePreset::thisMonth:
        return calendar.interval(Calendar::Unit::month, date);
    case DateRangePreset::lastMonth:
        return calendar.interval(Calendar::Unit::month, date.addMonths(-1));
    case DateRangePreset::thisYear:
        return calendar.interval(Calendar::Unit::year, date);
    case DateRangePreset::custom:
        break;
    }
    return std::nullopt;
}

QList<DaySeconds> splitIntoDays(Instant start, Instant end, const Calendar& calendar)
{
    QList<DaySeconds> days;
    if (!(end > start))
        return days;
    QDate date = calendar.date(start);
    Instant day = calendar.startOfDay(date);
    while (day < end) {
        // The next day's own start, so a day that begins after a gap is keyed by its real start.
        date = date.addDays(1);
        const Instant next = calendar.startOfDay(date);
        // Not a number beyond the calendar's range; never walk backwards.
        if (!(next > day))
            break;
        const double seconds = std::min(next, end) - std::max(day, start);
        if (seconds > 0)
            days.append(DaySeconds{day, seconds});
        day = next;
    }
    return days;
}
