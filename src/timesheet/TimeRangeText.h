#pragma once

#include <QString>

class TimeEntry;

// The entry's start and end times without dates ("9:00 AM – 10:30 AM"), or its start and
// " – now" while it runs.
QString timeRangeText(const TimeEntry& entry);
