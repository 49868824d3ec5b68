#include "model/DateRangePreset.h"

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
