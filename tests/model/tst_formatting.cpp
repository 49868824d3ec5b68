/*
 * Tests the model's text conversions: reading typed money, percentages and plain hundredths,
 * writing hours, hundredths and money, and writing dates and times through DateFormatter. Values
 * are 64-bit counts of hundredths, so many rows sit at the limits of qint64 or on long digit runs
 * that must be refused rather than wrap. userFormats sets locale environment variables per row and
 * runs its checks only when inLocaleChild allows, testing which variable drives each formatter and
 * that typed amounts read the same under any of them.
 */
#include "LocaleChild.h"
#include "TestCalendars.h"
#include "model/Formatting.h"
#include "model/NameCollator.h"

#include <QtTest>

using Hundredths = std::optional<qint64>;
// Lets the optional count of hundredths be a QTest column; an empty optional marks input that must
// be refused.
Q_DECLARE_METATYPE(Hundredths)

namespace {
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
// Forty digits exceed the range of a qint64, so rows using it expect refusal or show which digits
// are dropped.
const QString fortyDigits = QStringLiteral("1234567890123456789012345678901234567890");
// Arabic-Indic one, two, three, checking that decimal digits of other scripts are read by value.
const QString arabicIndic123 = QStringLiteral("\u0661\u0662\u0663");
} // namespace

class FormattingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseMoney_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Hundredths>("cents");
        // Money is read leniently: symbols, spaces and a minus sign are dropped, and the result is
        // always in cents.
        QTest::newRow("dollar sign") << "$120.00" << Hundredths(12000);
        QTest::newRow("comma decimal, dot grouping") << "1.234,5" << Hundredths(123450);
        // One separator followed by exactly three digits is read as grouping, whichever mark it
        // is, so 1,200 and 1.200 are both 1200 units, 120000 cents; 0.005 follows the same rule
        // and reads as 5 units, 500 cents.
        QTest::newRow("three digits after comma group") << "1,200" << Hundredths(120000);
        QTest::newRow("three digits after dot group") << "1.200" << Hundredths(120000);
        QTest::newRow("trailing dot") << "12." << Hundredths(1200);
        QTest::newRow("three fraction digits are grouping") << "0.005" << Hundredths(500);
        QTest::newRow("euro and space") << "€ 99" << Hundredths(9900);
        QTest::newRow("minus dropped") << "-5" << Hundredths(500);
        QTest::newRow("tabs and spaces") << "\t 12,5 \t" << Hundredths(1250);
        // The upper bound is 1000000000 units, 100000000000 cents; one cent more is refused.
        QTest::newRow("maximum") << "1000000000" << Hundredths(100000000000);
        QTest::newRow("above maximum") << "1000000000.01" << Hundredths();
        QTest::newRow("letters") << "abc" << Hundredths();
        QTest::newRow("empty") << "" << Hundredths();
        QTest::newRow("separator alone") << "." << Hundredths();
        QTest::newRow("forty digits") << fortyDigits << Hundredths();
        QTest::newRow("forty digits after grouping") << fortyDigits + ",12" << Hundredths();
        // The typed value is 123.5, foreign digits with an ASCII point, giving 12350 cents.
        QTest::newRow("arabic-indic digits") << arabicIndic123 + ".5" << Hundredths(12350);
        // A vulgar fraction is not a decimal digit, so nothing is left to read; a superscript
        // after digits is dropped the same way, leaving 12.
        QTest::newRow("vulgar fraction alone") << "½" << Hundredths();
        QTest::newRow("digits before a superscript") << "12²" << Hundredths(1200);
    }
    void parseMoney()
    {
        QFETCH(QString, typed);
        QFETCH(Hundredths, cents);
        QCOMPARE(::parseMoney(typed), cents);
    }

    void parsePercent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Hundredths>("basisPoints");
        // Percentages come back in basis points, hundredths of a percent: 8.25 gives 825.
        QTest::newRow("dot") << "8.25" << Hundredths(825);
        QTest::newRow("comma") << "8,25" << Hundredths(825);
        QTest::newRow("trailing comma") << "20," << Hundredths(2000);
        QTest::newRow("percent sign") << "20 %" << Hundredths(2000);
        QTest::newRow("one decimal") << "7.5" << Hundredths(750);
        // Rounding to two decimals goes half up: 8.255 gives 826, while 8.2549 stays 825.
        QTest::newRow("half rounds up") << "8.255" << Hundredths(826);
        QTest::newRow("below half rounds down") << "8.2549" << Hundredths(825);
        // 100 percent, 10000 basis points, is the upper bound.
        QTest::newRow("maximum") << "100" << Hundredths(10000);
        QTest::newRow("above maximum") << "100.01" << Hundredths();
        // Unlike money, a lone separator is always the decimal mark here, so 1.000 is 1 percent
        // and 1.200 is 1.2 percent; two different separators are refused.
        QTest::newRow("last separator is decimal") << "1.000" << Hundredths(100);
        QTest::newRow("same text as money grouping") << "1.200" << Hundredths(120);
        QTest::newRow("grouping then decimal") << "1,000.5" << Hundredths();
        QTest::newRow("separator alone") << "." << Hundredths();
        QTest::newRow("empty") << "" << Hundredths();
        QTest::newRow("minus dropped") << "-7" << Hundredths(700);
        QTest::newRow("forty digits") << fortyDigits << Hundredths();
        // Surplus fraction digits are rounded away rather than refused: 0.1234… percent gives 12
        // basis points, while forty whole digits overflow.
        QTest::newRow("forty fraction digits") << "0." + fortyDigits << Hundredths(12);
        // left(2) keeps Arabic-Indic one and two, so the value is 12 percent.
        QTest::newRow("arabic-indic digits") << arabicIndic123.left(2) << Hundredths(1200);
    }
    void parsePercent()
    {
        QFETCH(QString, typed);
        QFETCH(Hundredths, basisPoints);
        QCOMPARE(::parsePercent(typed), basisPoints);
    }

    void parseHundredths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<Hundredths>("hundredths");
        // parseHundredths is strict: a number, with an optional sign, must start the text, or the
        // result is empty.
        QTest::newRow("empty") << "" << int64Max << Hundredths();
        QTest::newRow("point alone") << "." << int64Max << Hundredths();
        QTest::newRow("sign alone") << "-" << int64Max << Hundredths();
        QTest::newRow("whole") << "12" << int64Max << Hundredths(1200);
        QTest::newRow("leading point") << ".5" << int64Max << Hundredths(50);
        // Rounding is half away from zero on the third decimal: 0.005 gives 1, −0.005 gives −1,
        // and 0.995 carries into a whole unit.
        QTest::newRow("half away from zero") << "0.005" << int64Max << Hundredths(1);
        QTest::newRow("just below half") << "0.00499999999" << int64Max << Hundredths(0);
        QTest::newRow("rounds into the next unit") << "0.995" << int64Max << Hundredths(100);
        QTest::newRow("negative half away from zero") << "-0.005" << int64Max << Hundredths(-1);
        QTest::newRow("plus sign") << "+1.5" << int64Max << Hundredths(150);
        // Reading stops at the first character that cannot continue the number, so trailing text
        // or a comma ends it rather than failing it.
        QTest::newRow("rest ignored") << "12abc" << int64Max << Hundredths(1200);
        QTest::newRow("not starting with a number") << "abc12" << int64Max << Hundredths();
        QTest::newRow("leading space") << " 12" << int64Max << Hundredths();
        QTest::newRow("grouping comma ends the number") << "1,5" << int64Max << Hundredths(100);
        // maximum is checked after rounding: 100.005 becomes 10001, above 10000.
        QTest::newRow("maximum accepted") << "100" << qint64(10000) << Hundredths(10000);
        QTest::newRow("above maximum after rounding") << "100.005" << qint64(10000) << Hundredths();
        // Leading zeros do not count toward overflow; forty significant digits do.
        QTest::newRow("leading zeros") << QString(40, QLatin1Char('0')) + "1.5" << int64Max << Hundredths(150);
        QTest::newRow("forty digits") << fortyDigits << int64Max << Hundredths();
        QTest::newRow("negative forty digits") << "-" + fortyDigits << int64Max << Hundredths();
        // 92233720368547758.07 is the largest qint64 read as hundredths; one more hundredth, or
        // rounding up past it, overflows.
        QTest::newRow("largest 64-bit") << "92233720368547758.07" << int64Max << Hundredths(int64Max);
        QTest::newRow("just beyond 64 bits") << "92233720368547758.08" << int64Max << Hundredths();
        QTest::newRow("rounding beyond 64 bits") << "92233720368547758.075" << int64Max << Hundredths();
        // The negative end reaches qint64's minimum, one hundredth further than the positive end,
        // and is accepted even with maximum set to the positive limit.
        QTest::newRow("smallest 64-bit") << "-92233720368547758.08" << int64Max << Hundredths(int64Min);
        QTest::newRow("whole part beyond 64 bits") << "18446744073709551616" << int64Max << Hundredths();
        QTest::newRow("devanagari digits") << "\u0967\u0968.\u0969" << int64Max << Hundredths(1230);
        // This code point is a surrogate pair in a QString, yet it is read as one digit, nine, as
        // 900 shows.
        QTest::newRow("digit outside the basic plane") << "\U0001D7D7" << int64Max << Hundredths(900);
        QTest::newRow("superscript is not a decimal digit") << "²" << int64Max << Hundredths();
    }
    void parseHundredths()
    {
        QFETCH(QString, text);
        QFETCH(qint64, maximum);
        QFETCH(Hundredths, hundredths);
        QCOMPARE(::parseHundredths(text, maximum), hundredths);
    }

    void formatHundredths_data()
    {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("text");
        // Whole values drop the fraction; all others show exactly two decimals.
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("whole") << qint64(2000) << "20";
        QTest::newRow("two decimals") << qint64(825) << "8.25";
        QTest::newRow("trailing zero kept") << qint64(1250) << "12.50";
        QTest::newRow("leading zero") << qint64(5) << "0.05";
        QTest::newRow("thousand") << qint64(100000) << "1000";
        // The sign is written even when the whole part is zero.
        QTest::newRow("small negative keeps its sign") << qint64(-5) << "-0.05";
        QTest::newRow("negative") << qint64(-105) << "-1.05";
        QTest::newRow("largest") << int64Max << "92233720368547758.07";
        QTest::newRow("smallest") << int64Min << "-92233720368547758.08";
    }
    void formatHundredths()
    {
        QFETCH(qint64, hundredths);
        QFETCH(QString, text);
        QCOMPARE(::formatHundredths(hundredths), text);
        // Each formatted text must read back to the same value, both qint64 limits included.
        QCOMPARE(::parseHundredths(text, int64Max), std::optional<qint64>(hundredths));
    }

    void formatHours_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("hoursMinutes");
        QTest::addColumn<QString>("hoursMinutesSeconds");
        QTest::newRow("zero") << 0.0 << "0:00"
                              << "0:00:00";
        // Seconds are truncated, not rounded: 59.9 seconds is still 0:00 and 0:00:59.
        QTest::newRow("under a minute") << 59.9 << "0:00"
                                        << "0:00:59";
        QTest::newRow("one minute") << 60.0 << "0:01"
                                    << "0:01:00";
        // 3725 seconds is 1 hour, 2 minutes and 5 seconds.
        QTest::newRow("hour minutes seconds") << 3725.0 << "1:02"
                                              << "1:02:05";
        QTest::newRow("under an hour") << 3599.0 << "0:59"
                                       << "0:59:59";
        // Hours do not wrap at a day and carry no leading zero.
        QTest::newRow("more than a day") << 90000.0 << "25:00"
                                         << "25:00:00";
        // Negative and NaN durations are shown as zero.
        QTest::newRow("negative") << -30.0 << "0:00"
                                  << "0:00:00";
        QTest::newRow("second under ten hours") << 35999.0 << "9:59"
                                                << "9:59:59";
        QTest::newRow("ten hours") << 36000.0 << "10:00"
                                   << "10:00:00";
        // Very large and infinite durations are clamped to one fixed cap, so both give the same
        // text.
        QTest::newRow("huge is clamped") << 1e300 << "2500000000000:00"
                                         << "2500000000000:00:00";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "2500000000000:00"
                                  << "2500000000000:00:00";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0:00"
                                      << "0:00:00";
    }
    void formatHours()
    {
        QFETCH(double, seconds);
        QFETCH(QString, hoursMinutes);
        QFETCH(QString, hoursMinutesSeconds);
        QCOMPARE(::formatHours(seconds), hoursMinutes);
        QCOMPARE(::formatHoursMinutesSeconds(seconds), hoursMinutesSeconds);
    }

    void formatDecimalHours_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // 5400 seconds / 3600 = 1.5 hours, written with two decimals.
        QTest::newRow("hour and a half") << 5400.0 << "1.50";
        QTest::newRow("rounds to nearest") << 3600.0 * 2.005 << "2.00";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("negative") << -900.0 << "-0.25";
        // Large values are written in full, never in exponent form; non-finite input gives 0.00.
        QTest::newRow("huge in full") << 3600.0 * 1e20 << "100000000000000000000.00";
        QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << "0.00";
    }
    void formatDecimalHours()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(::formatDecimalHours(seconds), text);
    }

    void formatMoney_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("dollars") << qint64(12000) << "USD"
                                 << "en_US"
                                 << "$120.00";
        QTest::newRow("cents only") << qint64(5) << "USD"
                                    << "en_US"
                                    << "$0.05";
        QTest::newRow("negative") << qint64(-2500) << "USD"
                                  << "en_US"
                                  << "-$25.00";
        QTest::newRow("grouping") << qint64(123456789) << "USD"
                                  << "en_US"
                                  << "$1,234,567.89";
        // JPY has no minor unit, so cents are rounded to whole yen, half to even: 123.50 gives
        // 124, 122.50 gives 122, and the negative row mirrors 124.
        QTest::newRow("yen rounds down") << qint64(12345) << "JPY"
                                         << "en_US"
                                         << "¥123";
        QTest::newRow("yen half to even up") << qint64(12350) << "JPY"
                                             << "en_US"
                                             << "¥124";
        QTest::newRow("yen half to even down") << qint64(12250) << "JPY"
                                               << "en_US"
                                               << "¥122";
        QTest::newRow("negative yen") << qint64(-12350) << "JPY"
                                      << "en_US"
                                      << "-¥124";
        // BHD uses three decimals, so 150 cents is written 1.500.
        QTest::newRow("three-digit currency") << qint64(150) << "BHD"
                                              << "en_US"
                                              << "BHD\u00A01.500";
        // The German pattern puts the amount first and the symbol after a no-break space, with dot
        // grouping and a comma decimal.
        QTest::newRow("german euros") << qint64(-123450) << "EUR"
                                      << "de_DE"
                                      << "-1.234,50\u00A0€";
        QTest::newRow("dollars in germany") << qint64(12000) << "USD"
                                            << "de_DE"
                                            << "120,00\u00A0$";
        // Both qint64 limits must keep every digit in the output.
        QTest::newRow("largest amount stays exact") << int64Max << "USD"
                                                    << "en_US"
                                                    << "$92,233,720,368,547,758.07";
        QTest::newRow("smallest amount stays exact") << int64Min << "USD"
                                                     << "en_US"
                                                     << "-$92,233,720,368,547,758.08";
        // With no code, the generic sign ¤ takes the symbol's place in the locale's own pattern.
        QTest::newRow("no code") << qint64(1250) << ""
                                 << "en_US"
                                 << "¤12.50";
        QTest::newRow("no code, negative") << qint64(-123450) << ""
                                           << "en_US"
                                           << "-¤1,234.50";
        QTest::newRow("no code in germany") << qint64(1250) << ""
                                            << "de_DE"
                                            << "12,50\u00A0¤";
        // Japanese keeps the sign before the amount, as English does.
        QTest::newRow("no code in japan") << qint64(1250) << ""
                                          << "ja_JP"
                                          << "¤12.50";
        // The POSIX conventions: no grouping, the sign apart from the amount.
        QTest::newRow("C: dollars") << qint64(123456789) << "USD"
                                    << "C"
                                    << "$\u00A01234567.89";
        // The minus goes before the symbol, and a no-break space separates the symbol from the
        // amount.
        QTest::newRow("C: negative") << qint64(-2500) << "USD"
                                     << "C"
                                     << "-$\u00A025.00";
        QTest::newRow("C: yen") << qint64(12350) << "JPY"
                                << "C"
                                << "¥\u00A0124";
        QTest::newRow("C: no code") << qint64(1250) << ""
                                    << "C"
                                    << "¤\u00A012.50";
        // A code that is not three letters is not used as a currency; the text is the code, a
        // space and the plain amount, 1200 cents as 12.
        QTest::newRow("malformed code falls back") << qint64(1200) << "US"
                                                   << "en_US"
                                                   << "US 12";
        // The fallback keeps the sign and the cents of small amounts: −5 cents gives −0.05.
        QTest::newRow("fallback keeps cents") << qint64(-5) << "X"
                                              << "en_US"
                                              << "X -0.05";
        // The formatter would read the first three letters alone ("ABC 12.50", "€12.50").
        QTest::newRow("four letters shown whole") << qint64(1250) << "ABCD"
                                                  << "en_US"
                                                  << "ABCD 12.5";
        // EURO is shown whole even though its first three letters name the euro.
        QTest::newRow("four letters starting with a known code") << qint64(1250) << "EURO"
                                                                 << "de_DE"
                                                                 << "EURO 12.5";
    }
    void formatMoney()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, currency);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(::formatMoney(cents, currency, QLocale(locale)), text);
    }

    void dateFormatters()
    {
        const Calendar berlin = TestCalendars::berlin();
        const Instant instant = TestCalendars::at(berlin, 2025, 3, 14, 23, 30);
        const DateFormatter date(DateFormatter::Style::mediumDate, QLocale(QStringLiteral("en_US")), berlin.timeZone);
        const DateFormatter time(DateFormatter::Style::shortTime, QLocale(QStringLiteral("en_US")), berlin.timeZone);
        QCOMPARE(date.string(instant), QStringLiteral("Mar 14, 2025"));
        QCOMPARE(time.string(instant), QStringLiteral("11:30\u202FPM"));
        // The same instant in New York is still the afternoon of the same day.
        const DateFormatter newYorkTime(DateFormatter::Style::shortTime, QLocale(QStringLiteral("en_US")),
                                        TestCalendars::newYork().timeZone);
        // 23:30 in Berlin's winter time is 22:30 UTC; New York, on daylight time since 9 March, is
        // four hours behind.
        QCOMPARE(newYorkTime.string(instant), QStringLiteral("6:30\u202FPM"));
        const DateFormatter germanDate(DateFormatter::Style::mediumDate, QLocale(QStringLiteral("de_DE")),
                                       berlin.timeZone);
        // German medium dates are numeric, day first.
        QCOMPARE(germanDate.string(instant), QStringLiteral("14.03.2025"));
        // The C/POSIX locale writes English dates, not ICU's root pattern ("2025 M03 14").
        const DateFormatter posixDate(DateFormatter::Style::mediumDate, QLocale::c(), berlin.timeZone);
        const DateFormatter posixTime(DateFormatter::Style::shortTime, QLocale::c(), berlin.timeZone);
        QCOMPARE(posixDate.string(instant), QStringLiteral("Mar 14, 2025"));
        QCOMPARE(posixTime.string(instant), QStringLiteral("11:30\u202FPM"));

        // The shared formatters are one object each; they follow the user's settings, so only
        // non-empty output is checked here.
        QCOMPARE(&mediumDateFormatter(), &mediumDateFormatter());
        QCOMPARE(&shortTimeFormatter(), &shortTimeFormatter());
        QVERIFY(!mediumDateFormatter().string(instant).isEmpty());
        QVERIFY(!shortTimeFormatter().string(instant).isEmpty());
    }

    void dateParts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        using Style = DateFormatter::Style;
        // The day is the 5th, a Wednesday, in every row.
        QTest::newRow("month and day") << "en_US" << int(Style::monthDay) << "Mar 5";
        QTest::newRow("month and day, German order") << "de_DE" << int(Style::monthDay) << "5. M\u00E4rz";
        QTest::newRow("weekday") << "en_US" << int(Style::weekday) << "Wednesday";
        QTest::newRow("weekday, German") << "de_DE" << int(Style::weekday) << "Mittwoch";
        QTest::newRow("short weekday") << "en_US" << int(Style::shortWeekday) << "Wed";
        QTest::newRow("day of month") << "en_US" << int(Style::dayOfMonth) << "5";
        // The day of month uses the locale's digits: Arabic-Indic five in ar_EG.
        QTest::newRow("day of month, the locale's digits") << "ar_EG" << int(Style::dayOfMonth) << "\u0665";
    }

    void dateParts()
    {
        QFETCH(QString, locale);
        QFETCH(int, style);
        QFETCH(QString, text);
        // Late on the 5th in Berlin: the formatters read the day in their own zone.
        const Calendar berlin = TestCalendars::berlin();
        const Instant instant = TestCalendars::at(berlin, 2025, 3, 5, 23, 30);
        // The style travels through the table as an int and is cast back.
        const DateFormatter formatter(DateFormatter::Style(style), QLocale(locale), berlin.timeZone);
        QCOMPARE(formatter.string(instant), text);
        QCOMPARE(&monthDayFormatter(), &monthDayFormatter());
        QVERIFY(!weekdayFormatter().string(instant).isEmpty());
    }

    // A session with English menus may set other formats category by category, as GNOME and KDE
    // do: dates and times follow LC_TIME, money LC_MONETARY, other numbers LC_NUMERIC and the
    // order of names LC_COLLATE; LC_ALL overrides them all and LANG stands in for any unset. The
    // interface language of LC_MESSAGES plays no part. Hours and the reading of typed amounts are
    // the same everywhere.
    void userFormats_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("monthDay");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<bool>("swedishOrder");
        const QString english = QStringLiteral("LANG=en_US.UTF-8");
        // all sets the three formatting categories to one locale, leaving LANG for the rest.
        auto all = [](const QString& locale) {
            return QStringList{"LC_TIME=" + locale, "LC_MONETARY=" + locale, "LC_NUMERIC=" + locale};
        };
        // With LANG alone, English conventions apply to every category, including Sunday as the
        // first weekday.
        QTest::newRow("English") << QStringList{english} << "€1,234.50"
                                 << "Mar 14, 2025"
                                 << "9:31\u202FPM"
                                 << "Mar 14"
                                 << "Friday" << int(Qt::Sunday) << "en_US" << false;
        // German formats also make Monday the first weekday.
        QTest::newRow("English menus, German formats") << QStringList{english} + all("de_DE.UTF-8") << "1.234,50\u00A0€"
                                                       << "14.03.2025"
                                                       << "21:31"
                                                       << "14. M\u00E4rz"
                                                       << "Freitag" << int(Qt::Monday) << "de_DE" << false;
        QTest::newRow("English menus, Swiss French formats")
            << QStringList{english} + all("fr_CH.UTF-8") << "1\u202F234.50\u00A0€"
            << "14 mars 2025"
            << "21:31"
            << "14 mars"
            << "vendredi" << int(Qt::Monday) << "fr_CH" << false;
        QTest::newRow("English menus, Japanese formats") << QStringList{english} + all("ja_JP.UTF-8") << "€1,234.50"
                                                         << "2025/03/14"
                                                         << "21:31"
                                                         << "3月14日"
                                                         << "金曜日" << int(Qt::Sunday) << "ja_JP" << false;
        // Each category comes from its own variable: money from fr_CH, dates, times and first
        // weekday from de_DE, numbers from ja_JP and Swedish name order from sv_SE.
        QTest::newRow("each category its own") << QStringList{english,
                                                              "LC_MESSAGES=en_US.UTF-8",
                                                              "LC_TIME=de_DE.UTF-8",
                                                              "LC_MONETARY=fr_CH.UTF-8",
                                                              "LC_NUMERIC=ja_JP.UTF-8",
                                                              "LC_COLLATE=sv_SE.UTF-8"}
                                               << "1\u202F234.50\u00A0€"
                                               << "14.03.2025"
                                               << "21:31"
                                               << "14. M\u00E4rz"
                                               << "Freitag" << int(Qt::Monday) << "ja_JP" << true;
        // LC_ALL wins over each LC_* variable, so the German formats and Swedish collation set
        // beside it are ignored.
        QTest::newRow("LC_ALL overrides every category")
            << QStringList{english, "LC_COLLATE=sv_SE.UTF-8", "LC_ALL=ja_JP.UTF-8"} + all("de_DE.UTF-8") << "€1,234.50"
            << "2025/03/14"
            << "21:31"
            << "3月14日"
            << "金曜日" << int(Qt::Sunday) << "ja_JP" << false;
        QTest::newRow("LANG stands in for unset categories")
            << QStringList{"LANG=de_DE.UTF-8", "LC_MESSAGES=en_US.UTF-8"} << "1.234,50\u00A0€"
            << "14.03.2025"
            << "21:31"
            << "14. M\u00E4rz"
            << "Freitag" << int(Qt::Monday) << "de_DE" << false;
        // An empty LC_ALL, LC_TIME or LC_MONETARY counts as unset, so LANG decides.
        QTest::newRow("empty variables count as unset")
            << QStringList{"LANG=de_DE.UTF-8", "LC_ALL=", "LC_TIME=", "LC_MONETARY="} << "1.234,50\u00A0€"
            << "14.03.2025"
            << "21:31"
            << "14. M\u00E4rz"
            << "Freitag" << int(Qt::Monday) << "de_DE" << false;
        // The POSIX conventions: no grouping, English dates.
        QTest::newRow("C.UTF-8") << QStringList{"LANG=C.UTF-8"} << "€\u00A01234.50"
                                 << "Mar 14, 2025"
                                 << "9:31\u202FPM"
                                 << "Mar 14"
                                 << "Friday" << int(Qt::Monday) << "C" << false;
        // With nothing set, the C conventions apply, the same as C.UTF-8, including Monday first.
        QTest::newRow("nothing set") << QStringList{} << "€\u00A01234.50"
                                     << "Mar 14, 2025"
                                     << "9:31\u202FPM"
                                     << "Mar 14"
                                     << "Friday" << int(Qt::Monday) << "C" << false;
    }

    void userFormats()
    {
        QFETCH(QStringList, environment);
        // The checks run only when inLocaleChild returns true; otherwise the slot returns with
        // nothing compared.
        if (!inLocaleChild(environment))
            return;
        QFETCH(QString, money);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, monthDay);
        QFETCH(QString, weekday);
        QFETCH(int, firstWeekday);
        QFETCH(QString, numbers);
        QFETCH(bool, swedishOrder);
        // The instant is 21:31 on 14 March in whatever calendar the environment selects, so every
        // row expects the same wall time.
        const Instant instant = TestCalendars::at(Calendar::current(), 2025, 3, 14, 21, 31);
        // money and numbers are separate locales here, as the row with LC_MONETARY and LC_NUMERIC
        // set apart shows.
        QCOMPARE(::formatMoney(123450, QStringLiteral("EUR"), RegionSettings::current().money), money);
        QCOMPARE(mediumDateFormatter().string(instant), date);
        QCOMPARE(shortTimeFormatter().string(instant), time);
        QCOMPARE(monthDayFormatter().string(instant), monthDay);
        QCOMPARE(weekdayFormatter().string(instant), weekday);
        QCOMPARE(int(Calendar::current().firstWeekday), firstWeekday);
        QCOMPARE(RegionSettings::current().numbers.name(), numbers);
        // Swedish sorts "ä" after "z".
        QCOMPARE(NameCollator::shared().lessThan(QStringLiteral("Zebra"), QStringLiteral("\u00C4rlig")), swedishOrder);

        // These results must not change with the environment: hours and hundredths use fixed ASCII
        // forms, and typed amounts follow the same rules as the tables above.
        QCOMPARE(::formatHours(3725), QStringLiteral("1:02"));
        QCOMPARE(::formatHoursMinutesSeconds(3725), QStringLiteral("1:02:05"));
        QCOMPARE(::formatDecimalHours(5400), QStringLiteral("1.50"));
        QCOMPARE(::formatHundredths(825), QStringLiteral("8.25"));
        QCOMPARE(::parseMoney(QStringLiteral("1.234,50 €")), std::optional<qint64>(123450));
        QCOMPARE(::parseMoney(QStringLiteral("€1,234.50")), std::optional<qint64>(123450));
        // The narrow no-break space is dropped like any other non-digit, leaving 1234,5, whose
        // comma is a decimal mark because one digit follows it.
        QCOMPARE(::parseMoney(QStringLiteral("1\u202F234,5")), std::optional<qint64>(123450));
        QCOMPARE(::parsePercent(QStringLiteral("8,25")), std::optional<qint64>(825));
        QCOMPARE(::parsePercent(QStringLiteral("8.25")), std::optional<qint64>(825));
    }
};

QTEST_GUILESS_MAIN(FormattingTest)
#include "tst_formatting.moc"
