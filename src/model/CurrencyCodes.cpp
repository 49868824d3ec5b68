#include "model/CurrencyCodes.h"

#include "model/ICU.h"

#include <QSet>
#include <algorithm>
#include <memory>
#include <unicode/ucurr.h>
#include <unicode/udata.h>
#include <unicode/uenum.h>
#include <unicode/ures.h>

namespace {

using Resource = std::unique_ptr<UResourceBundle, decltype(&ures_close)>;

Resource child(const UResourceBundle* parent, int32_t index)
{
    UErrorCode status = U_ZERO_ERROR;
    Resource resource(ures_getByIndex(parent, index, nullptr, &status), &ures_close);
    return U_SUCCESS(status) ? std::move(resource) : Resource(nullptr, &ures_close);
}

bool hasKey(const UResourceBundle* bundle, const char* key)
{
    UErrorCode status = U_ZERO_ERROR;
    const Resource value(ures_getByKey(bundle, key, nullptr, &status), &ures_close);
    return U_SUCCESS(status);
}

// The currencies that are legal tender somewhere with no end to their use, from ICU's region data:
// ICU still counts withdrawn ones (SLL, VEF, HRK) as common and not deprecated, but dates their
// end there. Only currencies that are no tender carry the "tender" key.
QSet<QString> currenciesInUse()
{
    QSet<QString> codes;
    UErrorCode status = U_ZERO_ERROR;
    const Resource supplemental(ures_openDirect(U_ICUDATA_NAME U_TREE_SEPARATOR_STRING "curr", "supplementalData",
                                                &status),
                                &ures_close);
    const Resource regions(ures_getByKey(supplemental.get(), "CurrencyMap", nullptr, &status), &ures_close);
    if (U_FAILURE(status))
        return codes;
    for (int32_t r = 0; r < ures_getSize(regions.get()); ++r) {
        const Resource region = child(regions.get(), r);
        for (int32_t c = 0; region && c < ures_getSize(region.get()); ++c) {
            const Resource currency = child(region.get(), c);
            if (!currency || hasKey(currency.get(), "to") || hasKey(currency.get(), "tender"))
                continue;
            int32_t length = 0;
            UErrorCode idStatus = U_ZERO_ERROR;
            const UChar* id = ures_getStringByKey(currency.get(), "id", &length, &idStatus);
            if (U_SUCCESS(idStatus))
                codes.insert(QString(reinterpret_cast<const QChar*>(id), length));
        }
    }
    return codes;
}

} // namespace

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
        const QSet<QString> inUse = currenciesInUse();
        while (const char* code = uenum_next(all, nullptr, &status)) {
            if (U_FAILURE(status))
                break;
            const QString text = QString::fromLatin1(code);
            // Without region data (a trimmed ICU) the common codes stand alone.
            if (inUse.isEmpty() || inUse.contains(text))
                list.append(text);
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
    const UChar* name = ucurr_getName(reinterpret_cast<const UChar*>(code.utf16()), ICU::localeID(locale).constData(),
                                      UCURR_LONG_NAME, &isChoiceFormat, &length, &status);
    if (U_FAILURE(status) || !name || length <= 0)
        return code;
    return QString(reinterpret_cast<const QChar*>(name), length);
}

QString currencyRowText(const QString& code, const QLocale& locale)
{
    return code + QStringLiteral(" \u2014 ") + currencyName(code, locale);
}
