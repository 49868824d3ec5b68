/*
 * Checks instants against the library's bounds, clamps them, and names the date picker's first and
 * last days.
 */
#include "model/DateBounds.h"

#include <algorithm>

namespace DateBounds {

bool contains(Instant instant)
{
    // Not a number fails both comparisons, so it is rejected.
    return instant >= earliest && instant <= latest;
}

Instant clamped(Instant instant)
{
    return std::isnan(instant) ? instant : std::clamp(instant, earliest, latest);
}

QDate firstDay()
{
    return QDate(1, 1, 3);
}

QDate lastDay()
{
    return QDate(9999, 12, 29);
}

} // namespace DateBounds
