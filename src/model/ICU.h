#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <functional>
#include <unicode/utypes.h>

// Small bridges between Qt and ICU's C interface.
namespace ICU {
// ICU's name for a Qt locale, keeping the script ("sr_Latn_RS") that QLocale::name() drops.
QByteArray localeID(const QLocale& locale);

// Puts into `buffer` the text an ICU call writes into a buffer of the given capacity (it returns
// the needed length), starting with room for `expected` units and growing once when ICU asks for
// more. The buffer keeps its capacity from call to call, so a loop reusing it allocates only
// for its longest text. A failure leaves it empty and gives false.
template <class Write>
bool fill(QString& buffer, qsizetype expected, Write&& write)
{
    buffer.resize(std::max(buffer.capacity(), expected));
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            write(reinterpret_cast<UChar*>(buffer.data()), static_cast<int32_t>(buffer.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && length > buffer.size()) {
            buffer.resize(length);
            continue;
        }
        if (U_FAILURE(status) || length < 0)
            break;
        buffer.resize(length);
        return true;
    }
    buffer.clear();
    return false;
}

// The text an ICU call writes, as fill() gets it; a failure gives a null text.
QString text(const std::function<int32_t(UChar* buffer, int32_t capacity, UErrorCode* status)>& write);
} // namespace ICU
