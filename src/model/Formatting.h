#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Texts for money, rates, percentages and durations, in both directions.

// Currency style of `locale` with the currency's own fraction digits.
QString formatMoney(qint64 cents, const QString& currencyCode, const QLocale& locale);
// Typed money to cents (at most 100000000000); none when unreadable.
std::optional<qint64> parseMoney(const QString& text);
// Typed percent to basis points (at most 10000); none when unreadable.
std::optional<qint64> parsePercent(const QString& text);
// Plain decimal text ("." as the point) to hundredths, halves away from zero; none above `maximum`.
std::optional<qint64> parseHundredths(const QString& text, qint64 maximum);
// 825 as "8.25", 2000 as "20".
QString formatHundredths(qint64 hundredths);
// Seconds as hours:minutes ("1:02"); negative counts as 0.
QString formatHours(double seconds);
// Seconds as hours:minutes:seconds ("1:02:05").
QString formatHoursMinutesSeconds(double seconds);
