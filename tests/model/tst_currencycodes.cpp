/*
 * Checks the shared list of currency codes and the text shown for one code in a row. The list test
 * expects the same list object on every call, current codes present, withdrawn ones absent, strict
 * ascending order and three characters per code. rowText expects the code, an em dash and the
 * locale's name for it, or the typed text again when no name is known.
 */
#include "model/CurrencyCodes.h"

#include <QtTest>

class CurrencyCodesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commonCodesInTextOrder()
    {
        const QStringList& codes = currencyCodes();
        // Addresses are compared, not contents: two calls must return one object, so the list is
        // built once and shared.
        QCOMPARE(&codes, &currencyCodes());
        QVERIFY(codes.size() > 100);
        for (const char* code : {"USD", "EUR", "JPY", "CHF", "GBP", "SLE", "VES"})
            QVERIFY2(codes.contains(QLatin1String(code)), code);
        // Currencies that are no longer used are not offered: gone long ago, or replaced lately.
        for (const char* code : {"DEM", "SLL", "VEF", "HRK"})
            QVERIFY2(!codes.contains(QLatin1String(code)), code);
        // Strict less-than between neighbours also rules out any duplicate code.
        for (qsizetype i = 1; i < codes.size(); ++i)
            QVERIFY2(codes[i - 1] < codes[i], qPrintable(codes[i]));
        for (const QString& code : codes)
            QVERIFY2(code.size() == 3, qPrintable(code));
    }

    void rowText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("row");
        QTest::newRow("euro") << "EUR"
                              << "en_US"
                              << "EUR \u2014 Euro";
        QTest::newRow("dollar in German") << "USD"
                                          << "de_DE"
                                          << "USD \u2014 US-Dollar";
        // Both rows with no known currency expect the typed text on both sides of the dash, even
        // when it is four letters long.
        QTest::newRow("unknown code") << "QQQ"
                                      << "en_US"
                                      << "QQQ \u2014 QQQ";
        QTest::newRow("not a code") << "EURO"
                                    << "en_US"
                                    << "EURO \u2014 EURO";
    }

    void rowText()
    {
        QFETCH(QString, code);
        QFETCH(QString, locale);
        QFETCH(QString, row);
        QCOMPARE(currencyRowText(code, QLocale(locale)), row);
    }
};

QTEST_GUILESS_MAIN(CurrencyCodesTest)
#include "tst_currencycodes.moc"
