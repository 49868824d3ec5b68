// Exporting a large invoice: the render model and the PDF of about 30 pages.
#include "LargeInvoice.h"
#include "invoicing/InvoicePDFRenderer.h"
#include "invoicing/InvoicePage.h"
#include "invoicing/InvoiceRenderModel.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Each iteration rebuilds the render model, writes the PDF and splits the model into pages again,
// so all three steps count in the timed loop.
void BM_ExportInvoicePDF(benchmark::State& state)
{
    const LargeInvoice large(1000);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const RegionSettings formats{english, english, english, english};
    const Calendar calendar{QTimeZone("Europe/Berlin"), Qt::Monday};
    QTemporaryDir dir;
    // The temporary folder lives until the function returns, so every iteration overwrites the
    // same invoice.pdf inside it.
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    qsizetype pages = 0;
    for (auto _ : state) {
        const InvoiceRenderModel model = makeRenderModel(*large.invoice, large.profile, formats, calendar, large.logo);
        InvoicePDFRenderer::renderInvoicePDF(model, PaperSize::letter, path);
        pages = makePages(model).size();
    }
    // Only the last iteration's page count survives the loop and is reported.
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ExportInvoicePDF)->Unit(benchmark::kMillisecond);

} // namespace
