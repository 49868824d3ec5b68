/*
 * Tests the business profile: its defaults on first launch, its paper sizes, its fourteen-key JSON
 * form, the invoice-number format, saving and loading through a settings file, an invoice's
 * snapshot of it, and the ProfileStore that holds it. Reading JSON is all or nothing. A missing or
 * null key falls back to that field's default, but a key of the wrong kind, a bad number or a
 * malformed document makes fromJSON return no profile, and loading then gives the default profile.
 * Each test writes its own settings file under one temporary directory and reopens a Preferences
 * on the same path to check what reached the disk. The store writes and signals only on a real
 * change, so an unreadable stored value stays on disk until then.
 */
#include "model/BusinessProfile.h"
#include "model/Invoice.h"
#include "model/ProfileStore.h"
#include "platform/Preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using Profile = std::optional<BusinessProfile>;
// Registers the optional profile with the meta-type system so it can be a QTest data column and be
// fetched with QFETCH; an empty optional stands for a failed read.
Q_DECLARE_METATYPE(Profile)

namespace {

// Every field away from its default, with texts a naive writer or reader would get wrong.
BusinessProfile unusualProfile()
{
    BusinessProfile p;
    p.name = QStringLiteral("Zoë & \"Sons\" ✓");
    p.address = QStringLiteral("Line 1\nLine 2\tTabbed\\");
    p.taxID = QStringLiteral("DE123");
    p.email = QStringLiteral("zoe@example.com");
    p.paymentInstructions = QStringLiteral("IBAN\u00A0DE00 0000");
    // A null prefix, unlike the default "INV", checks that an empty text is written and read back
    // rather than replaced by the default.
    p.invoicePrefix = QString();
    // The 64-bit extremes here and below check that integers survive JSON without passing through
    // a double, which holds only 53 bits exactly.
    p.nextInvoiceNumber = std::numeric_limits<qint64>::max();
    p.paperSize = PaperSize::a4;
    // Negative and zero values check that the reader does not clamp or reject them.
    p.roundingMinutes = -15;
    p.defaultDueDays = 0;
    p.defaultTaxBasisPoints = 825;
    p.taxLabel = QStringLiteral("VAT");
    p.resetNumberingYearly = true;
    p.numberingYear = std::numeric_limits<qint64>::min();
    return p;
}

// Builds a profile that differs from the default only in its name, the expected result of rows
// that set just "name".
BusinessProfile named(const QString& name)
{
    BusinessProfile p;
    p.name = name;
    return p;
}

} // namespace

class ProfileTest : public QObject
{
    Q_OBJECT

private:
    // One directory for the whole test object; each test picks its own file name, so no test sees
    // another's settings. QTemporaryDir removes it when the object is destroyed.
    QTemporaryDir m_dir;
    QString preferencesFile(const QString& name) const { return m_dir.filePath(name + QStringLiteral(".conf")); }

private Q_SLOTS:
    void firstLaunchGivesTheDefaults()
    {
        // No file of this name has been written, so every field must come from
        // loadBusinessProfile's defaults.
        Preferences defaults(preferencesFile(QStringLiteral("empty")));
        const BusinessProfile p = loadBusinessProfile(defaults);
        QCOMPARE(p.invoicePrefix, QStringLiteral("INV"));
        QCOMPARE(p.nextInvoiceNumber, 1);
        QCOMPARE(p.paperSize, PaperSize::letter);
        QCOMPARE(p.roundingMinutes, 6);
        QCOMPARE(p.defaultDueDays, 14);
        QCOMPARE(p.defaultTaxBasisPoints, 0);
        QCOMPARE(p.taxLabel, QStringLiteral("Tax"));
        QCOMPARE(p.resetNumberingYearly, false);
        QCOMPARE(p.numberingYear, 0);
        QVERIFY(p.name.isEmpty() && p.address.isEmpty() && p.taxID.isEmpty() && p.email.isEmpty() &&
                p.paymentInstructions.isEmpty());
    }

    void paperSizes()
    {
        // Raw values match exactly, so "A4" is not a paper size.
        QCOMPARE(allCases<PaperSize>(), (QList<PaperSize>{PaperSize::letter, PaperSize::a4}));
        QCOMPARE(fromRawValue<PaperSize>(QStringLiteral("a4")), std::optional(PaperSize::a4));
        QCOMPARE(fromRawValue<PaperSize>(QStringLiteral("A4")), std::nullopt);
        // Sizes are in PostScript points: letter is 8.5 × 11 inches × 72, and A4 is 210 × 297 mm
        // rounded to whole points.
        QCOMPARE(pointSize(PaperSize::letter), QSizeF(612, 792));
        QCOMPARE(pointSize(PaperSize::a4), QSizeF(595, 842));
    }

