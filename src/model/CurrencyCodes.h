#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The currencies a client can bill in: the common ISO 4217 codes ICU knows that are not
// deprecated and still in use in some country, in ascending text order; made once.
const QStringList& currencyCodes();
// The locale's name of a currency ("Euro" for EUR in English); the code itself when the locale
// has none.
QString currencyName(const QString& code, const QLocale& locale);
// A currency picker's row: the code, " — " and its name ("EUR — Euro").
QString currencyRowText(const QString& code, const QLocale& locale);
