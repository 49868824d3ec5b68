#pragma once

#include "model/Instant.h"

#include <QMetaType>

// A span of time from `start` to `end`.
struct DateInterval
{
    Instant start = 0;
    Instant end = 0;

    bool operator==(const DateInterval&) const = default;
};

Q_DECLARE_METATYPE(DateInterval)
