/*
 * Turns tracked time into whole-cent amounts and clips entries to periods, clamping every amount
 * to plus or minus maximumCents so that neither rounding nor adding can overflow.
 */
#include "model/TimeValue.h"

#include "model/TimeEntry.h"

#include <algorithm>
#include <cmath>

namespace TimeValue {

qint64 clampCents(double cents)
{
    return static_cast<qint64>(
        std::clamp(cents, -static_cast<double>(maximumCents), static_cast<double>(maximumCents)));
}

qint64 clampCents(__int128 cents)
{
    // The 128-bit sum of two qint64 values cannot overflow, so clamping it gives the saturated
    // result: maximumCents plus maximumCents yields maximumCents.
    return static_cast<qint64>(std::clamp<__int128>(cents, -maximumCents, maximumCents));
}

qint64 valueOfTime(double seconds, qint64 rateCents)
{
    const double cents = std::round(seconds / 3600.0 * static_cast<double>(rateCents));
    if (!std::isfinite(cents))
        return 0;
    return clampCents(cents);
}

qint64 addCents(qint64 a, qint64 b)
{
    return clampCents(static_cast<__int128>(a) + b);
}

double secondsInPeriod(const TimeEntry& entry, const DateInterval& period, Instant now)
{
    const Instant end = std::min(entry.end().value_or(now), period.end);
    const Instant start = std::max(entry.start(), period.start);
    const double seconds = end - start;
    return seconds > 0 ? seconds : 0;
}

} // namespace TimeValue
