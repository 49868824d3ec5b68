#include "model/Formatting.h"

#include "model/Calendar.h"
#include "model/ICU.h"
#include "model/RegionSettings.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <unicode/unum.h>

namespace {

constexpr qint64 maximumMoneyCents = 100'000'000'000;
constexpr qint64 maximumPercentBasisPoints = 10'000;

// Whole seconds towards zero, never below 0, never beyond what the arithmetic holds.
qint64 wholeSeconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    constexpr double limit = 9.0e15;
    return static_cast<qint64>(std::trunc(std::min(seconds, limit)));
}

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

quint64 magnitude(qint64 value)
{
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

// Cents as an exact decimal amount in plain notation, "-123.45"; built from integers so every
// 64-bit amount stays exact.
QByteArray decimalAmount(qint64 cents)
{
    const quint64 m = magnitude(cents);
    QByteArray text = QByteArray::number(m / 100) + '.' + QByteArray::number(m % 100).rightJustified(2, '0');
    if (cents < 0)
        text.prepend('-');
    return text;
}

// "USD 12.5": the text when the currency cannot be formatted.
QString fallbackMoney(qint64 cents, const QString& currencyCode)
{
    QByteArray amount = decimalAmount(cents);
    while (amount.endsWith('0'))
        amount.chop(1);
    if (amount.endsWith('.'))
        amount.chop(1);
    return currencyCode + QLatin1Char(' ') + QString::fromLatin1(amount);
}

// The value of a decimal digit of any script; -1 for anything else (including "½" and "²").
int decimalDigit(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
}

bool isSeparator(char32_t c)
{
    return c == U'.' || c == U',';
}

// Typed text reduced to its numerals (any script), "." and ","; signs, symbols, spaces and letters
// go, so surrounding spaces and tabs need no trimming of their own.
QList<char32_t> numeralsAndSeparators(const QString& text)
{
    QList<char32_t> kept;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isNumber(c) || isSeparator(c))
            kept.append(c);
    }
    return kept;
}

// Head (every separator removed), then the decimal point when `decimalMark` says the last
// separator is one, then the tail after the last separator.
QString joinAtLastSeparator(const QList<char32_t>& text, bool (*decimalMark)(qsizetype tailLength))
{
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSeparator(text[i]))
            last = i;
    }
    if (last < 0)
        return QString::fromUcs4(text.constData(), text.size());
    QList<char32_t> joined;
    for (qsizetype i = 0; i < last; ++i) {
        if (!isSeparator(text[i]))
            joined.append(text[i]);
    }
    if (decimalMark(text.size() - last - 1))
        joined.append(U'.');
    joined.append(text.mid(last + 1));
    return QString::fromUcs4(joined.constData(), joined.size());
}

struct CloseFormat
{
    void operator()(UNumberFormat* format) const { unum_close(format); }
};

// The currency formatter of a locale and a code, with all of the currency's fraction digits;
// none when ICU has none. Opening one costs far more than formatting with it, so each thread
// keeps the few it has made (a formatter must not be shared between threads).
UNumberFormat* moneyFormat(const QByteArray& localeID, const QString& currencyCode)
{
    thread_local std::map<std::pair<QByteArray, QString>, std::unique_ptr<UNumberFormat, CloseFormat>> formats;
    const auto key = std::pair(localeID, currencyCode);
    if (const auto found = formats.find(key); found != formats.end())
        return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormat, CloseFormat> format(
        unum_open(UNUM_CURRENCY, nullptr, 0, localeID.constData(), nullptr, &status));
    if (U_FAILURE(status) || !format)
        return nullptr;
    // An empty code means no currency ("XXX": two digits); its sign is the generic "¤" in every
    // locale, which some would otherwise spell "XXX".
    const bool noCurrency = currencyCode.isEmpty();
    const QString code = noCurrency ? QStringLiteral("XXX") : currencyCode;
    status = U_ZERO_ERROR;
    unum_setTextAttribute(format.get(), UNUM_CURRENCY_CODE, reinterpret_cast<const UChar*>(code.utf16()),
                          static_cast<int32_t>(code.size()), &status);
    if (noCurrency && U_SUCCESS(status))
        unum_setSymbol(format.get(), UNUM_CURRENCY_SYMBOL, u"\u00A4", 1, &status);
    if (U_FAILURE(status))
        return nullptr;
    unum_setAttribute(format.get(), UNUM_MIN_FRACTION_DIGITS,
                      unum_getAttribute(format.get(), UNUM_MAX_FRACTION_DIGITS));
    // Codes typed by the user could otherwise pile up without end.
    if (formats.size() >= 64)
        formats.clear();
    return formats.emplace(key, std::move(format)).first->second.get();
}

} // namespace

