// The one search test of every search field: trimmed, then a case-insensitive contains test with
// full case folding in the locale's manner.

#include "model/SearchQuery.h"

#include <QtTest>

class SearchQueryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("matches");
        const QString en = QStringLiteral("en_US");
        const QString tr = QStringLiteral("tr_TR");
        // Full folding turns ß into ss, so "STRASSE" and "Straße" both compare as "strasse" and
        // match in either direction, as the next row checks.
        QTest::newRow("SS finds ß") << "STRASSE"
                                    << "Straße" << en << true;
        QTest::newRow("ß finds SS") << "straße"
                                    << "STRASSE" << en << true;
        QTest::newRow("ss finds ß inside a word") << "ss"
                                                  << "Großstadt" << en << true;
        QTest::newRow("capital ẞ finds ss") << "GROẞ"
                                            << "gross" << en << true;
        QTest::newRow("plain letters") << "harbor"
                                       << "HARBOR Corp" << en << true;
        QTest::newRow("no hit") << "xyz"
                                << "Straße" << en << false;
        QTest::newRow("accented capital finds accented small") << "CAFÉ"
                                                               << "Café Nord" << en << true;
        QTest::newRow("accents count") << "cafe"
                                       << "Café" << en << false;
        QTest::newRow("accented query, plain name") << "é"
                                                    << "Cafe" << en << false;
        // The candidate spells É as E followed by a combining acute accent, and the row expects it
        // to match the single composed é of the query.
        QTest::newRow("decomposed accent equals composed") << "café"
                                                           << "CAFE\u0301" << en << true;
        QTest::newRow("umlaut") << "MÜLLER"
                                << "Bäckerei Müller" << en << true;
        QTest::newRow("Kelvin sign folds to k") << "\u212A"
                                                << "kiosk" << en << true;
        QTest::newRow("Turkish: dotted capital İ is i") << "istanbul"
                                                        << "İSTANBUL" << tr << true;
        QTest::newRow("Turkish: I is the capital of ı") << "ılık"
                                                        << "ILIK" << tr << true;
        QTest::newRow("Turkish: I is not the capital of i") << "ISPARTA"
                                                            << "isparta" << tr << false;
        QTest::newRow("English: I is the capital of i") << "ISPARTA"
                                                        << "isparta" << en << true;
        QTest::newRow("English: I is not the capital of ı") << "ılık"
                                                            << "ILIK" << en << false;
        // An empty or blank query matches every text, even an empty one, so an untouched search
        // field hides nothing.
        QTest::newRow("empty query") << ""
                                     << "anything" << en << true;
        QTest::newRow("empty query, empty text") << ""
                                                 << "" << en << true;
        QTest::newRow("blank query") << " \t  "
                                     << "anything" << en << true;
        QTest::newRow("blank query under Turkish") << "\t "
                                                   << "ILIK" << tr << true;
        QTest::newRow("blanks around the query") << "  harbor\t"
                                                 << "HARBOR Corp" << en << true;
        // Only spaces and tabs count as blanks to trim. The trailing line break stays in the
        // query, so "harbor\n" is not found in "HARBOR Corp".
        QTest::newRow("a line break is no blank") << "harbor\n"
                                                  << "HARBOR Corp" << en << false;
        QTest::newRow("query longer than the text") << "harbors"
                                                    << "Harbor" << en << false;
    }

    void matches()
    {
        QFETCH(QString, typed);
        QFETCH(QString, candidate);
        QFETCH(QString, locale);
        QFETCH(bool, matches);
        // A fresh query is built for each row with the row's locale passed in, so the process
        // default locale plays no part in the table.
        QCOMPARE(SearchQuery(typed, QLocale(locale)).matches(candidate), matches);
    }

    // Without a locale the query takes the default one.
    void followsTheDefaultLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
        const bool turkish = SearchQuery(QStringLiteral("ISPARTA")).matches(u"ısparta");
        QLocale::setDefault(before);
        QVERIFY(turkish);
        QVERIFY(!SearchQuery(QStringLiteral("ISPARTA")).matches(u"ısparta"));
    }

    void keepsTheTrimmedText()
    {
        // A query of only blanks counts as empty and keeps an empty text. The tab and the two
        // spaces around "Straße" are dropped from what text() returns.
        const SearchQuery blank(QStringLiteral(" \t "));
        QVERIFY(blank.isEmpty());
        QCOMPARE(blank.text(), QString());
        QCOMPARE(SearchQuery(QStringLiteral("\tStraße  ")).text(), QStringLiteral("Straße"));
    }
};

QTEST_GUILESS_MAIN(SearchQueryTest)
#include "tst_searchquery.moc"
