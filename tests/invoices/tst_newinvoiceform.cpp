/*
 * Drives NewInvoiceForm, the sheet's logic without widgets, against an InvoiceFixture whose clock
 * stands at Wednesday 12 March 2025. Each test builds clients, projects and entries through the
 * fixture, then calls prepareInvoiceDefaults as the sheet does when shown. It then reads the
 * chosen client, preset, tax text, preview and pricing, or calls createInvoice and checks the
 * stored invoice, the billed entries and the profile's numbering. Faults set on the context make
 * saving fail, so a failed create can be shown to leave nothing behind.
 */
#include "InvoiceFixture.h"
#include "invoices/NewInvoiceForm.h"
#include "invoicing/InvoiceCalculator.h"
#include "model/DateFormatter.h"
#include "model/Formatting.h"

#include <QTest>

// Today is Wednesday 12 March 2025: last week is 3-9 March, this week 10-16 March.
class NewInvoiceFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<InvoiceFixture> f;

    // A new form on the fixture's context, profiles, clock and calendar; initial is the client the
    // form was opened for, null when it is opened from the list, and the two cases choose the
    // period differently.
    std::unique_ptr<NewInvoiceForm> form(const ClientPtr& initial = nullptr)
    {
        return std::make_unique<NewInvoiceForm>(f->context(), f->profiles, f->clock.clock(), f->calendar, initial);
    }

    // The period as the user's locale writes it, first through last day.
    static QString datesText(Instant first, Instant last)
    {
        const DateFormatter& dates = mediumDateFormatter();
        // Both ends are inclusive days, unlike the exclusive end the range itself carries: last
        // week is shown as 3 to 9 March while the invoice's period ends at 10 March.
        return dates.string(first) + QStringLiteral(" – ") + dates.string(last);
    }

    // Counts stored invoices, so a failed create can be shown to have left none.
    qsizetype invoiceCount() { return f->context().fetchCount<Invoice>(); }

