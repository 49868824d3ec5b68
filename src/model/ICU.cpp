#include "model/ICU.h"

namespace ICU {

QByteArray localeID(const QLocale& locale)
{
    // Qt's "C" locale is the POSIX one; ICU would read "C" as its root locale.
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX");
    QString id = QLocale::languageToCode(locale.language());
    if (locale.script() != QLocale::AnyScript)
        id += QLatin1Char('_') + QLocale::scriptToCode(locale.script());
    if (locale.territory() != QLocale::AnyTerritory)
        id += QLatin1Char('_') + QLocale::territoryToCode(locale.territory());
    return id.toLatin1();
}

QString text(const std::function<int32_t(UChar* buffer, int32_t capacity, UErrorCode* status)>& write)
{
    QString result;
    return fill(result, 64, write) ? result : QString();
}

} // namespace ICU
