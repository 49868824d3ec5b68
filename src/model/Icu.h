#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <functional>
#include <unicode/utypes.h>

// Small bridges between Qt and ICU's C interface.
namespace Icu {
// ICU's name for a Qt locale, keeping the script ("sr_Latn_RS") that QLocale::name() drops.
QByteArray localeID(const QLocale& locale);
// The text an ICU call writes into a buffer of the given capacity (it returns the needed length);
// the buffer grows once when too small. A failure gives a null text.
QString text(const std::function<int32_t(UChar* buffer, int32_t capacity, UErrorCode* status)>& write);
} // namespace Icu