    void jsonWritesAll14KeysAndReadsBack()
    {
        const BusinessProfile p = unusualProfile();
        const QJsonObject o = QJsonDocument::fromJson(p.toJSON()).object();
        // Fourteen is one key per field, so even the null invoicePrefix is written.
        QCOMPARE(o.size(), 14);
        QCOMPARE(o.value(QStringLiteral("paperSize")).toString(), QStringLiteral("a4"));
        QVERIFY(o.value(QStringLiteral("resetNumberingYearly")).isBool());
        // fromJSON must give back a profile equal to the written one in every field, extremes and
        // special characters included.
        QCOMPARE(BusinessProfile::fromJSON(p.toJSON()), Profile(p));
        QCOMPARE(BusinessProfile::fromJSON(BusinessProfile().toJSON()), Profile(BusinessProfile()));
    }

    void fromJSON_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Profile>("profile");
        BusinessProfile a4;
        a4.paperSize = PaperSize::a4;
        BusinessProfile whole;
        whole.nextInvoiceNumber = 2;
        BusinessProfile largest;
        largest.nextInvoiceNumber = std::numeric_limits<qint64>::max();
        BusinessProfile beyondDouble;
        // One more than 2^53, so a reader that went through a double would round it to an even
        // neighbour.
        beyondDouble.numberingYear = 9007199254740993;
        BusinessProfile reset;
        reset.resetNumberingYearly = true;
        BusinessProfile withoutLabel = unusualProfile();
        withoutLabel.taxLabel = QStringLiteral("Tax");
        // Removing one key, or setting it to null, must reset only taxLabel to its default "Tax"
        // and keep every other unusual value.
        QJsonObject lacking = QJsonDocument::fromJson(unusualProfile().toJSON()).object();
        lacking.remove(QStringLiteral("taxLabel"));
        QJsonObject nulled = lacking;
        nulled.insert(QStringLiteral("taxLabel"), QJsonValue::Null);

