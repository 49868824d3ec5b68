// Exporting a large invoice: the render model and the PDF of about 30 pages.
#include "invoicing/InvoicePDFRenderer.h"
#include "invoicing/InvoicePage.h"
#include "invoicing/InvoiceRenderModel.h"
#include "model/ModelContainer.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One client, 50 projects, 1,000 finished entries of 30 to 90 minutes with notes, all billed
// with entry details, and a logo: 1,050 table rows.
struct LargeInvoice
{
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    InvoicePtr invoice;
    BusinessProfile profile;
    QImage logo{400, 100, QImage::Format_ARGB32};

    LargeInvoice()
    {
        constexpr Instant start = 1'772'323'200; // 2026-03-01 00:00 UTC
        ModelContext& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Northwind Traders"));
        client->setAddress(QStringLiteral("400 Market Street, Suite 9\nSan Francisco, CA 94105"));
        context.insert(client);
        invoice = Invoice::make(QStringLiteral("INV-2026-014"), start + 31 * 86400, start + 45 * 86400, start,
                                start + 31 * 86400);
        invoice->setClient(client);
        invoice->setTaxRateBasisPoints(2000);
        invoice->setNotes(QStringLiteral("Thank you for your business."));
        std::vector<ProjectPtr> projects;
        for (int p = 0; p < 50; ++p) {
            projects.push_back(Project::make(QStringLiteral("Project %1").arg(p + 1), client));
            projects.back()->setRateOverrideCents(9000 + 500 * (p % 7));
        }
        for (int e = 0; e < 1000; ++e) {
            auto entry = TimeEntry::make(start + e * 2400.0, projects[e % 50]);
            entry->setEnd(start + e * 2400.0 + 1800 + 60 * (e % 60));
            entry->setNotes(QStringLiteral("Design review and follow-up notes, item %1").arg(e + 1));
            entry->setInvoice(invoice);
        }
        profile.name = QStringLiteral("Harbor Lane Studio");
        profile.address = QStringLiteral("12 Harbor Lane\nPortland, ME 04101");
        profile.paymentInstructions = QStringLiteral("Bank transfer to IBAN DE89 3704 0044 0532 0130 00");
        logo.fill(QColor(30, 60, 160));
    }
};

void BM_ExportInvoicePDF(benchmark::State& state)
{
    const LargeInvoice large;
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const Calendar calendar{QTimeZone("Europe/Berlin"), Qt::Monday};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    qsizetype pages = 0;
    for (auto _ : state) {
        const InvoiceRenderModel model = makeRenderModel(*large.invoice, large.profile, locale, calendar, large.logo);
        InvoicePDFRenderer::renderInvoicePDF(model, PaperSize::letter, path);
        pages = makePages(model).size();
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ExportInvoicePDF)->Unit(benchmark::kMillisecond);

} // namespace
