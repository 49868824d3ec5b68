#pragma once

#include "model/DateInterval.h"
#include "model/TimeEntry.h"

#include <QString>
#include <optional>
#include <vector>

// The figures of the timesheet's statistics row for the shown entries and range: time inside
// the range, its value at each entry's rate (rounded entry by entry) and what of it is finished
// and not yet on an invoice.
struct TimesheetStats
{
    double trackedSeconds = 0;
    int entryCount = 0;
    qint64 billableCents = 0;
    double unbilledSeconds = 0;
    qint64 unbilledCents = 0;
    // The one currency of the entries' clients (the default when none has a client); none when mixed.
    std::optional<QString> currency;

    static TimesheetStats compute(const std::vector<TimeEntryPtr>& entries, const DateInterval& range, Instant now);

    // The part of the entry inside the range (a running entry counts to now), at least 0.
    static double clippedSeconds(const TimeEntry& entry, const DateInterval& range, Instant now);
    static std::optional<QString> statsCurrencyCode(const std::vector<TimeEntryPtr>& entries);
};
