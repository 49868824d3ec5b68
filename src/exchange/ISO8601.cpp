/*
 * Writes and reads ISO 8601 date-times in one fixed form: yyyy-MM-ddTHH:mm:ss, an optional
 * fraction when parsing, then Z or a ±hh:mm offset. Formatting builds the text by hand from a
 * Julian day, in whole seconds and whole-minute offsets. Every parser runs parseOfAnyYear; parse
 * and parseWholeSeconds add the DateBounds check, and the whole-second variants refuse any
 * fraction.
 */
#include "exchange/ISO8601.h"

#include "model/DateBounds.h"

#include <cmath>

namespace {

// Reads `count` ASCII digits at `pos`.
bool digits(const QString& text, qsizetype pos, int count, int& value)
{
    // Length is checked before any character is read, so a short text fails instead of reading
    // past its end.
    if (pos + count > text.size())
        return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(pos + i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

bool at(const QString& text, qsizetype pos, char16_t c)
{
    return pos < text.size() && text.at(pos).unicode() == c;
}

} // namespace

namespace ISO8601 {

QString format(Instant instant, const QTimeZone& zone)
{
    int offset = 0;
    // UTC and non-finite instants keep offset 0; otherwise the offset is taken at the same
    // floored, clamped second that format(int) writes.
    if (zone != QTimeZone::utc() && std::isfinite(instant)) {
        const double second = std::floor(DateBounds::clamped(instant));
        offset = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(second), zone).offsetFromUtc();
    }
    return format(instant, offset);
}

// parse without DateBounds.
static std::optional<Instant> parseOfAnyYear(const QString& text)
{
    int year, month, day, hour, minute, second;
    // Every field has its exact width, so a five-digit year or a one-digit month fails here.
    if (!digits(text, 0, 4, year) || !at(text, 4, u'-') || !digits(text, 5, 2, month) || !at(text, 7, u'-') ||
        !digits(text, 8, 2, day) || !at(text, 10, u'T') || !digits(text, 11, 2, hour) || !at(text, 13, u':') ||
        !digits(text, 14, 2, minute) || !at(text, 16, u':') || !digits(text, 17, 2, second))
        return std::nullopt;
    qsizetype pos = 19;
    double fraction = 0;
    if (at(text, pos, u'.')) {
        ++pos;
        double scale = 0.1;
        const qsizetype first = pos;
        while (pos < text.size() && text.at(pos).unicode() >= u'0' && text.at(pos).unicode() <= u'9') {
            fraction += (text.at(pos).unicode() - u'0') * scale;
            scale /= 10;
            ++pos;
        }
        // A dot with no digit after it is rejected; the fraction itself may have any number of
        // digits.
        if (pos == first)
            return std::nullopt;
    }
    int offsetSeconds = 0;
    if (at(text, pos, u'Z')) {
        ++pos;
    } else if (at(text, pos, u'+') || at(text, pos, u'-')) {
        const bool negative = at(text, pos, u'-');
        int oh, om;
        if (!digits(text, pos + 1, 2, oh) || !at(text, pos + 3, u':') || !digits(text, pos + 4, 2, om) || oh > 23 ||
            om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (negative ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QDateTime utc(date, QTime(hour, minute, second), QTimeZone::utc());
    // The offset is subtracted: 10:00:00+02:00 gives offsetSeconds 7200, so the result is the UTC
    // second of 08:00:00.
    return static_cast<double>(utc.toSecsSinceEpoch() - offsetSeconds) + fraction;
}

static std::optional<Instant> insideBounds(std::optional<Instant> instant)
{
    return instant && DateBounds::contains(*instant) ? instant : std::nullopt;
}

std::optional<Instant> parse(const QString& text)
{
    return insideBounds(parseOfAnyYear(text));
}

QString format(Instant instant, int offsetSeconds)
{
    const double second = std::isnan(instant) ? 0.0 : std::floor(DateBounds::clamped(instant));
    // Integer division truncates toward zero, dropping leftover seconds: -5430 becomes -5400, a
    // -01:30 offset.
    offsetSeconds = offsetSeconds / 60 * 60;
    const qint64 local = static_cast<qint64>(second) + offsetSeconds;
    // Floor division keeps secondOfDay in 0..86399 before the epoch: local -1 gives days -1 and
    // secondOfDay 86399, so 23:59:59 of the day before.
    const qint64 days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const qint64 secondOfDay = local - days * 86400;
    const QDate d = QDate::fromJulianDay(days + 2440588); // the Julian day of 1970-01-01
    char text[48];
    char* p = text;
    auto put = [&p](qint64 value, int width) {
        // The sign goes before the zero padding, and width counts digits only.
        if (value < 0) {
            *p++ = '-';
            value = -value;
        }
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0);
        for (int i = n; i < width; ++i)
            *p++ = '0';
        while (n > 0)
            *p++ = digits[--n];
    };
    put(d.year(), 4);
    *p++ = '-';
    put(d.month(), 2);
    *p++ = '-';
    put(d.day(), 2);
    *p++ = 'T';
    put(secondOfDay / 3600, 2);
    *p++ = ':';
    put(secondOfDay / 60 % 60, 2);
    *p++ = ':';
    put(secondOfDay % 60, 2);
    // Offsets under a minute were cut to 0 above and also print as Z.
    if (offsetSeconds == 0) {
        *p++ = 'Z';
    } else {
        const int magnitude = std::abs(offsetSeconds) / 60;
        *p++ = offsetSeconds < 0 ? '-' : '+';
        put(magnitude / 60, 2);
        *p++ = ':';
        put(magnitude % 60, 2);
    }
    return QString::fromLatin1(text, p - text);
}

std::optional<Instant> parseWholeSeconds(const QString& text)
{
    return insideBounds(parseWholeSecondsOfAnyYear(text));
}

std::optional<Instant> parseWholeSecondsOfAnyYear(const QString& text)
{
    // Position 19 is just after the seconds, where a fraction would start.
    if (at(text, 19, u'.'))
        return std::nullopt;
    return parseOfAnyYear(text);
}

} // namespace ISO8601
