#pragma once

#include "model/Instant.h"

// The process clock read by the few record helpers that take no instant of their own
// (a running entry's duration, the payment stamp). Tests may replace it.
namespace SystemClock {
Instant now();
Clock clock();
// Replaces the clock until reset with an empty function.
void setOverride(Clock clock);
} // namespace SystemClock
