/*
 * Checks makeRenderModel, which turns an invoice, its client and entries, a business profile,
 * locale settings and a calendar into the ready-formatted texts of an invoice page. Each test
 * builds a fresh Fixture: an in-memory store with one client, two projects billed at €90 and €50,
 * and three entries linked to one invoice. The test changes one input on the invoice or the
 * profile and compares fields of the result with expected strings. Fixture::rows() is the
 * reference row list: each project row followed by its entry rows. Nothing is shared between
 * tests.
 */
#include "TestCalendars.h"
#include "invoicing/InvoiceRenderModel.h"
#include "invoicing/LogoStore.h"
#include "model/ModelContainer.h"

#include <QTest>

namespace {

using Row = InvoiceRenderModel::Row;

// All four locale slots of enUS are US English, so dates read "Mar 31, 2026" with a decimal point,
// while the currency symbol follows the invoice's currency code, not the locale.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const RegionSettings enUS{english, english, english, english};

// An invoice for March 2026 (Berlin) with two Design entries at $90.00 and one Support entry.
struct Fixture
{
    // Each Fixture owns its own in-memory store, so no test sees another test's records.
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    Calendar berlin = TestCalendars::berlin();
    ClientPtr client = Client::make(QStringLiteral("Northwind Traders"));
    InvoicePtr invoice;

    Fixture()
    {
        ModelContext& context = container->mainContext();
        client->setAddress(QStringLiteral("400 Market Street\nSan Francisco"));
        client->setEmail(QStringLiteral("accounts@northwind.example"));
        client->setCurrencyCode(QStringLiteral("EUR"));
        context.insert(client);
        auto design = Project::make(QStringLiteral("Design"), client);
        // Rates are in cents: 9000 is the €90.00 and 5000 the €50.00 that rows() expects.
        design->setRateOverrideCents(9000);
        auto support = Project::make(QStringLiteral("Support"), client);
        support->setRateOverrideCents(5000);
        // The issue date is 31 March and the due date is 14 days of 86400 seconds later, 14 April.
        // The period runs from 1 March to the start of 1 April, and the model shows that as ending
        // on 31 March.
        invoice = Invoice::make(QStringLiteral("INV-2026-014"), at(31), at(31) + 14 * 86400, at(1),
                                TestCalendars::at(berlin, 2026, 4, 1));
        invoice->setClient(client);
        // An empty invoice currency leaves the client's EUR in effect, so amounts come out with
        // the euro sign. withoutClient shows the USD fallback used when there is no client either.
        invoice->setCurrencyCode(QString());
        // rows() expects these grouped under their projects, Design's two entries and then
        // Support's, even though Support's entry on the 4th lies between Design's entries in time.
        entry(design, at(3, 9), 3600, QStringLiteral("Wireframes"));
        entry(design, at(5, 9), 1800, QString());
        entry(support, at(4, 9), 0.2, QStringLiteral("Call"));
    }

    // An instant on a Berlin wall-clock day of March 2026, at hour 0 unless an hour is given.
    Instant at(int day, int hour = 0) const { return TestCalendars::at(berlin, 2026, 3, day, hour); }

    // seconds is a double so a sub-second length, such as the 0.2 s support call, can be given.
    void entry(const ProjectPtr& project, Instant start, double seconds, const QString& notes)
    {
        auto e = TimeEntry::make(start, project);
        e->setEnd(start + seconds);
        e->setNotes(notes);
        e->setInvoice(invoice);
    }

    // Uses an empty profile by default and passes a null QImage as the logo.
    // logoFromTheStoreUnlessGiven covers the call without a logo argument.
    InvoiceRenderModel model(const BusinessProfile& profile = {}) const
    {
        return makeRenderModel(*invoice, profile, enUS, berlin, QImage());
    }

    // The rows of the invoice: 6-minute steps give 1.00 h and 0.50 h of Design; the 0.2 s
    // support call counts as 0.
    static QList<Row> rows()
    {
        // Amounts: Design has 1.50 h at €90.00, which is €135.00. Support has 0.00 h at €50.00,
        // which is €0.00. Together they give the €135.00 subtotal that texts() expects.
        return {
            Row::project(QStringLiteral("Design"), QStringLiteral("1.50"), QStringLiteral("€90.00"),
                         QStringLiteral("€135.00")),
            Row::entry(QStringLiteral("Mar 3, 2026"), QStringLiteral("Wireframes"), QStringLiteral("1.00")),
            Row::entry(QStringLiteral("Mar 5, 2026"), QString(), QStringLiteral("0.50")),
            Row::project(QStringLiteral("Support"), QStringLiteral("0.00"), QStringLiteral("€50.00"),
                         QStringLiteral("€0.00")),
            Row::entry(QStringLiteral("Mar 4, 2026"), QStringLiteral("Call"), QStringLiteral("0.00")),
        };
    }
};

} // namespace

class InvoiceRenderModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts()
    {
        Fixture f;
        BusinessProfile profile;
        profile.name = QStringLiteral("Harbor Lane Studio");
        profile.address = QStringLiteral("12 Harbor Lane");
        profile.email = QStringLiteral("billing@harborlane.example");
        profile.taxID = QStringLiteral("US-94");
        // Padded on purpose: the payment instructions are expected back untrimmed, unlike the
        // notes.
        profile.paymentInstructions = QStringLiteral("  IBAN DE89  ");
        // The leading and trailing spaces and blank lines are expected to be trimmed, leaving
        // "Thanks!".
        f.invoice->setNotes(QStringLiteral(" \n Thanks!\n\n "));
        const InvoiceRenderModel m = f.model(profile);
        QCOMPARE(m.number, QStringLiteral("INV-2026-014"));
        QCOMPARE(m.issueDate, QStringLiteral("Mar 31, 2026"));
        QCOMPARE(m.dueDate, QStringLiteral("Apr 14, 2026"));
        // The period's end, midnight at the start of 1 April, is shown as the last day it covers,
        // 31 March.
        QCOMPARE(m.period, QStringLiteral("Mar 1, 2026 \u2013 Mar 31, 2026"));
        // With no business snapshot on the invoice, the sender comes from the profile passed in.
        // senderFromTheSnapshot covers the other case.
        QCOMPARE(m.business, (InvoiceRenderModel::Party{profile.name, profile.address, profile.email, profile.taxID}));
        // The client is given no tax ID, so that part of billTo stays empty.
        QCOMPARE(m.billTo, (InvoiceRenderModel::Party{QStringLiteral("Northwind Traders"),
                                                      QStringLiteral("400 Market Street\nSan Francisco"),
                                                      QStringLiteral("accounts@northwind.example"), QString()}));
        const QList<Row> rows = f.rows();
        QCOMPARE(m.rows, rows);
        QCOMPARE(m.subtotal, QStringLiteral("€135.00"));
        // The fixture sets no tax rate, so there is no tax line and the total equals the subtotal.
        QCOMPARE(m.taxLabel, std::nullopt);
        QCOMPARE(m.total, QStringLiteral("€135.00"));
        QCOMPARE(m.paymentInstructions, QStringLiteral("  IBAN DE89  "));
        QCOMPARE(m.notes, QStringLiteral("Thanks!"));

        // Without entry details only the project rows remain, which are indices 0 and 3 of the
        // full list.
        f.invoice->setShowsEntryDetails(false);
        QCOMPARE(f.model(profile).rows, (QList<Row>{rows.at(0), rows.at(3)}));
        // Notes made only of whitespace collapse to an empty string.
        f.invoice->setNotes(QStringLiteral(" \n\t "));
        QCOMPARE(f.model(profile).notes, QString());
    }

    // A page asks for its rows alone: any slice holds the texts of the same slice of all rows,
    // across lines and past the end.
    void rowSlices_data()
    {
        // With entry details the full list has 5 rows (0 to 4); without them it has 2. A slice
        // that starts at or past the end, or has a count of 0, is expected to be empty, as
        // QList::mid gives it.
        QTest::addColumn<bool>("entries");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("first line") << true << 0 << 3;
        // Rows 2 and 3: Design's second entry, then the Support project row.
        QTest::newRow("across two lines") << true << 2 << 2;
        QTest::newRow("a line's project row alone") << true << 3 << 1;
        QTest::newRow("last entry") << true << 4 << 1;
        QTest::newRow("past the end") << true << 3 << 10;
        QTest::newRow("at the end") << true << 5 << 1;
        QTest::newRow("none") << true << 1 << 0;
        QTest::newRow("lines only, second") << false << 1 << 1;
        QTest::newRow("lines only, past the end") << false << 0 << 5;
    }

    void rowSlices()
    {
        QFETCH(bool, entries);
        QFETCH(int, first);
        QFETCH(int, count);
        Fixture f;
        f.invoice->setShowsEntryDetails(entries);
        // The expected list is built the same way as in texts(): only the project rows when entry
        // details are off.
        const QList<Row> all = entries ? Fixture::rows() : QList<Row>{Fixture::rows().at(0), Fixture::rows().at(3)};
        const InvoiceRenderModel m = f.model();
        QCOMPARE(m.rows.size(), all.size());
        QCOMPARE(m.rows.mid(first, count), all.mid(first, count));
        // Changing a row keeps the others as they were written.
        InvoiceRenderModel changed = m;
        // The rename must reach neither the copy's later rows nor the original m, which must still
        // equal all afterwards.
        changed.rows[0].name = QStringLiteral("Renamed");
        QCOMPARE(changed.rows.toList().mid(1), all.mid(1));
        QCOMPARE(m.rows.toList(), all);
    }

    void taxLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("basisPoints");
        QTest::addColumn<std::optional<QString>>("text");
        // A rate of 0 basis points means no tax line at all, whatever the label.
        QTest::newRow("none") << QStringLiteral("VAT") << qint64(0) << std::optional<QString>();
        // One basis point is a hundredth of a percent, shown with two decimals as 0.01%.
        QTest::newRow("one basis point") << QStringLiteral("VAT") << qint64(1)
                                         << std::optional(QStringLiteral("VAT (0.01%)"));
        // An empty label falls back to "Tax", and 825 basis points read as 8.25%.
        QTest::newRow("empty label") << QString() << qint64(825) << std::optional(QStringLiteral("Tax (8.25%)"));
        // 2000 basis points is a whole 20%, expected without trailing decimals.
        QTest::newRow("whole percent") << QStringLiteral("VAT") << qint64(2000)
                                       << std::optional(QStringLiteral("VAT (20%)"));
    }

    void taxLabel()
    {
        QFETCH(QString, label);
        QFETCH(qint64, basisPoints);
        QFETCH(std::optional<QString>, text);
        Fixture f;
        f.invoice->setTaxRateBasisPoints(basisPoints);
        BusinessProfile profile;
        profile.taxLabel = label;
        QCOMPARE(f.model(profile).taxLabel, text);
    }

    void senderFromTheSnapshot()
    {
        Fixture f;
        BusinessProfile old;
        old.address = QStringLiteral("Old Street 1");
        // The snapshot is the profile as JSON, taken when it held the old address. While it is
        // set, that address wins over the profile passed in.
        f.invoice->setBusinessSnapshot(old.toJSON());
        BusinessProfile current;
        current.address = QStringLiteral("New Road 2");
        QCOMPARE(f.model(current).business.address, QStringLiteral("Old Street 1"));
        // Clearing the snapshot sends the model back to the current profile.
        f.invoice->setBusinessSnapshot(std::nullopt);
        QCOMPARE(f.model(current).business.address, QStringLiteral("New Road 2"));
    }

    void withoutClient()
    {
        Fixture f;
        // With no client, billTo is expected to be an all-empty Party.
        f.invoice->setClient(nullptr);
        const InvoiceRenderModel m = f.model();
        QCOMPARE(m.billTo, InvoiceRenderModel::Party());
        // Without a client the currency falls back to USD.
        QCOMPARE(m.subtotal, QStringLiteral("$135.00"));
    }

    void period_data()
    {
        QTest::addColumn<int>("startDay");
        QTest::addColumn<int>("endDay");
        QTest::addColumn<QString>("text");
        // A period that ends at the start of 6 March covers only 5 March.
        QTest::newRow("one day") << 5 << 6 << QStringLiteral("Mar 5, 2026 \u2013 Mar 5, 2026");
        // An end before the start is expected to show as the day before the start, the same text
        // an end equal to the start would give.
        QTest::newRow("end before start") << 5 << 2 << QStringLiteral("Mar 5, 2026 \u2013 Mar 4, 2026");
    }

    void period()
    {
        QFETCH(int, startDay);
        QFETCH(int, endDay);
        QFETCH(QString, text);
        Fixture f;
        f.invoice->setPeriodStart(f.at(startDay));
        f.invoice->setPeriodEnd(f.at(endDay));
        QCOMPARE(f.model().period, text);
    }

    void logoFromTheStoreUnlessGiven()
    {
        Fixture f;
        // The first check expects no stored logo, so this test depends on the data folder holding
        // none when it starts.
        QCOMPARE(makeRenderModel(*f.invoice, {}, enUS, f.berlin).logo, std::nullopt);
        QImage image(30, 10, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // The image is first saved to the system temp folder, because saveLogo takes a file path.
        QVERIFY(image.save(QDir::temp().filePath(QStringLiteral("picked.png"))));
        LogoStore::saveLogo(QDir::temp().filePath(QStringLiteral("picked.png")));
        // 30 × 10 is small enough to be stored unscaled, so it comes back at its own size.
        QCOMPARE(makeRenderModel(*f.invoice, {}, enUS, f.berlin).logo->size(), QSize(30, 10));
        // A logo passed in wins over the stored one: the 5 × 5 copy comes back, not the stored 30
        // × 10.
        QCOMPARE(makeRenderModel(*f.invoice, {}, enUS, f.berlin, image.scaled(5, 5)).logo->size(), QSize(5, 5));
    }
};

QTEST_GUILESS_MAIN(InvoiceRenderModelTest)
#include "tst_invoicerendermodel.moc"
