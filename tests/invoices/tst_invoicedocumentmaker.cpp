// The invoice's document is outdated by a change of the business profile only where the page
// prints it: the sender's details only while the invoice keeps no copy of its own, the paper
// always.
#include "InvoiceFixture.h"
#include "invoices/InvoiceDocumentMaker.h"

#include <QSignalSpy>
#include <QtTest>

using ProfileChange = void (*)(BusinessProfile&);
// Registers the function-pointer type with Qt's meta-type system, which QTest::addColumn and
// QFETCH need before a column can hold a ProfileChange.
Q_DECLARE_METATYPE(ProfileChange)

class InvoiceDocumentMakerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs one profile change with the outdated signals it must cause. The six sender
    // fields outdate only the maker whose invoice prints the current profile, paperSize outdates
    // both makers, and the numbering and default fields outdate neither.
    void outdatedByWhatThePagePrints_data()
    {
        QTest::addColumn<ProfileChange>("change");
        // Whether it outdates an invoice printing the current profile, and one keeping its own.
        QTest::addColumn<bool>("outdatesCurrent");
        QTest::addColumn<bool>("outdatesKept");
        // The lambdas passed to row capture nothing, so each one converts to a plain ProfileChange
        // function pointer.
        const auto row = [](const char* name, ProfileChange change, bool current, bool kept) {
            QTest::newRow(name) << change << current << kept;
        };
        row(
            "name", [](BusinessProfile& p) { p.name = QStringLiteral("Doe & Partners"); }, true, false);
        row(
            "address", [](BusinessProfile& p) { p.address = QStringLiteral("1 Quay"); }, true, false);
        row(
            "email", [](BusinessProfile& p) { p.email = QStringLiteral("jane@doe.test"); }, true, false);
        row(
            "taxID", [](BusinessProfile& p) { p.taxID = QStringLiteral("DE123"); }, true, false);
        row(
            "paymentInstructions", [](BusinessProfile& p) { p.paymentInstructions = QStringLiteral("IBAN"); }, true,
            false);
        row(
            "taxLabel", [](BusinessProfile& p) { p.taxLabel = QStringLiteral("VAT"); }, true, false);
        row(
            "paperSize", [](BusinessProfile& p) { p.paperSize = PaperSize::a4; }, true, true);
        row(
            "invoicePrefix", [](BusinessProfile& p) { p.invoicePrefix = QStringLiteral("BILL"); }, false, false);
        row(
            "nextInvoiceNumber", [](BusinessProfile& p) { p.nextInvoiceNumber = 7; }, false, false);
        row(
            "numberingYear", [](BusinessProfile& p) { p.numberingYear = 2024; }, false, false);
        row(
            "resetNumberingYearly", [](BusinessProfile& p) { p.resetNumberingYearly = true; }, false, false);
        row(
            "roundingMinutes", [](BusinessProfile& p) { p.roundingMinutes = 15; }, false, false);
        row(
            "defaultDueDays", [](BusinessProfile& p) { p.defaultDueDays = 30; }, false, false);
        row(
            "defaultTaxBasisPoints", [](BusinessProfile& p) { p.defaultTaxBasisPoints = 1900; }, false, false);
    }
    void outdatedByWhatThePagePrints()
    {
        QFETCH(ProfileChange, change);
        QFETCH(bool, outdatesCurrent);
        QFETCH(bool, outdatesKept);
        InvoiceFixture f;
        const ClientPtr harbor = f.client(QStringLiteral("Harbor"));
        const ProjectPtr design = f.project(QStringLiteral("Design"), harbor);
        const Instant issued = f.at(2025, 3, 10, 9);
        const Instant due = f.at(2025, 3, 24, 9);
        const InvoicePtr current = f.invoice(QStringLiteral("INV-2025-001"), harbor, QStringLiteral("draft"), issued,
                                             due, {f.entry(f.at(2025, 3, 4, 9), 5400, design)});
        const InvoicePtr kept = f.invoice(QStringLiteral("INV-2025-002"), harbor, QStringLiteral("sent"), issued, due,
                                          {f.entry(f.at(2025, 3, 5, 9), 3600, design)});
        // Storing the profile's JSON on this invoice makes it the one that keeps its own copy, so
        // later changes to the sender fields must not reach its page.
        kept->setBusinessSnapshot(f.profiles.profile().toJSON());
        f.context().save();
        InvoiceDocumentMaker currentMaker(f.environment(), current);
        InvoiceDocumentMaker keptMaker(f.environment(), kept);
        // Both makers make their document before the spies exist, so an outdated signal from this
        // first make is never counted; only the change at 81 can add to the counts.
        currentMaker.make();
        keptMaker.make();
        QSignalSpy currentOutdated(&currentMaker, &InvoiceDocumentMaker::outdated);
        QSignalSpy keptOutdated(&keptMaker, &InvoiceDocumentMaker::outdated);

        // Exactly one signal is expected from a maker that the change outdates, so a maker that
        // emits twice for a single change also fails.
        f.setProfile(change);
        QCOMPARE(currentOutdated.size(), outdatesCurrent ? 1 : 0);
        QCOMPARE(keptOutdated.size(), outdatesKept ? 1 : 0);
    }
};

QTEST_MAIN(InvoiceDocumentMakerTest)
#include "tst_invoicedocumentmaker.moc"
