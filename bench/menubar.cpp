// Opening the tray panel on a library of decades of use, after the store changed while it was
// closed: what opening builds and lays out (the running card, the continue row, the recent
// projects, today's and this week's totals) must fit in one frame (16 ms).
#include "LibraryGenerator.h"
#include "invoicing/LogoStore.h"
#include "menubar/MenuBarPanel.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimeEntry.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "platform/gui/SystemDesktopServices.h"
#include "ui/Appearance.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Just after the generated library's newest entry.
constexpr Instant libraryEnd = LibraryGenerator::firstStart + 100'000 * LibraryGenerator::entrySpacing;

struct PanelLibrary
{
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    TimerService timer{container->mainContext(), [] { return libraryEnd; }};
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    ProfileStore profiles{preferences};
    SystemDesktopServices desktop;

    PanelLibrary()
    {
        LibraryGenerator::generate(container->mainContext());
        preferences.setValue(PreferenceKey::weeklyGoalHours, 40);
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
    MenuBarPanel panel(ScreenEnvironment{lib.timer, lib.profiles, lib.container->mainContext(), lib.preferences,
                                         [] { return libraryEnd; }, &Calendar::current, lib.desktop,
                                         Appearance::shared(), LogoStore::shared()});
    const TimeEntryPtr edited = lib.timer.lastStoppedEntry();
    int edits = 0;
    for (auto _ : state) {
        panel.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        panel.hide();
        // A change while closed, so the next opening rebuilds everything; the widgets retired by
        // this opening go outside the measurement.
        edited->setNotes(QString::number(++edits));
        QCoreApplication::processEvents();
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
