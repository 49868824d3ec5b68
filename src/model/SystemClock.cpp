/*
 * Reads the process clock: a non-empty override set through setOverride wins; otherwise wall-clock
 * milliseconds since the epoch become seconds.
 */
#include "model/SystemClock.h"

namespace {
Clock& overrideClock()
{
    static Clock clock;
    return clock;
}
} // namespace

namespace SystemClock {

Instant now()
{
    if (const auto& c = overrideClock())
        return c();
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

Clock clock()
{
    return [] { return now(); };
}

void setOverride(Clock clock)
{
    overrideClock() = std::move(clock);
}

} // namespace SystemClock
