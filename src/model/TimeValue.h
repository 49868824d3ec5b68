#pragma once

#include "model/DateInterval.h"
#include "model/Instant.h"

#include <QtGlobal>

class TimeEntry;

// What time is worth and how much of it falls in a period: the one set of rules every screen,
// sum and invoice uses.
namespace TimeValue {

// Every amount and every sum of amounts is clamped to plus or minus this.
inline constexpr qint64 maximumCents = 9'000'000'000'000'000;

qint64 clampCents(double cents);
qint64 clampCents(__int128 cents);

// Seconds / 3600 × rate, rounded to whole cents (halves away from zero) and clamped; a value that
// is not finite is worth nothing. Dividing before multiplying decides the last cent of some
// amounts.
qint64 valueOfTime(double seconds, qint64 rateCents);

// Adds two amounts without overflow, clamped like every amount.
qint64 addCents(qint64 a, qint64 b);

// The part of the entry inside the period: the earlier of its end (now while it runs) and the
// period's end, minus the later of its start and the period's start; never below 0.
double secondsInPeriod(const TimeEntry& entry, const DateInterval& period, Instant now);

} // namespace TimeValue
