// Opening the tray panel on a library of decades of use: what showing it builds (the running
// card, the continue row, the recent projects, today's and this week's totals) must fit in one
// frame (16 ms).
#include "LibraryGenerator.h"
#include "menubar/MenuBarPanel.h"
#include "model/ModelContainer.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr Instant libraryEnd = 1'765'000'000.0;

struct PanelLibrary
{
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    TimerService timer{container->mainContext(), [] { return libraryEnd; }};
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};

    PanelLibrary()
    {
        generateLibrary(container->mainContext(), {}, libraryEnd);
        container->mainContext().save();
        preferences.setValue(Preferences::Key::weeklyGoalHours, 40);
    }
};

PanelLibrary& library()
{
    static PanelLibrary shared;
    return shared;
}

void openPanel(benchmark::State& state, bool running)
{
    PanelLibrary& lib = library();
    if (running)
        lib.timer.continueTracking(lib.timer.lastStoppedEntry());
    MenuBarPanel panel(lib.timer, lib.preferences, Calendar::current());
    for (auto _ : state) {
        panel.show();
        state.PauseTiming();
        panel.hide();
        // Lets the widgets retired by the previous opening go, outside the measurement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    if (running)
        lib.timer.stopTracking();
}

void BM_OpenMenuBarPanelIdle(benchmark::State& state)
{
    openPanel(state, false);
}
BENCHMARK(BM_OpenMenuBarPanelIdle)->Unit(benchmark::kMillisecond);

void BM_OpenMenuBarPanelRunning(benchmark::State& state)
{
    openPanel(state, true);
}
BENCHMARK(BM_OpenMenuBarPanelRunning)->Unit(benchmark::kMillisecond);

} // namespace
