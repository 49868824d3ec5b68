#pragma once

#include "model/Instant.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

// Wall-clock times of a zone as instants, with a fixed rule for the daylight-saving changes.
namespace WallClock {
// The instant at which clocks in `zone` show `date` and `time`. A time skipped by a change takes
// the next time that exists (the moment of the change); a time shown twice takes the first.
Instant instant(const QDate& date, const QTime& time, const QTimeZone& zone);
} // namespace WallClock