private Q_SLOTS:
    // A fresh fixture for each test, so clients, entries, profile settings and injected faults
    // never carry over.
    void init() { f = std::make_unique<InvoiceFixture>(); }

    void defaultsWithoutClients()
    {
        // With no clients the form still takes its tax from the profile default, 825 basis points
        // read as 8.25. The period falls back to last week, 3 to 9 March, and without a client
        // there is nothing to preview or create.
        f->setProfile([](BusinessProfile& p) { p.defaultTaxBasisPoints = 825; });
        const auto sheet = form();
        sheet->prepareInvoiceDefaults({});
        QCOMPARE(sheet->client(), nullptr);
        QCOMPARE(sheet->taxText(), QStringLiteral("8.25"));
        QCOMPARE(sheet->preset(), DateRangePreset::lastWeek);
        QCOMPARE(sheet->datesText(), datesText(f->at(2025, 3, 3), f->at(2025, 3, 9)));
        QCOMPARE(sheet->currencyCode(), QStringLiteral("USD"));
        QVERIFY(sheet->previewEntries().empty());
        QVERIFY(!sheet->canCreate());
    }

    // From the list: the first client, and the first of last week, this week, last month and this
    // month in which it has something to bill.
    void periodProposedFromTheList_data()
    {
        // The form tries last week, this week, last month and this month in that order, and each
        // row's day is first matched by the expected preset. 4 March is also in this month, but
        // last week comes first; 1 March is only in this month; 10 January matches none, so the
        // default stays.
        QTest::addColumn<QDateTime>("entryStart");
        QTest::addColumn<DateRangePreset>("preset");
        const QTimeZone berlin("Europe/Berlin");
        // Each start is 9:00 on its day, well away from midnight, so which day the entry falls on
        // is not in doubt.
        auto day = [&](int month, int d) { return QDateTime(QDate(2025, month, d), QTime(9, 0), berlin); };
        QTest::newRow("last week") << day(3, 4) << DateRangePreset::lastWeek;
        QTest::newRow("this week") << day(3, 11) << DateRangePreset::thisWeek;
        QTest::newRow("last month") << day(2, 10) << DateRangePreset::lastMonth;
        QTest::newRow("this month, before last week") << day(3, 1) << DateRangePreset::thisMonth;
        QTest::newRow("nothing recent stays on last week") << day(1, 10) << DateRangePreset::lastWeek;
    }

    void periodProposedFromTheList()
    {
        QFETCH(QDateTime, entryStart);
        QFETCH(DateRangePreset, preset);
        const ClientPtr alpha = f->client(QStringLiteral("Alpha"));
        const ClientPtr beta = f->client(QStringLiteral("Beta"));
        f->entry(toInstant(entryStart), 3600, f->project(QStringLiteral("Web"), alpha));
        // Beta has work last week in every row, yet Alpha is chosen and only Alpha's entry decides
        // the period: the first client in the list wins.
        f->entry(f->at(2025, 3, 4, 9), 3600, f->project(QStringLiteral("App"), beta));
        const auto sheet = form();
        sheet->prepareInvoiceDefaults({alpha, beta});
        QCOMPARE(sheet->client(), alpha);
        QCOMPARE(sheet->preset(), preset);
    }

    void initialClientBillsAllItsUnbilledTime()
    {
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        const ProjectPtr web = f->project(QStringLiteral("Web"), acme);
        f->entry(f->at(2025, 2, 3, 9), 3600, web);
        f->entry(f->at(2025, 3, 12, 8), 1800, web);
        // With its end cleared this entry is running, so it is not billable and only the two
        // finished entries are previewed.
        f->entry(f->at(2025, 3, 12, 9, 30), 600, web)->setEnd(std::nullopt); // running
        const auto sheet = form(acme);
        sheet->prepareInvoiceDefaults({acme});
        QCOMPARE(sheet->client(), acme);
        // Opened for a client, the form covers all its unbilled time as a custom range, from its
        // earliest entry's start to now, instead of a preset.
        QCOMPARE(sheet->preset(), DateRangePreset::custom);
        QCOMPARE(sheet->customFrom(), f->at(2025, 2, 3, 9));
        QCOMPARE(sheet->customTo(), f->clock.now());
        QCOMPARE(sheet->datesText(), datesText(f->at(2025, 2, 3), f->at(2025, 3, 12)));
        QCOMPARE(sheet->previewEntries().size(), size_t(2));

        // A client with nothing unbilled falls back to last week, with an empty preview.
        const ClientPtr idle = f->client(QStringLiteral("Idle"));
        const auto empty = form(idle);
        empty->prepareInvoiceDefaults({acme, idle});
        QCOMPARE(empty->client(), idle);
        QCOMPARE(empty->preset(), DateRangePreset::lastWeek);
        QVERIFY(empty->previewEntries().empty());
    }

    void customDaysInEitherOrder()
    {
        const auto sheet = form();
        // From is set later than To. The form orders them and widens the range to whole days, so
        // 10 March 15:00 and 3 March 8:00 give 3 March 0:00 up to the exclusive 11 March 0:00.
        sheet->setPreset(DateRangePreset::custom);
        sheet->setCustomFrom(f->at(2025, 3, 10, 15));
        sheet->setCustomTo(f->at(2025, 3, 3, 8));
        QCOMPARE(sheet->selectedInvoiceRange(), DateInterval({f->at(2025, 3, 3), f->at(2025, 3, 11)}));
        // Across the clock change the last day is 23 hours long and still whole.
        sheet->setCustomTo(f->at(2025, 3, 30, 12));
        QCOMPARE(sheet->selectedInvoiceRange(), DateInterval({f->at(2025, 3, 10), f->at(2025, 3, 31)}));
    }

    void pricesTheWorkedExample_data()
    {
        // The same rate, written once with a decimal point and once with a decimal comma, must
        // parse alike.
        QTest::addColumn<QString>("tax");
        QTest::newRow("point") << QStringLiteral("8.25");
        QTest::newRow("comma") << QStringLiteral("8,25");
    }

    void pricesTheWorkedExample()
    {
        QFETCH(QString, tax);
        const ClientPtr client = f->client(QStringLiteral("Harbor"));
        const ProjectPtr design = f->project(QStringLiteral("Design"), client);
        design->setRateOverrideCents(9000);
        // The results fit rounding each entry up to whole 6-minute steps. 3730.4 s becomes 3960 s
        // and 1200.5 s becomes 1440 s, for 5400 s or 1.50 h. At 9000 cents an hour that is 13500
        // cents; 8.25 % of it is 1113.75, priced as 1114, for a total of 14614.
        f->entry(f->at(2025, 3, 4, 9), 3730.4, design);
        f->entry(f->at(2025, 3, 5, 9), 1200.5, design);
        const auto sheet = form();
        sheet->prepareInvoiceDefaults({client});
        sheet->setTaxText(tax);
        const InvoiceCalculator::Totals& priced = sheet->pricing();
        QCOMPARE(priced.lines.size(), size_t(1));
        QCOMPARE(priced.lines[0].projectName, QStringLiteral("Design"));
        QCOMPARE(priced.lines[0].seconds, 5400.0);
        QCOMPARE(priced.lines[0].amountCents, 13500);
        QCOMPARE(priced.subtotalCents, 13500);
        QCOMPARE(priced.taxCents, 1114);
        QCOMPARE(priced.totalCents, 14614);
        QVERIFY(sheet->canCreate());
    }

    void taxText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("basisPoints"); // -1: refused
        // Empty text means zero tax, but text of only spaces is refused. Anything above 100
        // percent is refused too, while exactly 100 is accepted.
        QTest::newRow("empty means no tax") << QString() << qint64(0);
        QTest::newRow("whole") << QStringLiteral("20") << qint64(2000);
        QTest::newRow("all of it") << QStringLiteral("100") << qint64(10000);
        QTest::newRow("blanks") << QStringLiteral("   ") << qint64(-1);
        QTest::newRow("no digits") << QStringLiteral("abc") << qint64(-1);
        QTest::newRow("above 100") << QStringLiteral("100.01") << qint64(-1);
    }

    void taxText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, basisPoints);
        const ClientPtr client = f->client(QStringLiteral("Harbor"));
        // One hour at the fixture's default rate prices at 10000 cents, so tax in cents equals the
        // basis points: 2000 basis points give 2000 cents.
        f->entry(f->at(2025, 3, 4, 9), 3600, f->project(QStringLiteral("Web"), client));
        const auto sheet = form();
        sheet->prepareInvoiceDefaults({client});
        sheet->setTaxText(text);
        QCOMPARE(sheet->parsedTaxBasisPoints().value_or(-1), basisPoints);
        QCOMPARE(sheet->canCreate(), basisPoints >= 0);
        // A refused text prices without tax.
        QCOMPARE(sheet->pricing().taxCents, std::max<qint64>(basisPoints, 0));
    }

    void anotherClientBringsItsTaxAndKeepsThePeriod()
    {
        // The client's own 825 basis points win over the profile's 1900. Choosing a client without
        // its own rate, or no client, replaces even a typed rate with the profile default, while
        // the chosen preset is kept.
        f->setProfile([](BusinessProfile& p) { p.defaultTaxBasisPoints = 1900; });
        const ClientPtr own = f->client(QStringLiteral("Own"));
        own->setTaxBasisPoints(825);
        const ClientPtr plain = f->client(QStringLiteral("Plain"));
        const auto sheet = form();
        sheet->prepareInvoiceDefaults({own, plain});
        QCOMPARE(sheet->taxText(), QStringLiteral("8.25"));
        sheet->setPreset(DateRangePreset::thisYear);
        sheet->setTaxText(QStringLiteral("5"));
        sheet->setClient(plain);
        QCOMPARE(sheet->taxText(), QStringLiteral("19"));
        QCOMPARE(sheet->preset(), DateRangePreset::thisYear);
        sheet->setClient(nullptr);
        QCOMPARE(sheet->taxText(), QStringLiteral("19"));
    }

    void nextNumber_data()
    {
        // next is the profile's next number and year is the year it last numbered in. Today's
        // year, 2025, goes into the text, and the number is padded to three digits. With yearly
        // reset an earlier stored year restarts at 1, while 0, never numbered, keeps the stored
        // next number.
        QTest::addColumn<qint64>("next");
        QTest::addColumn<bool>("yearly");
        QTest::addColumn<qint64>("year");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded") << qint64(7) << false << qint64(2024) << QStringLiteral("INV-2025-007");
        QTest::newRow("yearly reset in a new year")
            << qint64(57) << true << qint64(2024) << QStringLiteral("INV-2025-001");
        QTest::newRow("yearly, same year") << qint64(57) << true << qint64(2025) << QStringLiteral("INV-2025-057");
        QTest::newRow("yearly, never numbered") << qint64(57) << true << qint64(0) << QStringLiteral("INV-2025-057");
    }

    void nextNumber()
    {
        QFETCH(qint64, next);
        QFETCH(bool, yearly);
        QFETCH(qint64, year);
        QFETCH(QString, text);
        f->setProfile([&](BusinessProfile& p) {
            p.nextInvoiceNumber = next;
            p.resetNumberingYearly = yearly;
            p.numberingYear = year;
        });
        QCOMPARE(form()->nextNumberText(), text);
        // Reading the next number only previews it: the profile's counter is not advanced.
        QCOMPARE(f->profiles.profile().nextInvoiceNumber, next);
    }

    void createBillsTheEntriesAndAdvancesTheNumbering()
    {
        f->setProfile([](BusinessProfile& p) { p.nextInvoiceNumber = 7; });
        const ClientPtr client = f->client(QStringLiteral("Harbor"));
        const ProjectPtr web = f->project(QStringLiteral("Web"), client);
        const TimeEntryPtr one = f->entry(f->at(2025, 3, 4, 9), 3600, web);
        const TimeEntryPtr two = f->entry(f->at(2025, 3, 5, 9), 1800, web);
        // The subtitle's number is taken: the invoice takes the next free one.
        f->invoice(QStringLiteral("INV-2025-007"), client, QStringLiteral("paid"), f->at(2025, 1, 1),
                   f->at(2025, 1, 15));
        f->context().save();

        const auto sheet = form();
        sheet->prepareInvoiceDefaults({client});
        sheet->setTaxText(QStringLiteral("19"));
        QCOMPARE(sheet->nextNumberText(), QStringLiteral("INV-2025-007"));
        const InvoicePtr invoice = sheet->createInvoice();
        QVERIFY(invoice);
        QCOMPARE(sheet->error(), std::nullopt);
        // INV-2025-007 is already taken by the paid invoice, so the new one skips to 008, and the
        // counter moves one past the number used, to 9.
        QCOMPARE(invoice->number(), QStringLiteral("INV-2025-008"));
        QCOMPARE(invoice->taxRateBasisPoints(), 1900);
        // Last week as a half-open range: from 3 March up to, but not including, 10 March.
        QCOMPARE(invoice->periodStart(), f->at(2025, 3, 3));
        QCOMPARE(invoice->periodEnd(), f->at(2025, 3, 10));
        QCOMPARE(one->invoice(), invoice);
        QCOMPARE(two->invoice(), invoice);
        // createInvoice saves the context itself, leaving no pending changes.
        QVERIFY(!f->context().hasChanges());
        QCOMPARE(f->profiles.profile().nextInvoiceNumber, 9);
        QCOMPARE(f->profiles.profile().numberingYear, 2025);
    }

    void failedSaveLeavesNothingBehind()
    {
        f->setProfile([](BusinessProfile& p) { p.nextInvoiceNumber = 7; });
        const ClientPtr client = f->client(QStringLiteral("Harbor"));
        const TimeEntryPtr entry = f->entry(f->at(2025, 3, 4, 9), 3600, f->project(QStringLiteral("Web"), client));
        f->context().save();
        const auto sheet = form();
        sheet->prepareInvoiceDefaults({client});

        // Every save fails while this flag is set. It is cleared before the checks so that later
        // saves, including the retry below, go through.
        f->context().faults().save = true;
        QCOMPARE(sheet->createInvoice(), nullptr);
        f->context().faults().save = false;
        QVERIFY(sheet->error() && !sheet->error()->isEmpty());
        // The failed create is undone completely: no invoice, the entry unbilled and without a
        // billed rate, no pending changes, and the number not spent.
        QCOMPARE(invoiceCount(), 0);
        QCOMPARE(entry->invoice(), nullptr);
        QCOMPARE(entry->billedRateCents(), std::nullopt);
        QVERIFY(!f->context().hasChanges());
        QCOMPARE(f->profiles.profile().nextInvoiceNumber, 7);

        // The next try goes through with the same number.
        const InvoicePtr invoice = sheet->createInvoice();
        QVERIFY(invoice);
        QCOMPARE(invoice->number(), QStringLiteral("INV-2025-007"));
    }

    void entriesGoneBeforeCreateShowTheBuildError()
    {
        const ClientPtr client = f->client(QStringLiteral("Harbor"));
        const TimeEntryPtr entry = f->entry(f->at(2025, 3, 4, 9), 3600, f->project(QStringLiteral("Web"), client));
        const auto sheet = form();
        sheet->prepareInvoiceDefaults({client});
        QVERIFY(sheet->canCreate());
        // The entry vanishes after the preview, so canCreate was true, but building the invoice
        // finds nothing to bill and reports that as the form's error.
        f->context().deleteRecord(entry);
        QCOMPARE(sheet->createInvoice(), nullptr);
        QCOMPARE(sheet->error(), QStringLiteral("There are no unbilled, finished entries for this client and range."));
        QCOMPARE(invoiceCount(), 0);
    }

    void clientDeletedWhileOpen()
    {
        const ClientPtr client = f->client(QStringLiteral("Harbor"));
        f->entry(f->at(2025, 3, 4, 9), 3600, f->project(QStringLiteral("Web"), client));
        const auto sheet = form(client);
        sheet->prepareInvoiceDefaults({client});
        QVERIFY(sheet->canCreate());
        f->context().deleteRecord(client);
        f->context().save();
        // refresh makes the form reread the store after the save; after that the deleted client's
        // preview is empty and create does nothing.
        sheet->refresh();
        QVERIFY(sheet->previewEntries().empty());
        QVERIFY(!sheet->canCreate());
        QCOMPARE(sheet->createInvoice(), nullptr);
        QCOMPARE(invoiceCount(), 0);
    }
};

// The form has no widgets, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(NewInvoiceFormTest)
#include "tst_newinvoiceform.moc"
