/*
 * Wraps one ICU date formatter, built from a fixed ICU date or time style or from the locale's
 * best pattern for a skeleton. The constructor picks the route by style. When ICU or the pattern
 * fails, it leaves the formatter null, so string() gives an empty text. The destructor closes
 * whatever was opened.
 */
#include "model/DateFormatter.h"

#include "model/ICU.h"

#include <unicode/udatpg.h>

namespace {

// The locale's own pattern for the fields of a skeleton ("MMMd" is "MMM d" in English, "d. MMM"
// in German).
QString bestPattern(const QByteArray& localeID, const QString& skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    UDateTimePatternGenerator* generator = udatpg_open(localeID.constData(), &status);
    // A failed generator yields an empty pattern, which makes the constructor leave m_format null.
    if (U_FAILURE(status)) {
        udatpg_close(generator);
        return {};
    }
    const QString pattern = ICU::text([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
        return udatpg_getBestPattern(generator, reinterpret_cast<const UChar*>(skeleton.utf16()),
                                     static_cast<int32_t>(skeleton.size()), buffer, capacity, error);
    });
    udatpg_close(generator);
    return pattern;
}

// mediumDate and shortTime use ICU's fixed styles, so they have no skeleton here.
QString skeleton(DateFormatter::Style style)
{
    switch (style) {
    case DateFormatter::Style::monthDay:
        return QStringLiteral("MMMd");
    case DateFormatter::Style::weekday:
        return QStringLiteral("EEEE");
    case DateFormatter::Style::shortWeekday:
        return QStringLiteral("EEE");
    case DateFormatter::Style::dayOfMonth:
        return QStringLiteral("d");
    case DateFormatter::Style::mediumDate:
    case DateFormatter::Style::shortTime:
        break;
    }
    return {};
}

} // namespace

DateFormatter::DateFormatter(Style style, const QLocale& locale, const QTimeZone& zone)
{
    const QByteArray localeID = ICU::localeID(locale);
    const QString zoneID = QString::fromUtf8(zone.id());
    const auto* zoneText = reinterpret_cast<const UChar*>(zoneID.utf16());
    const auto zoneLength = static_cast<int32_t>(zoneID.size());
    UErrorCode status = U_ZERO_ERROR;
    switch (style) {
    case Style::mediumDate:
        // No time style and the medium date style give a date alone; the shortTime case swaps them
        // for a time alone.
        m_format = udat_open(UDAT_NONE, UDAT_MEDIUM, localeID.constData(), zoneText, zoneLength, nullptr, 0, &status);
        break;
    case Style::shortTime:
        m_format = udat_open(UDAT_SHORT, UDAT_NONE, localeID.constData(), zoneText, zoneLength, nullptr, 0, &status);
        break;
    case Style::monthDay:
    case Style::weekday:
    case Style::shortWeekday:
    case Style::dayOfMonth: {
        const QString pattern = bestPattern(localeID, skeleton(style));
        // Returning here keeps m_format null.
        if (pattern.isEmpty())
            return;
        m_format =
            udat_open(UDAT_PATTERN, UDAT_PATTERN, localeID.constData(), zoneText, zoneLength,
                      reinterpret_cast<const UChar*>(pattern.utf16()), static_cast<int32_t>(pattern.size()), &status);
        break;
    }
    }
    // A formatter opened with a failing status is closed, so m_format is either usable or null.
    if (U_FAILURE(status) && m_format) {
        udat_close(m_format);
        m_format = nullptr;
    }
}

DateFormatter::~DateFormatter()
{
    if (m_format)
        udat_close(m_format);
}

QString DateFormatter::string(Instant instant) const
{
    if (!m_format)
        return {};
    return ICU::text([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
        // ICU counts milliseconds since the epoch, so 1.5 seconds becomes 1500.
        return udat_format(m_format, instant * 1000.0, buffer, capacity, nullptr, status);
    });
}
