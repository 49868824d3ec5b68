#include "model/DateFormatter.h"

#include "model/Icu.h"

DateFormatter::DateFormatter(Style style, const QLocale& locale, const QTimeZone& zone)
{
    const QString zoneID = QString::fromUtf8(zone.id());
    const bool date = style == Style::mediumDate;
    UErrorCode status = U_ZERO_ERROR;
    m_format = udat_open(date ? UDAT_NONE : UDAT_SHORT, date ? UDAT_MEDIUM : UDAT_NONE,
                         Icu::localeID(locale).constData(), reinterpret_cast<const UChar*>(zoneID.utf16()),
                         static_cast<int32_t>(zoneID.size()), nullptr, 0, &status);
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
    return Icu::text([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
        return udat_format(m_format, instant * 1000.0, buffer, capacity, nullptr, status);
    });
}
