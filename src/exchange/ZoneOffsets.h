#pragma once

#include "model/Instant.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

#include <map>

// The clock on the wall in one time zone, in both directions, with a fixed rule for the
// daylight-saving changes. Offsets are looked up once per span between two changes of the zone
// (asking the zone for every instant is slow), so one ZoneOffsets serves a whole file.
class ZoneOffsets
{
public:
    explicit ZoneOffsets(const QTimeZone& zone) : m_zone(zone) {}

    // Seconds the zone is ahead of UTC at `instant`.
    int offsetAt(Instant instant);
    // The instant at which the clocks show `date` and `time` to the second, by the rule of
    // Calendar::instant: a time skipped by a change takes the moment of the change, a time shown
    // twice the first.
    Instant instant(const QDate& date, const QTime& time);

private:
    struct Span
    {
        qint64 end; // exclusive, seconds since the epoch
        int offset;
    };

    int offsetAtSecond(qint64 second);

    QTimeZone m_zone;
    std::map<qint64, Span> m_spans; // by first second
};
