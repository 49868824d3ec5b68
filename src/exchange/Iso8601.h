#pragma once

#include "model/Instant.h"

#include <QString>
#include <QTimeZone>
#include <optional>

// Strict ISO-8601 internet date-times, whole seconds: "2025-03-14T09:05:00+01:00", or "Z" when the
// offset is zero. Written with ASCII digits whatever the locale.
namespace Iso8601 {
// `instant` (fraction of a second dropped) in `zone`; UTC gives "...Z".
QString format(Instant instant, const QTimeZone& zone = QTimeZone::utc());
// The same text for a known offset from UTC in seconds (WallClock::offsetAt gives it quickly).
QString format(Instant instant, int offsetSeconds);
// Reads yyyy-MM-ddTHH:mm:ss followed by Z or +hh:mm / -hh:mm (optionally a fraction of a second
// after the seconds). Anything else, or an impossible date or time, gives none.
std::optional<Instant> parse(const QString& text);
// As parse, but a fraction of a second makes the text unreadable.
std::optional<Instant> parseWholeSeconds(const QString& text);
} // namespace Iso8601
