#pragma once

#include "model/Instant.h"

#include <QString>
#include <QTimeZone>
#include <optional>

// Strict ISO-8601 internet date-times, whole seconds: "2025-03-14T09:05:00+01:00", or "Z" when the
// offset is zero. Written with ASCII digits whatever the locale. Only instants inside DateBounds
// are written and read, so whatever is written reads back in every zone.
namespace ISO8601 {
// `instant` (fraction of a second dropped, kept inside DateBounds) in `zone`; UTC gives "...Z".
QString format(Instant instant, const QTimeZone& zone = QTimeZone::utc());
// The same text for a known offset from UTC in seconds (ZoneOffsets::offsetAt gives it quickly).
// An offset with seconds (local mean time of old dates) is written to the minute, with the time
// read on that offset, so the text still names the instant exactly.
QString format(Instant instant, int offsetSeconds);
// Reads yyyy-MM-ddTHH:mm:ss followed by Z or +hh:mm / -hh:mm (optionally a fraction of a second
// after the seconds). Anything else, an impossible date or time, or an instant beyond
// DateBounds, gives none.
std::optional<Instant> parse(const QString& text);
// As parse, but a fraction of a second makes the text unreadable.
std::optional<Instant> parseWholeSeconds(const QString& text);
// As parseWholeSeconds, also for an instant beyond DateBounds (which builds before them wrote):
// any date and time of the years 1 to 9999 with its offset.
std::optional<Instant> parseWholeSecondsOfAnyYear(const QString& text);
} // namespace ISO8601