QString formatMoney(qint64 cents, const QString& currencyCode, const QLocale& locale)
{
    // ICU reads only the first three letters of a longer code ("EURO" as euros, "ABCD" as "ABC").
    const bool readable = currencyCode.isEmpty() || currencyCode.size() == 3;
    UNumberFormat* format = readable ? moneyFormat(ICU::localeID(locale), currencyCode) : nullptr;
    if (!format)
        return fallbackMoney(cents, currencyCode);
    const QByteArray amount = decimalAmount(cents);
    const QString text = ICU::text([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
        return unum_formatDecimal(format, amount.constData(), static_cast<int32_t>(amount.size()), buffer, capacity,
                                  nullptr, error);
    });
    return text.isEmpty() ? fallbackMoney(cents, currencyCode) : text;
}

std::optional<qint64> parseMoney(const QString& text)
{
    // One or two characters after the last separator make it the decimal mark ("1.234,5");
    // none or three and more make every separator a grouping mark ("1,200", "12.").
    return parseHundredths(joinAtLastSeparator(numeralsAndSeparators(text),
                                               [](qsizetype tail) { return tail == 1 || tail == 2; }),
                           maximumMoneyCents);
}

std::optional<qint64> parsePercent(const QString& text)
{
    return parseHundredths(joinAtLastSeparator(numeralsAndSeparators(text), [](qsizetype) { return true; }),
                           maximumPercentBasisPoints);
}

std::optional<qint64> parseHundredths(const QString& text, qint64 maximum)
{
    const QList<uint> s = text.toUcs4();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) {
        negative = s[i] == U'-';
        ++i;
    }
    // Exact: the whole part in 64 bits (anything longer is beyond every maximum), and only the
    // first three fraction digits matter for rounding the hundredths half away from zero.
    bool anyDigit = false;
    bool overflow = false;
    quint64 whole = 0;
    for (int d; i < s.size() && (d = decimalDigit(s[i])) >= 0; ++i) {
        anyDigit = true;
        overflow = overflow || __builtin_mul_overflow(whole, 10u, &whole) ||
                   __builtin_add_overflow(whole, static_cast<quint64>(d), &whole);
    }
    int fraction[3] = {0, 0, 0};
    if (i < s.size() && s[i] == U'.') {
        ++i;
        for (int d, k = 0; i < s.size() && (d = decimalDigit(s[i])) >= 0; ++i, ++k) {
            anyDigit = true;
            if (k < 3)
                fraction[k] = d;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    quint64 hundredths = 0;
    overflow = overflow || __builtin_mul_overflow(whole, 100u, &hundredths) ||
               __builtin_add_overflow(hundredths,
                                      static_cast<quint64>(fraction[0] * 10 + fraction[1] + (fraction[2] >= 5 ? 1 : 0)),
                                      &hundredths);
    constexpr quint64 largestPositive = static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (overflow || hundredths > largestPositive + (negative ? 1 : 0))
        return std::nullopt;
    const qint64 value = negative ? static_cast<qint64>(0 - hundredths) : static_cast<qint64>(hundredths);
    if (value > maximum)
        return std::nullopt;
    return value;
}

QString formatHundredths(qint64 hundredths)
{
    // On the magnitude, so -5 keeps its sign ("-0.05") and the 64-bit minimum cannot overflow.
    const quint64 m = magnitude(hundredths);
    QString text = QString::number(m / 100);
    if (m % 100 != 0)
        text += QLatin1Char('.') + twoDigits(static_cast<qint64>(m % 100));
    return hundredths < 0 ? QLatin1Char('-') + text : text;
}

QString formatHours(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    return QString::number(s / 3600) + QLatin1Char(':') + twoDigits((s / 60) % 60);
}

QString formatHoursMinutesSeconds(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    return formatHours(static_cast<double>(s)) + QLatin1Char(':') + twoDigits(s % 60);
}

QString formatDecimalHours(double seconds)
{
    const double hours = seconds / 3600.0;
    if (!std::isfinite(hours))
        return QStringLiteral("0.00");
    char buffer[400]; // room for the largest double written in full
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, hours, std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

namespace {

// One formatter per style for the user's time format and zone, made on first use.
template <DateFormatter::Style style>
const DateFormatter& userFormatter()
{
    static const DateFormatter formatter(style, RegionSettings::current().time, Calendar::current().timeZone);
    return formatter;
}

} // namespace

const DateFormatter& mediumDateFormatter()
{
    return userFormatter<DateFormatter::Style::mediumDate>();
}

const DateFormatter& shortTimeFormatter()
{
    return userFormatter<DateFormatter::Style::shortTime>();
}

const DateFormatter& monthDayFormatter()
{
    return userFormatter<DateFormatter::Style::monthDay>();
}

const DateFormatter& weekdayFormatter()
{
    return userFormatter<DateFormatter::Style::weekday>();
}
