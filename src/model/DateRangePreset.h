#pragma once

#include "model/Calendar.h"
#include "model/TextBackedEnum.h"

// The named periods the range filters offer, stored by their title, which is also what the
// screens show.
enum class DateRangePreset { today, yesterday, thisWeek, lastWeek, thisMonth, lastMonth, thisYear, custom };

template <>
struct TextBackedEnum<DateRangePreset>
{
    static constexpr auto cases = std::to_array<TextCase<DateRangePreset>>({
        {DateRangePreset::today, u"Today"},
        {DateRangePreset::yesterday, u"Yesterday"},
        {DateRangePreset::thisWeek, u"This Week"},
        {DateRangePreset::lastWeek, u"Last Week"},
        {DateRangePreset::thisMonth, u"This Month"},
        {DateRangePreset::lastMonth, u"Last Month"},
        {DateRangePreset::thisYear, u"This Year"},
        {DateRangePreset::custom, u"Custom"},
    });
};

// The preset's half-open interval around `reference` in `calendar`; none for custom, and none when
// the calendar cannot reach the period.
std::optional<Calendar::Interval> presetInterval(DateRangePreset preset, Instant reference, const Calendar& calendar);
