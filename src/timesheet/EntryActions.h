#pragma once

#include "model/Calendar.h"
#include "model/ModelContext.h"

#include <vector>

// Gives the entries `project` and saves; entries on an invoice are left as they are. Returns how
// many were left for that reason.
int moveEntries(const std::vector<TimeEntryPtr>& entries, const ProjectPtr& project, ModelContext& context);

// Copies a finished entry onto today at its own time of day (the next time that exists when the
// clocks skip it, the first when they show it twice), moved earlier so that it ends by `now`,
// with its project and notes, unbilled; inserts and saves it. None for a running entry, one
// shorter than a second, or a day without that time.
TimeEntryPtr duplicateEntryToToday(const TimeEntry& entry, ModelContext& context, Instant now,
                                   const Calendar& calendar);