        QTest::newRow("empty object") << QByteArray("{}") << Profile(BusinessProfile());
        QTest::newRow("name only") << QByteArray(R"({"name":"X"})") << Profile(named(QStringLiteral("X")));
        QTest::newRow("unknown key ignored")
            << QByteArray(R"({"name":"X","logo":[1,2]})") << Profile(named(QStringLiteral("X")));
        QTest::newRow("missing label keeps the rest") << QJsonDocument(lacking).toJson() << Profile(withoutLabel);
        QTest::newRow("null label keeps the rest") << QJsonDocument(nulled).toJson() << Profile(withoutLabel);
        QTest::newRow("a4") << QByteArray(R"({"paperSize":"a4"})") << Profile(a4);
        // A whole number written with a decimal point is accepted as the integer 2.
        QTest::newRow("whole number written with a point")
            << QByteArray(R"({"nextInvoiceNumber":2.0})") << Profile(whole);
        QTest::newRow("largest integer") << QByteArray(R"({"nextInvoiceNumber":9223372036854775807})")
                                         << Profile(largest);
        QTest::newRow("integer beyond a double's digits")
            << QByteArray(R"({"numberingYear":9007199254740993})") << Profile(beyondDouble);
        QTest::newRow("boolean") << QByteArray(R"({"resetNumberingYearly":true})") << Profile(reset);
        // Whole-read failures.
        QTest::newRow("unknown paper size") << QByteArray(R"({"name":"X","paperSize":"legal"})") << Profile();
        QTest::newRow("paper size in capitals") << QByteArray(R"({"paperSize":"A4"})") << Profile();
        QTest::newRow("paper size as a number") << QByteArray(R"({"paperSize":4})") << Profile();
        QTest::newRow("fraction for an integer") << QByteArray(R"({"name":"X","nextInvoiceNumber":1.5})") << Profile();
        QTest::newRow("text for an integer") << QByteArray(R"({"roundingMinutes":"6"})") << Profile();
        // 2^63 is one past the largest qint64, so it cannot be stored and the read fails.
        QTest::newRow("integer beyond 64 bits")
            << QByteArray(R"({"nextInvoiceNumber":9223372036854775808})") << Profile();
        QTest::newRow("huge number") << QByteArray(R"({"defaultDueDays":1e300})") << Profile();
        QTest::newRow("number for the boolean") << QByteArray(R"({"resetNumberingYearly":1})") << Profile();
        QTest::newRow("number for a text") << QByteArray(R"({"name":5})") << Profile();
        QTest::newRow("object for a text") << QByteArray(R"({"taxLabel":{}})") << Profile();
        // The document must be an object; an array or a bare null is rejected.
        QTest::newRow("array") << QByteArray("[]") << Profile();
        QTest::newRow("null document") << QByteArray("null") << Profile();
        QTest::newRow("not JSON") << QByteArray("not json") << Profile();
        // Dropping the last byte removes the closing brace, leaving invalid JSON.
        QTest::newRow("truncated") << BusinessProfile().toJSON().chopped(1) << Profile();
        QTest::newRow("empty") << QByteArray() << Profile();
    }
    void fromJSON()
    {
        QFETCH(QByteArray, json);
        QFETCH(Profile, profile);
        QCOMPARE(BusinessProfile::fromJSON(json), profile);
    }

    void formattedInvoiceNumber_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<qint64>("next");
        QTest::addColumn<qint64>("year");
        QTest::addColumn<QString>("number");
        // The number is prefix, dash, year, dash, then the counter padded with zeros to at least
        // three characters, e.g. 42 becomes "042".
        QTest::newRow("first") << "INV" << qint64(1) << qint64(2025) << "INV-2025-001";
        QTest::newRow("two digits") << "INV" << qint64(42) << qint64(2025) << "INV-2025-042";
        QTest::newRow("four digits") << "INV" << qint64(1234) << qint64(2025) << "INV-2025-1234";
        QTest::newRow("zero") << "INV" << qint64(0) << qint64(2025) << "INV-2025-000";
        QTest::newRow("empty prefix") << "" << qint64(1) << qint64(2025) << "-2025-001";
        // The sign counts towards the three characters.
        QTest::newRow("negative") << "INV" << qint64(-5) << qint64(2025) << "INV-2025--05";
        QTest::newRow("negative, two digits") << "INV" << qint64(-42) << qint64(2025) << "INV-2025--42";
        QTest::newRow("negative, three digits") << "INV" << qint64(-123) << qint64(2025) << "INV-2025--123";
        QTest::newRow("largest") << "A/B" << std::numeric_limits<qint64>::max() << qint64(2026)
                                 << "A/B-2026-9223372036854775807";
        QTest::newRow("smallest") << "INV" << std::numeric_limits<qint64>::min() << qint64(2026)
                                  << "INV-2026--9223372036854775808";
    }
    void formattedInvoiceNumber()
    {
        QFETCH(QString, prefix);
        QFETCH(qint64, next);
        QFETCH(qint64, year);
        QFETCH(QString, number);
        BusinessProfile p;
        p.invoicePrefix = prefix;
        p.nextInvoiceNumber = next;
        // The global qualifier is needed because this slot's own name hides the free function
        // inside the class.
        QCOMPARE(::formattedInvoiceNumber(p, year), number);
    }

    void saveAndLoadThroughTheFile()
    {
        const QString file = preferencesFile(QStringLiteral("roundTrip"));
        {
            Preferences defaults(file);
            saveBusinessProfile(unusualProfile(), defaults);
        }
        Preferences reopened(file);
        // The profile is stored as JSON bytes, not as text.
        QCOMPARE(reopened.value(PreferenceKey::businessProfile).typeId(), QMetaType::QByteArray);
        QCOMPARE(loadBusinessProfile(reopened), unusualProfile());
    }

    void unreadableStoredValuesGiveTheDefaultProfile_data()
    {
        QTest::addColumn<QVariant>("stored");
        // Valid JSON stored as a string is still rejected; loading needs a byte array.
        QTest::newRow("text instead of bytes") << QVariant(QString::fromUtf8(named(QStringLiteral("X")).toJSON()));
        QTest::newRow("a number") << QVariant(5);
        // The explicit length keeps the bytes after the literal's leading zero byte.
        QTest::newRow("bytes that are not JSON") << QVariant(QByteArray("\x00\xff garbage", 10));
        QTest::newRow("one key of the wrong kind")
            << QVariant(QByteArray(R"({"name":"X","resetNumberingYearly":"yes"})"));
    }
    void unreadableStoredValuesGiveTheDefaultProfile()
    {
        QFETCH(QVariant, stored);
        // A file per data row, named by its tag, keeps the rows' stored values apart.
        const QString file = preferencesFile(QString::fromLatin1(QTest::currentDataTag()));
        {
            Preferences defaults(file);
            defaults.setValue(PreferenceKey::businessProfile, stored);
        }
        Preferences reopened(file);
        QCOMPARE(loadBusinessProfile(reopened), BusinessProfile());
    }

    void snapshotProfile()
    {
        const InvoicePtr invoice = Invoice::make(QStringLiteral("INV-2025-001"), 0, 0, 0, 0);
        const BusinessProfile fallback = unusualProfile();
        // With no snapshot set, the fallback profile is returned.
        QCOMPARE(invoice->snapshotProfile(fallback), fallback);
        invoice->setBusinessSnapshot(QByteArray("not json"));
        QCOMPARE(invoice->snapshotProfile(fallback), fallback);
        invoice->setBusinessSnapshot(QByteArray(R"({"paperSize":"legal","name":"A"})"));
        // A snapshot that fails the whole read gives the fallback, not a partly filled profile.
        QCOMPARE(invoice->snapshotProfile(fallback), fallback);
        invoice->setBusinessSnapshot(QByteArray(R"({"name":"A"})"));
        // A readable snapshot replaces the fallback wholly: keys it lacks take the defaults, not
        // the fallback's values.
        QCOMPARE(invoice->snapshotProfile(fallback), named(QStringLiteral("A")));
    }

    void storeLoadsAtCreation()
    {
        const QString file = preferencesFile(QStringLiteral("load"));
        {
            Preferences defaults(file);
            saveBusinessProfile(unusualProfile(), defaults);
        }
        Preferences defaults(file);
        const ProfileStore store(defaults);
        QCOMPARE(store.profile(), unusualProfile());
        // The store keeps a reference to the Preferences it was given, not a copy.
        QCOMPARE(&store.preferences(), &defaults);
    }

    void storeWritesOncePerRealChange()
    {
        const QString file = preferencesFile(QStringLiteral("writes"));
        Preferences defaults(file);
        ProfileStore store(defaults);
        QSignalSpy notified(&store, &ProfileStore::profileChanged);
        QSignalSpy written(&defaults, &Preferences::changed);

        // Setting a profile equal to the loaded default neither signals nor writes, so the key is
        // still absent.
        store.setProfile(BusinessProfile());
        QCOMPARE(notified.size(), 0);
        QCOMPARE(written.size(), 0);
        QVERIFY(!defaults.contains(PreferenceKey::businessProfile));

        BusinessProfile edited = store.profile();
        edited.taxLabel = QStringLiteral("VAT");
        store.setProfile(edited);
        // Repeating the same profile is not a change, so each count stays at one.
        store.setProfile(edited);
        QCOMPARE(notified.size(), 1);
        QCOMPARE(written.size(), 1);
        // Preferences::changed carries the written key as its first argument.
        QCOMPARE(written.first().first().value<PreferenceKey>(), PreferenceKey::businessProfile);
        QCOMPARE(store.profile(), edited);

        edited.nextInvoiceNumber = 2;
        store.setProfile(edited);
        QCOMPARE(notified.size(), 2);
        QCOMPARE(written.size(), 2);

        // Written at once: another reader of the file sees the whole new profile.
        Preferences reader(file);
        QCOMPARE(loadBusinessProfile(reader), edited);
    }

    void unreadableValueStaysUntilARealChange()
    {
        const QString file = preferencesFile(QStringLiteral("unreadable"));
        const QByteArray unreadable(R"({"name":"Kept","paperSize":"legal"})");
        Preferences defaults(file);
        defaults.setValue(PreferenceKey::businessProfile, unreadable);
        ProfileStore store(defaults);
        // The stored value fails to read, so the store starts with the default profile.
        QCOMPARE(store.profile(), BusinessProfile());

        store.setProfile(BusinessProfile());
        // Setting the same default is no real change, so the unreadable bytes stay on disk
        // untouched.
        QCOMPARE(defaults.value(PreferenceKey::businessProfile).toByteArray(), unreadable);

        store.setProfile(named(QStringLiteral("New")));
        // A real change replaces the unreadable value with the new profile.
        QCOMPARE(loadBusinessProfile(defaults), named(QStringLiteral("New")));
    }

    // A profile stored as a list (a hand-edited file) has lost its quoting in the reading: the
    // copy kept aside is the settings file itself, byte for byte.
    void aListValueIsKeptAsideAsTheSettingsFile()
    {
        const QString file = preferencesFile(QStringLiteral("list"));
        // QSettings reads an unquoted value with commas from an INI file as a string list, which
        // is why the store cannot read it as JSON.
        const QByteArray written =
            "[General]\nbusinessProfile={\"name\": \"Studio Nord\", \"nextInvoiceNumber\": 42}\n";
        {
            QFile settings(file);
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write(written);
        }
        Preferences defaults(file);
        QCOMPARE(defaults.value(PreferenceKey::businessProfile).typeId(), QMetaType::QStringList);
        const ProfileStore store(defaults);
        QCOMPARE(store.profile(), BusinessProfile());
        QVERIFY(store.unreadableCopy().endsWith(QStringLiteral(".conf")));
        QFile copy(store.unreadableCopy());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The copy matches the written file byte for byte.
        QCOMPARE(copy.readAll(), written);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(ProfileTest)
#include "tst_profile.moc"
