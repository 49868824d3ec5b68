#include "LargeInvoice.h"
#include "LibraryGenerator.h"
#include "SharedBySize.h"

#include "invoicing/InvoiceBuilder.h"
#include "invoicing/InvoiceCalculator.h"
#include "model/ModelContainer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr size_t invoicedEntries = 10'000;

// The generated library, in a file or in memory only, and a period holding exactly 10,000
// unbilled entries of its main client. Made once each: making it takes longer than every
// measurement together.
struct InvoicingLibrary
{
    explicit InvoicingLibrary(bool inFile)
        : container(inFile ? ModelContainer::open(folder.filePath(QStringLiteral("Pellwick.sqlite")))
                           : ModelContainer::inMemory())
    {
        LibraryGenerator::generate(context());
        client = context()
                     .fetch<Client>(FetchDescriptor<Client>{
                         [](const Client& c) { return c.name() == QStringLiteral("Client 1"); }})
                     .front();
        FetchDescriptor<TimeEntry> unbilled;
        unbilled.predicate = [this](const TimeEntry& e) { return !e.invoice() && e.project()->client() == client; };
        unbilled.sortBy = [](const TimeEntry& a, const TimeEntry& b) { return a.start() < b.start(); };
        const auto entries = context().fetch(unbilled);
        from = entries.at(0)->start();
        to = entries.at(invoicedEntries)->start();
    }

    static InvoicingLibrary& shared(bool inFile)
    {
        static InvoicingLibrary file(true);
        static InvoicingLibrary memory(false);
        return inFile ? file : memory;
    }

    ModelContext& context() { return container->mainContext(); }
    InvoiceBuilder builder()
    {
        return InvoiceBuilder(
            context(), [] { return 1'800'000'000.0; }, Calendar{});
    }

    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    ClientPtr client;
    Instant from = 0;
    Instant to = 0;
};

// Selecting, numbering, linking and saving 10,000 entries; the invoice is deleted again outside
// the measurement. The library in memory shows what the file's save adds.
void BM_InvoiceBuild(benchmark::State& state)
{
    InvoicingLibrary& library = InvoicingLibrary::shared(state.range(0) != 0);
    for (auto _ : state) {
        BusinessProfile profile;
        auto invoice = library.builder().buildInvoice(library.client, library.from, library.to, 825, profile);
        state.PauseTiming();
        if (invoice->entries().size() != invoicedEntries)
            state.SkipWithError("the period does not hold 10,000 entries");
        library.builder().deleteInvoice(invoice);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvoiceBuild)->ArgName("file")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// What every screen showing the invoice does: its lines and totals from its 10,000 entries.
void BM_InvoiceTotals(benchmark::State& state)
{
    InvoicingLibrary& library = InvoicingLibrary::shared(true);
    BusinessProfile profile;
    auto invoice = library.builder().buildInvoice(library.client, library.from, library.to, 825, profile);
    for (auto _ : state)
        benchmark::DoNotOptimize(InvoiceCalculator::invoiceTotals(*invoice));
    library.builder().deleteInvoice(invoice);
}
BENCHMARK(BM_InvoiceTotals)->Unit(benchmark::kMillisecond);

// The total an invoice list shows, priced on first sight of an invoice of 20,000 and 200,000
// entries across 50 projects: the invoices screen's first show pays it on the UI thread.
void BM_InvoiceListTotal(benchmark::State& state)
{
    const LargeInvoice& large = sharedBySize<LargeInvoice>(int(state.range(0)));
    qint64 total = 0;
    for (auto _ : state) {
        // As the list's cache asks: with the projects whose rates the total depends on.
        std::vector<ProjectPtr> pricedAtProjectRate;
        benchmark::DoNotOptimize(total = InvoiceCalculator::invoiceTotalCents(*large.invoice, &pricedAtProjectRate));
    }
    state.counters["nsPerEntry"] =
        benchmark::Counter(double(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InvoiceListTotal)->ArgName("entries")->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace
