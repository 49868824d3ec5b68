/*
 * Converts Qt locales to ICU locale names and collects the output of ICU's buffer-writing calls
 * into a QString. text() starts with 64 units. On overflow it grows the buffer to the length ICU
 * reports and retries once. Any other failure, or a second overflow, gives a null text.
 */
#include "model/Icu.h"

namespace Icu {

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
    QString result(64, Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            write(reinterpret_cast<UChar*>(result.data()), static_cast<int32_t>(result.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && length > result.size()) {
            result.resize(length);
            continue;
        }
        if (U_FAILURE(status) || length < 0)
            return {};
        // The buffer is at least 64 units, so the unwritten tail beyond ICU's length is cut off.
        result.truncate(length);
        return result;
    }
    return {};
}

} // namespace Icu
