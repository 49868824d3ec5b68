/*
 * Maps instants to the zone's UTC offset, and wall-clock times back to instants, caching each
 * offset for the span between two transitions in m_spans. offsetAt and instant both go through
 * offsetAtSecond. instant passes it to Calendar::utcOfWallTime as a millisecond offset lookup.
 */
#include "exchange/ZoneOffsets.h"

#include "model/Calendar.h"

#include <algorithm>
#include <cmath>
#include <limits>

int ZoneOffsets::offsetAt(Instant instant)
{
    // Pinned to what QDateTime can hold, so the conversion stays defined for any value.
    constexpr double limit = 1.0e14;
    // Non-finite input counts as second 0. Finite input is clamped to ±1e14 and floored, so 2.7
    // reads second 2 and -0.5 reads second -1.
    return offsetAtSecond(std::isfinite(instant) ? static_cast<qint64>(std::floor(std::clamp(instant, -limit, limit)))
                                                 : 0);
}

int ZoneOffsets::offsetAtSecond(qint64 second)
{
    // Spans are keyed by first second, so only the span just before upper_bound can contain
    // `second`.
    auto it = m_spans.upper_bound(second);
    if (it != m_spans.begin() && second < std::prev(it)->second.end)
        return std::prev(it)->second.offset;

    const QDateTime at = QDateTime::fromSecsSinceEpoch(second, QTimeZone::utc());
    const int offset = m_zone.offsetFromUtc(at);
    const QTimeZone::OffsetData previous = m_zone.previousTransition(at.addSecs(1));
    const QTimeZone::OffsetData next = m_zone.nextTransition(at);
    qint64 first = previous.atUtc.isValid() ? previous.atUtc.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    qint64 end = next.atUtc.isValid() ? next.atUtc.toSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    // Both bounds are widened if needed so the stored span always contains `second`.
    if (first > second)
        first = second;
    if (end <= second)
        end = second + 1;
    // A span that overlaps a known one would make lookups ambiguous: keep just this second.
    const auto after = m_spans.lower_bound(first);
    if ((after != m_spans.end() && after->first < end) ||
        (after != m_spans.begin() && std::prev(after)->second.end > first)) {
        first = second;
        end = second + 1;
    }
    if (!m_spans.count(first))
        m_spans.emplace(first, Span{end, offset});
    return offset;
}

Instant ZoneOffsets::instant(const QDate& date, const QTime& time)
{
    const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch() * 1000;
    const qint64 utc = Calendar::utcOfWallTime(wall, m_zone, [this](qint64 ms) {
        // Rounds toward negative infinity: -1500 ms gives -((1500 + 999) / 1000) = -2 s.
        return offsetAtSecond(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    });
    return static_cast<Instant>(utc / 1000);
}
