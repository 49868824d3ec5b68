#include "exchange/WallClock.h"

namespace {

int offsetAt(const QTimeZone& zone, qint64 utcSeconds)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc()));
}

} // namespace

namespace WallClock {

Instant instant(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    // The wall-clock reading counted as if it were UTC; the offsets a day either side bracket
    // any change near it (zones change at most once within two days).
    const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
    const int before = offsetAt(zone, wall - 86400);
    const int after = offsetAt(zone, wall + 86400);
    const qint64 early = wall - before;
    const qint64 late = wall - after;
    const bool earlyShows = offsetAt(zone, early) == before;
    const bool lateShows = offsetAt(zone, late) == after;
    if (earlyShows && lateShows)
        return static_cast<Instant>(std::min(early, late));
    if (earlyShows)
        return static_cast<Instant>(early);
    if (lateShows)
        return static_cast<Instant>(late);
    // Skipped: the change itself is the next time that exists.
    const QTimeZone::OffsetData change =
        zone.previousTransition(QDateTime::fromSecsSinceEpoch(early + 1, QTimeZone::utc()));
    if (change.atUtc.isValid())
        return static_cast<Instant>(change.atUtc.toSecsSinceEpoch());
    return static_cast<Instant>(early);
}

} // namespace WallClock
