#pragma once

#include "model/Calendar.h"

#include <QList>
#include <QString>
#include <optional>

// The named periods the range filters offer, stored by their title.
enum class DateRangePreset { today, yesterday, thisWeek, lastWeek, thisMonth, lastMonth, thisYear, custom };

namespace DateRangePresetText {
// Every case, in the order the screens list them.
QList<DateRangePreset> allCases();
// "Today", "Yesterday", "This Week", ...: the display text and the stored form.
QString title(DateRangePreset preset);
// The preset with exactly this title ("this week" is none).
std::optional<DateRangePreset> fromTitle(const QString& title);
} // namespace DateRangePresetText

// The preset's half-open interval around `reference` in `calendar`; none for custom, and none when
// the calendar cannot reach the period.
std::optional<Calendar::Interval> presetInterval(DateRangePreset preset, Instant reference, const Calendar& calendar);

// How many seconds of a stretch fall into one calendar day.
struct DaySeconds
{
    Instant day = 0; // the day's first instant
    double seconds = 0;
    bool operator==(const DaySeconds&) const = default;
};

// The half-open stretch [start, end) cut at the calendar's midnights, in day order; days without
// any of it are left out, and an empty or reversed stretch gives nothing.
QList<DaySeconds> splitIntoDays(Instant start, Instant end, const Calendar& calendar);
