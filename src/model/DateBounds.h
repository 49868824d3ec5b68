#pragma once

#include "model/Instant.h"

#include <QDate>

// The instants the library holds. Each of them is written by the backup and CSV exports with a
// four-digit year in every time zone (zones are less than a day from UTC), so their readers
// take back whatever the program wrote: from 0001-01-02T00:00:00Z through 9999-12-30T23:59:59Z.
namespace DateBounds {

constexpr Instant earliest = -62135510400.0;
constexpr Instant latest = 253402214399.0;

// Finite and inside the bounds.
bool contains(Instant instant);
// The nearest instant inside the bounds; not a number stays not a number.
Instant clamped(Instant instant);

// The first and last calendar day a date picker offers: the start of each of them, and of the
// day after, lies inside the bounds in every zone.
QDate firstDay();
QDate lastDay();

} // namespace DateBounds
