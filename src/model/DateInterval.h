#pragma once

#include "model/Instant.h"

#include <QMetaType>

// A half-open stretch of time [start, end).
struct DateInterval
{
    Instant start = 0;
    Instant end = 0;

    double duration() const { return end - start; }
    bool contains(Instant instant) const { return start <= instant && instant < end; }

    bool operator==(const DateInterval&) const = default;
};

Q_DECLARE_METATYPE(DateInterval)
