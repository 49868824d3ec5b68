#include "model/CurrencyCodes.h"

#include "model/Icu.h"

#include <algorithm>
#include <unicode/ucurr.h>
#include <unicode/uenum.h>

const QStringList& currencyCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        UErrorCode status = U_ZERO_ERROR;
        UEnumeration* all = ucurr_openISOCurrencies(UCURR_COMMON | UCURR_NON_DEPRECATED, &status);
        if (U_FAILURE(status)) {
            uenum_close(all);
            return list;
        }
        while (const char* code = uenum_next(all, nullptr, &status)) {
            if (U_FAILURE(status))
                break;
            list.append(QString::fromLatin1(code));
        }
        uenum_close(all);
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        return list;
    }();
    return codes;
}

QString currencyName(const QString& code, const QLocale& locale)
{
    // ICU reads exactly three letters and answers with the code itself when it has no name.
    if (code.size() != 3)
        return code;
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar* name =
        ucurr_getName(reinterpret_cast<const UChar*>(code.utf16()), Icu::localeID(locale).constData(),
                      UCURR_LONG_NAME, &isChoiceFormat, &length, &status);
    if (U_FAILURE(status) || !name || length <= 0)
        return code;
    return QString(reinterpret_cast<const QChar*>(name), length);
}

QString currencyRowText(const QString& code, const QLocale& locale)
{
    return code + QStringLiteral(" \u2014 ") + currencyName(code, locale);
}
