#pragma once

#include "model/DateFormatter.h"
#include "model/RegionSettings.h"

#include <QLocale>
#include <QString>
#include <optional>

// Texts for money, rates, percentages, durations and dates, in both directions. Parsing never
// depends on the locale.

// Currency style of `locale` with exactly the currency's own fraction digits ("$120.00", "¥123";
// halves to even). No code gives the generic sign with two digits ("¤12.50"). A code the locale
// data cannot use gives "US 12.5" or "ABCD 12.5": the code as stored, space, plain amount.
// Callers pass the user's money format, RegionSettings::current().money.
QString formatMoney(qint64 cents, const QString& currencyCode, const QLocale& locale);
// Typed money to cents (at most 100000000000); none when unreadable. Keeps only Unicode numerics,
// "." and ","; the last separator is the decimal mark when one or two characters follow it.
std::optional<qint64> parseMoney(const QString& text);
// Typed percent to basis points (at most 10000); none when unreadable. Cleaned as parseMoney, but
// the last separator is always the decimal mark.
std::optional<qint64> parsePercent(const QString& text);
// Plain decimal text ("." as the point, an optional sign, any script's decimal digits) to
// hundredths, halves away from zero; whatever follows the number is ignored. None when the text
// does not start with a number, or the value is above `maximum` or beyond 64 bits.
std::optional<qint64> parseHundredths(const QString& text, qint64 maximum);
// 825 as "8.25", 2000 as "20", -5 as "-0.05".
QString formatHundredths(qint64 hundredths);
// Seconds as hours:minutes ("1:02"); negative counts as 0.
QString formatHours(double seconds);
// Seconds as hours:minutes:seconds ("1:02:05").
QString formatHoursMinutesSeconds(double seconds);
// Seconds as decimal hours with two decimals and a point ("1.50"), as C's "%.2f" writes them in
// any locale; a value that is not finite reads "0.00".
QString formatDecimalHours(double seconds);

// Dates without time ("Mar 14, 2025" in en_US) in the user's time format and zone; made once.
const DateFormatter& mediumDateFormatter();
// Times without date ("9:41 AM" in en_US) in the user's time format and zone; made once.
const DateFormatter& shortTimeFormatter();
// The abbreviated month and the day ("Mar 14" in en_US) in the user's time format and zone; made once.
const DateFormatter& monthDayFormatter();
// The full weekday name ("Friday" in en_US) in the user's time format and zone; made once.
const DateFormatter& weekdayFormatter();
