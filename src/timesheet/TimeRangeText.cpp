/*
 * Formats both ends with the short time formatter; an entry with no end yet shows "now".
 */
#include "timesheet/TimeRangeText.h"

#include "model/Formatting.h"
#include "model/TimeEntry.h"

QString timeRangeText(const TimeEntry& entry)
{
    const DateFormatter& times = shortTimeFormatter();
    const QString end = entry.end() ? times.string(*entry.end()) : QStringLiteral("now");
    return times.string(entry.start()) + QStringLiteral(" – ") + end;
}
