/*
 * Opens one ICU collator for a locale at secondary strength with numeric ordering and compares Qt
 * strings through it; shared() builds one instance on first use from the region's collation
 * locale.
 */
#include "model/NameCollator.h"

#include "model/ICU.h"
#include "model/RegionSettings.h"

#include <QLocale>
#include <unicode/ucol.h>

NameCollator::NameCollator(const QLocale& locale)
{
    // The POSIX locale's collator puts every capital before every lower-case letter; the root
    // collator keeps the one order (case-insensitive, numbers by value) there too.
    const QByteArray id = locale.language() == QLocale::C ? QByteArray() : ICU::localeID(locale);
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open(id.constData(), &status);
    // A failing locale ID falls back to the root collator, opened with an empty ID.
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        m_collator = ucol_open("", &status);
    }
    if (m_collator) {
        status = U_ZERO_ERROR;
        // Secondary strength ignores case but keeps accent differences; numeric collation orders
        // digit runs by value.
        ucol_setStrength(m_collator, UCOL_SECONDARY);
        ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    }
}

NameCollator::~NameCollator()
{
    if (m_collator)
        ucol_close(m_collator);
}

const NameCollator& NameCollator::shared()
{
    static const NameCollator collator(RegionSettings::current().collation);
    return collator;
}

int NameCollator::compare(const QString& a, const QString& b) const
{
    // With no collator open, Qt's case-insensitive compare answers, without numeric order.
    if (!m_collator)
        return QString::compare(a, b, Qt::CaseInsensitive);
    const UCollationResult result =
        ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(a.utf16()), static_cast<int32_t>(a.size()),
                     reinterpret_cast<const UChar*>(b.utf16()), static_cast<int32_t>(b.size()));
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}
