// Every export a user can start, run through the action of its screen, at 10,000, 100,000 and
// 1,000,000 entries: the invoice PDF (an invoice of that many entries, listed on its pages), the
// invoice's pane with its preview, the timesheet's CSV of every entry and the backup. The time is
// the whole action's, the save panel answered at once; stallMs is the longest the main thread did
// not run its events (stallCpuMs its own processor time in that gap, mainCpuMs in all).
#include "BenchmarkEnvironment.h"
#include "LargeInvoice.h"
#include "LibraryGenerator.h"
#include "SharedBySize.h"
#include "StallMeter.h"
#include "TestDesktopServices.h"
#include "app/GeneralSettings.h"
#include "common/ScreenEnvironment.h"
#include "invoices/InvoiceActions.h"
#include "invoices/InvoiceDetailView.h"
#include "invoices/InvoicePreview.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "model/UserError.h"
#include "platform/Preferences.h"
#include "timesheet/TimesheetModel.h"
#include "timesheet/TimesheetView.h"
#include "ui/ProgressDialog.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int sizes[] = {10'000, 100'000, 1'000'000};
const Calendar berlin{QTimeZone("Europe/Berlin"), Qt::Monday};

// What the screens are made with, around one library.
struct Screens
{
    explicit Screens(ModelContext& context, Instant now) : context(context), now(now)
    {
        // Every save panel answers with one file in the private folder.
        desktop.answer = folder.filePath(QStringLiteral("export"));
    }

    ScreenEnvironment environment()
    {
        return benchmarkEnvironment(
            timer, profiles, context, preferences, [this] { return now; }, [] { return berlin; }, desktop);
    }

    ModelContext& context;
    Instant now;
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    TimerService timer{context, [this] { return now; }};
    ProfileStore profiles{preferences};
    TestDesktopServices desktop;
};

// Runs `action` once per iteration under the stall meter and reports the main thread's figures;
// between two, the event loop takes `settlingTurns` turns untimed.
template <class Action>
void measure(benchmark::State& state, Action action, int settlingTurns = 1)
{
    StallMeter meter;
    double stall = 0;
    double stallCpu = 0;
    double cpu = 0;
    for (auto _ : state) {
        meter.start();
        action();
        meter.stop();
        stall = std::max(stall, meter.longestWallMs);
        stallCpu = std::max(stallCpu, meter.longestCpuMs);
        cpu += meter.totalCpuMs;
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int turn = 0; turn < settlingTurns; ++turn)
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["stallMs"] = stall;
    state.counters["stallCpuMs"] = stallCpu;
    state.counters["mainCpuMs"] = cpu / double(state.iterations());
}

