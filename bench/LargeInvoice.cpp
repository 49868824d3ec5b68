/*
 * Builds the fixture in its own in-memory container. Only the client is inserted into the main
 * context; the invoice, projects and entries are tied to it through their setters.
 */
#include "LargeInvoice.h"

LargeInvoice::LargeInvoice(int entries) : entries(entries)
{
    constexpr Instant start = 1'772'323'200; // 2026-03-01 00:00 UTC
    ModelContext& context = container->mainContext();
    auto client = Client::make(QStringLiteral("Northwind Traders"));
    client->setAddress(QStringLiteral("400 Market Street, Suite 9\nSan Francisco, CA 94105"));
    context.insert(client);
    // Issued 31 days after start and due 45 days after, it bills the period from start to 31 days
    // later; 86400 is the number of seconds in a day.
    invoice = Invoice::make(QStringLiteral("INV-2026-014"), start + 31 * 86400, start + 45 * 86400, start,
                            start + 31 * 86400);
    invoice->setClient(client);
    // 2000 basis points is a 20% tax rate.
    invoice->setTaxRateBasisPoints(2000);
    invoice->setNotes(QStringLiteral("Thank you for your business."));
    std::vector<ProjectPtr> projects;
    for (int p = 0; p < 50; ++p) {
        projects.push_back(Project::make(QStringLiteral("Project %1").arg(p + 1), client));
        // Rates cycle through seven values from 9000 to 12000 cents; for example, p = 6 gives 9000
        // + 3000.
        projects.back()->setRateOverrideCents(9000 + 500 * (p % 7));
    }
    for (int e = 0; e < entries; ++e) {
        // Entries start 2400 s apart and cycle through the 50 projects. Each lasts 1800 + 60·(e %
        // 60) seconds: e = 5 gives 2100 s.
        auto entry = TimeEntry::make(start + e * 2400.0, projects[size_t(e % 50)]);
        entry->setEnd(start + e * 2400.0 + 1800 + 60 * (e % 60));
        entry->setNotes(QStringLiteral("Design review and follow-up notes, item %1").arg(e + 1));
        entry->setInvoice(invoice);
    }
    profile.name = QStringLiteral("Harbor Lane Studio");
    profile.address = QStringLiteral("12 Harbor Lane\nPortland, ME 04101");
    profile.paymentInstructions = QStringLiteral("Bank transfer to IBAN DE89 3704 0044 0532 0130 00");
    logo.fill(QColor(30, 60, 160));
}
