/*
 * Checks how CSVDecoding turns raw file bytes into text. A data-driven table pairs byte arrays
 * with the string decode must return, covering byte-order marks, UTF-16 and single-byte fallbacks.
 * One test decodes a fixture file and hands the text to CSVImporter::parseRows to check that its
 * accented names survive. The last test checks that the strict utf8 helper rejects malformed input
 * where decode would fall back.
 */
#include "exchange/CSVDecoding.h"
#include "exchange/CSVImporter.h"

#include <QFile>
#include <QTest>

class CSVDecodingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // A leading UTF-8 byte-order mark stays in the decoded text as U+FEFF instead of being
        // stripped, so whatever reads the text next has to cope with it.
        QTest::newRow("UTF-8, byte-order mark kept") << QByteArray("\xEF\xBB\xBF"
                                                                   "Caf\xC3\xA9")
                                                     << QStringView(u"\uFEFFCafé").toString();
        // The explicit length of 10 is needed because the literal holds zero bytes, which would
        // otherwise end the array early.
        QTest::newRow("UTF-16 LE after its mark") << QByteArray("\xFF\xFE"
                                                                "C\0a\0f\0\xE9\0",
                                                                10)
                                                  << "Café";
        QTest::newRow("UTF-16 BE after its mark") << QByteArray("\xFE\xFF\0C\0a\0f\0\xE9", 10) << "Café";
        // Even length, so it would read as UTF-16 if that were tried without a mark.
        QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80 5!") << "Café € 5!";
        // A UTF-16 mark alone does not force UTF-16: when the rest fails to decode, the bytes fall
        // through to a single-byte reading, so four bytes give four characters, a NUL among them.
        QTest::newRow("UTF-16 mark with an unpaired surrogate falls through")
            << QByteArray("\xFF\xFE\x00\xD8", 4) << QStringView(u"ÿþ\u0000Ø", 4).toString();
        // Malformed UTF-8 is no error for decode; it falls back like other input that isn't UTF-8.
        QTest::newRow("truncated UTF-8 sequence") << QByteArray("ab\xC3") << "abÃ";
        QTest::newRow("unassigned in Windows-1252: Mac Roman") << QByteArray("\x81ngstr\x9Am") << "Ångström";
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(CSVDecoding::decode(bytes), text);
    }

    void windows1252FileImportsWithItsLetters()
    {
        QFile file(QStringLiteral(PELLWICK_TEST_DATA "/csv-windows-1252.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An even size is what makes a wrong UTF-16 guess possible, so the fixture must keep it
        // for this test to mean anything.
        QCOMPARE(bytes.size() % 2, 0);
        const auto rows = CSVImporter::parseRows(CSVDecoding::decode(bytes), QTimeZone::utc());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].client, "Café Müller");
        QCOMPARE(rows[0].project, "Résumés");
        QCOMPARE(rows[0].notes, "Crème brûlée – € 5!");
    }

    void strictUtf8()
    {
        // utf8 returns an empty result on invalid input, where decode would fall back to another
        // encoding.
        QVERIFY(!CSVDecoding::utf8("Caf\xE9"));
        QVERIFY(!CSVDecoding::utf8("\xED\xA0\x80")); // an encoded surrogate
        // Empty input is valid UTF-8 and gives an empty string, not an empty result.
        QCOMPARE(CSVDecoding::utf8(""), QString());
    }
};

QTEST_GUILESS_MAIN(CSVDecodingTest)
#include "tst_csvdecoding.moc"