// Shows an invoice's pane and waits until its pages are made.
void showSettled(InvoiceDetailView& pane)
{
    pane.resize(840, 820);
    pane.show();
    while (!pane.preview()->isVisible() || pane.isMakingDocument())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

void BM_ExportsInvoicePDF(benchmark::State& state)
{
    LargeInvoice& large = sharedBySize<LargeInvoice>(int(state.range(0)));
    Screens screens(large.container->mainContext(), 1'800'000'000);
    screens.profiles.setProfile(large.profile);
    QWidget window;
    window.show();
    const InvoiceActions actions(screens.environment(), large.invoice);
    measure(state, [&] {
        // The pane's busy dialog, as the pane makes it.
        ProgressDialog progress(QStringLiteral("Exporting\u2026"), &window);
        try {
            actions.exportPDF(screens.desktop.answer, progress.writeRunner(), progress.pieceRunner());
        } catch (const UserError&) {
            state.SkipWithError("the export failed");
        }
    });
}
BENCHMARK(BM_ExportsInvoicePDF)
    ->ArgName("entries")
    ->Arg(sizes[0])
    ->Arg(sizes[1])
    ->Arg(sizes[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The invoice selected: its pane made and shown, until the preview shows its first page.
void BM_ExportsInvoicePreview(benchmark::State& state)
{
    LargeInvoice& large = sharedBySize<LargeInvoice>(int(state.range(0)));
    Screens screens(large.container->mainContext(), 1'800'000'000);
    screens.profiles.setProfile(large.profile);
    measure(state, [&] {
        auto pane = std::make_unique<InvoiceDetailView>(screens.environment(), large.invoice, [] {});
        pane->resize(840, 820);
        pane->show();
        QCoreApplication::processEvents();
        while (!pane->preview()->isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_ExportsInvoicePreview)
    ->ArgName("entries")
    ->Arg(sizes[0])
    ->Arg(sizes[1])
    ->Arg(sizes[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// An invoice's pane open with its pages shown while the library changes: a timer started and
// stopped on another client's project (unrelated: 0), or an entry of the invoice edited
// (related: 1), until the pane has settled.
void BM_ExportsInvoicePaneChange(benchmark::State& state)
{
    LargeInvoice& large = sharedBySize<LargeInvoice>(int(state.range(0)));
    ModelContext& context = large.container->mainContext();
    Screens screens(context, 1'800'000'000);
    screens.profiles.setProfile(large.profile);
    const ClientPtr otherClient = Client::make(QStringLiteral("Other Client"));
    const ProjectPtr other = Project::make(QStringLiteral("Other Project"), otherClient);
    context.insert(other);
    InvoiceDetailView pane(screens.environment(), large.invoice, [] {});
    showSettled(pane);
    const TimeEntryPtr edited = large.invoice->entries().at(large.invoice->entries().size() / 2);
    const bool related = state.range(1) == 1;
    int round = 0;
    measure(state, [&] {
        if (related)
            edited->setNotes(QStringLiteral("Edited %1").arg(++round));
        else if (screens.timer.running())
            screens.timer.stopTracking();
        else
            screens.timer.startTracking(other);
        QCoreApplication::processEvents();
        while (pane.isMakingDocument())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    });
    if (screens.timer.running())
        screens.timer.stopTracking();
    context.deleteRecord(otherClient);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_ExportsInvoicePaneChange)
    ->ArgNames({"entries", "related"})
    ->ArgsProduct({{sizes[0], sizes[1], sizes[2]}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4);

// "Copy Email Text" from the More menu of an invoice's open pane, until the clipboard holds it.
void BM_ExportsInvoiceEmailText(benchmark::State& state)
{
    LargeInvoice& large = sharedBySize<LargeInvoice>(int(state.range(0)));
    Screens screens(large.container->mainContext(), 1'800'000'000);
    screens.profiles.setProfile(large.profile);
    InvoiceDetailView pane(screens.environment(), large.invoice, [] {});
    showSettled(pane);
    measure(state, [&] {
        const int before = screens.desktop.copiedTexts.size();
        pane.copyEmailText();
        while (screens.desktop.copiedTexts.size() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
}
BENCHMARK(BM_ExportsInvoiceEmailText)
    ->ArgName("entries")
    ->Arg(sizes[0])
    ->Arg(sizes[1])
    ->Arg(sizes[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A generated library, from a private copy of the cached file.
struct OpenedLibrary
{
    explicit OpenedLibrary(int entries) : entries(entries)
    {
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        QFile::copy(LibraryGenerator::cachedLibrary(entries), path);
        container = ModelContainer::open(path);
        screens = std::make_unique<Screens>(container->mainContext(), LibraryGenerator::libraryEnd(entries));
    }

    int entries;
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<Screens> screens;
};

// Every entry of the library shown (a custom range over all of it), then Export CSV.
void BM_ExportsTimesheetCSV(benchmark::State& state)
{
    OpenedLibrary& library = sharedBySize<OpenedLibrary>(int(state.range(0)));
    TimesheetView view(library.screens->environment());
    view.model().setPresetSelection(DateRangePreset::custom);
    view.model().setCustomFrom(LibraryGenerator::firstStart - 86400);
    view.model().setCustomTo(LibraryGenerator::libraryEnd(library.entries) + 86400);
    view.resize(1000, 800);
    view.show();
    // The screen lays itself out over several turns of the event loop once shown, and again once
    // an export's dialog has gone: each export starts on a window at rest, as a click finds it.
    constexpr int settlingTurns = 30;
    for (int turn = 0; turn < settlingTurns; ++turn)
        QCoreApplication::processEvents();
    state.counters["rows"] = double(view.model().filteredEntries().size());
    measure(
        state, [&] { view.commands().exportCSV(); }, settlingTurns);
}
BENCHMARK(BM_ExportsTimesheetCSV)
    ->ArgName("entries")
    ->Arg(sizes[0])
    ->Arg(sizes[1])
    ->Arg(sizes[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ExportsBackup(benchmark::State& state)
{
    OpenedLibrary& library = sharedBySize<OpenedLibrary>(int(state.range(0)));
    Screens& screens = *library.screens;
    GeneralSettings settings(screens.profiles, screens.context, screens.preferences, screens.desktop,
                             LoginItem(screens.folder.filePath(QStringLiteral("autostart.desktop")), QString()),
                             nullptr);
    settings.show();
    QCoreApplication::processEvents();
    measure(state, [&] { settings.exportBackup(); });
    state.counters["bytes"] = double(QFile(screens.folder.filePath(QStringLiteral("export"))).size());
}
BENCHMARK(BM_ExportsBackup)
    ->ArgName("entries")
    ->Arg(sizes[0])
    ->Arg(sizes[1])
    ->Arg(sizes[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
