// The invoices screens on the benchmark library (10 clients, 100,000 entries, 500 invoices): the
// new-invoice sheet's live price of the main client's whole unbilled time, the preview of a
// 1,000-entry invoice with its entries listed (32 pages), and the Invoices section: the list with
// its summary, selecting another invoice, and switching the status filter.
#include "BenchmarkEnvironment.h"
#include "LibraryGenerator.h"
#include "TestDesktopServices.h"
#include "common/ScreenEnvironment.h"
#include "invoices/InvoiceDetailView.h"
#include "invoices/InvoicePreview.h"
#include "invoices/InvoicesView.h"
#include "invoices/NewInvoiceForm.h"
#include "invoicing/InvoiceBuilder.h"
#include "invoicing/InvoiceRenderModel.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr Instant libraryEnd = LibraryGenerator::firstStart + 100'000 * LibraryGenerator::entrySpacing;
const Calendar berlin{QTimeZone("Europe/Berlin"), Qt::Monday};

struct InvoicesLibrary
{
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    TimerService timer{container->mainContext(), [] { return libraryEnd; }};
    ProfileStore profiles{preferences};
    TestDesktopServices desktop;
    ClientPtr mainClient;

    InvoicesLibrary()
    {
        LibraryGenerator::generate(context());
        mainClient =
            context()
                .fetch(FetchDescriptor<Client>{[](const Client& c) { return c.name() == QStringLiteral("Client 1"); }})
                .front();
        QCoreApplication::processEvents();
    }

    static InvoicesLibrary& shared()
    {
        static InvoicesLibrary library;
        return library;
    }

    ModelContext& context() { return container->mainContext(); }
    ScreenEnvironment environment()
    {
        return benchmarkEnvironment(
            timer, profiles, context(), preferences, [] { return libraryEnd; }, [] { return berlin; }, desktop);
    }
};

// One change of the sheet: another client, another period or another tax text, each pricing the
// whole unbilled time of the main client (custom period over everything) again.
void BM_NewInvoiceLivePrice(benchmark::State& state)
{
    InvoicesLibrary& library = InvoicesLibrary::shared();
    NewInvoiceForm form(
        library.context(), library.profiles, [] { return libraryEnd; }, berlin, library.mainClient);
    const std::vector<ClientPtr> clients = library.context().fetch(FetchDescriptor<Client>());
    form.prepareInvoiceDefaults(clients);
    const ClientPtr other = clients.back() == library.mainClient ? clients.front() : clients.back();
    int change = 0;
    for (auto _ : state) {
        switch (change++ % 3) {
        case 0:
            form.setTaxText(change % 2 ? QStringLiteral("8.25") : QStringLiteral("19"));
            break;
        case 1:
            form.setClient(other);
            form.setClient(library.mainClient);
            break;
        case 2:
            form.setPreset(DateRangePreset::thisYear);
            form.setPreset(DateRangePreset::custom);
            break;
        }
        benchmark::DoNotOptimize(form.pricing().totalCents);
    }
    state.counters["entries"] = double(form.previewEntries().size());
}
BENCHMARK(BM_NewInvoiceLivePrice)->Unit(benchmark::kMillisecond);

// A 1,000-entry invoice with its entries listed: the preview made and its first page in view
// drawn; only the pages in view keep pixels.
void BM_InvoicePreviewFirstPage(benchmark::State& state)
{
    InvoicesLibrary& library = InvoicesLibrary::shared();
    static InvoicePtr large = [&] {
        FetchDescriptor<TimeEntry> unbilled;
        unbilled.predicate = [&](const TimeEntry& e) {
            return !e.invoice() && e.project()->client() == library.mainClient;
        };
        unbilled.sortKey = [](const TimeEntry& e) { return e.start(); };
        const auto entries = library.context().fetch(unbilled);
        BusinessProfile profile;
        InvoicePtr invoice =
            InvoiceBuilder(
                library.context(), [] { return libraryEnd; }, berlin)
                .buildInvoice(library.mainClient, entries.at(0)->start(), entries.at(1000)->start(), 825, profile);
        invoice->setShowsEntryDetails(true);
        return invoice;
    }();
    int pages = 0;
    int held = 0;
    for (auto _ : state) {
        // As in the pane: a scroll view 600 high, shown and painted.
        auto area = std::make_unique<QScrollArea>();
        area->resize(480, 600);
        auto* preview =
            new InvoicePreview(makeRenderModel(*large, BusinessProfile(), RegionSettings::current(), berlin),
                               PaperSize::letter, 430);
        area->setWidget(preview);
        area->show();
        QCoreApplication::processEvents();
        pages = preview->pageCount();
        held = preview->cachedPageCount();
        state.PauseTiming();
        area.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["held"] = held;
}
BENCHMARK(BM_InvoicePreviewFirstPage)->Unit(benchmark::kMillisecond);

// The Invoices section made and shown with its list, summary and the newest invoice's pane.
void BM_InvoicesListBuild(benchmark::State& state)
{
    InvoicesLibrary& library = InvoicesLibrary::shared();
    for (auto _ : state) {
        auto view = std::make_unique<InvoicesView>(library.environment());
        view->resize(1180, 820);
        view->show();
        view->appear();
        QCoreApplication::processEvents();
        // Taking the screen down is no part of building it.
        state.PauseTiming();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvoicesListBuild)->Unit(benchmark::kMillisecond);

struct ShownScreen
{
    InvoicesView view;
    explicit ShownScreen(InvoicesLibrary& library) : view(library.environment())
    {
        view.resize(1180, 820);
        view.show();
        view.appear();
        QCoreApplication::processEvents();
    }
};

// Another invoice selected: its pane built, laid out and painted with the first preview page.
void BM_InvoicesSelectAnother(benchmark::State& state)
{
    ShownScreen screen(InvoicesLibrary::shared());
    const std::vector<InvoicePtr> invoices = screen.view.filteredInvoices();
    size_t next = 0;
    for (auto _ : state) {
        screen.view.setSelection(invoices.at(++next % invoices.size())->persistentModelID());
        benchmark::DoNotOptimize(screen.view.grab(QRect(340, 0, 840, 820)));
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvoicesSelectAnother)->Unit(benchmark::kMillisecond);

// The status filter switched between "All" and "Overdue", the list laid out again.
void BM_InvoicesFilterSwitch(benchmark::State& state)
{
    ShownScreen screen(InvoicesLibrary::shared());
    bool overdue = false;
    for (auto _ : state) {
        overdue = !overdue;
        screen.view.setFilter(overdue ? InvoiceList::StatusFilter::overdue : InvoiceList::StatusFilter::all);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_InvoicesFilterSwitch)->Unit(benchmark::kMillisecond);

} // namespace
