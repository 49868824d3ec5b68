#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <functional>

// An absolute point in time: seconds since the Unix epoch, with sub-second precision.
using Instant = double;

// A source of the current instant; services take one so tests can move time by hand.
using Clock = std::function<Instant()>;

inline QDateTime toDateTime(Instant instant, const QTimeZone& zone)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(instant * 1000.0)), zone);
}

inline Instant toInstant(const QDateTime& dateTime)
{
    return static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0;
}
