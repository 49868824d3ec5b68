// Growth with the library: the same measurements at 10,000, 100,000 and 1,000,000 entries side by
// side. Every click on the tray panel (start, stop, switch, continue) must cost under 2 ms of
// main-thread work with the panel open or closed, opening the panel under 16 ms; the automatic
// snapshot may stall the main thread for at most 16 ms; deleting a project with 50,000 entries
// takes under 50 ms; the program reaches its main window within 1 s and stays under 250 MB.
#include "LibraryGenerator.h"
#include "ProgramRun.h"
#include "SharedBySize.h"
#include "exchange/AutoBackup.h"
#include "invoicing/LogoStore.h"
#include "menubar/MenuBarLabel.h"
#include "menubar/MenuBarPanel.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "platform/gui/SystemDesktopServices.h"
#include "ui/Appearance.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int sizes[] = {10'000, 100'000, 1'000'000};

// Everything a click reaches: events posted by the change, and the widgets it retired.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One library at a time, from a private copy of the cached file (the clicks save into it), with
// the timer, the tray label and the panel built as the program builds them.
struct LoadedLibrary
{
    explicit LoadedLibrary(int entries) : entries(entries), now(LibraryGenerator::libraryEnd(entries))
    {
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        QFile::copy(LibraryGenerator::cachedLibrary(entries), path);
        container = ModelContainer::open(path);
        timer = std::make_unique<TimerService>(container->mainContext(), [this] { return now; });
        preferences.setValue(PreferenceKey::weeklyGoalHours, 40);
        label = std::make_unique<MenuBarLabel>(*timer, preferences);
        panel = std::make_unique<MenuBarPanel>(
            ScreenEnvironment{*timer, profiles, container->mainContext(), preferences, [this] { return now; },
                              &Calendar::current, desktop, Appearance::shared(), LogoStore::shared()});
        settle();
    }

    int entries;
    Instant now;
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    ProfileStore profiles{preferences};
    SystemDesktopServices desktop;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<TimerService> timer;
    std::unique_ptr<MenuBarLabel> label;
    std::unique_ptr<MenuBarPanel> panel;
};

enum Click { start, stop, switchProject, continueLast };

// Everything a change caused, to the last event: its signals, the layout, the window's resize
// and repaint. Timers are left out: animation frames follow at their own pace.
void settleFully()
{
    for (int turn = 0; turn < 50 && QCoreApplication::eventDispatcher()->processEvents(QEventLoop::X11ExcludeTimers);
         ++turn) {
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The measured part of a click, in a function of its own so a profiler can count it alone
// (callgrind --toggle-collect=*clickOnce*).
[[gnu::noinline]] void clickOnce(Click click, MenuBarPanel& panel, TimerService& timer, const ProjectPtr& project)
{
    switch (click) {
    case start:
    case switchProject:
        panel.startProject(project);
        break;
    case stop:
        timer.stopTracking();
        break;
    case continueLast:
        panel.continueLastEntry();
        break;
    }
    settleFully();
}

// One click, from the state it needs (set up outside the measurement), to the last event it
// caused. A minute passes between clicks, so no entry is ever too short to keep.
void BM_PanelClick(benchmark::State& state)
{
    LoadedLibrary& library = sharedBySize<LoadedLibrary>(int(state.range(0)));
    const auto click = Click(state.range(1));
    const bool open = state.range(2) != 0;
    TimerService& timer = *library.timer;
    MenuBarPanel& panel = *library.panel;
    panel.setVisible(open);
    settle();
    const std::vector<ProjectPtr> projects = timer.recentProjects(2);
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        library.now += 60;
        const bool wantsRunning = click == stop || click == switchProject;
        if (wantsRunning && !timer.running())
            timer.startTracking(projects[size_t(++turn % 2)]);
        else if (!wantsRunning && timer.running())
            timer.stopTracking();
        settleFully();
        library.now += 60;
        const ProjectPtr& next = projects[size_t(click == start || click == switchProject ? ++turn % 2 : turn % 2)];
        state.ResumeTiming();
        clickOnce(click, panel, timer, next);
    }
    timer.stopTracking();
    panel.hide();
    settle();
}

void clickArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"entries", "click", "open"});
    for (int entries : sizes) {
        for (int click : {start, stop, switchProject, continueLast}) {
            for (int open : {0, 1})
                b->Args({entries, click, open});
        }
    }
}
BENCHMARK(BM_PanelClick)->Apply(clickArguments)->Unit(benchmark::kMillisecond);

// Opening the panel after the store changed while it was closed.
void BM_PanelOpen(benchmark::State& state)
{
    LoadedLibrary& library = sharedBySize<LoadedLibrary>(int(state.range(0)));
    MenuBarPanel& panel = *library.panel;
    const TimeEntryPtr edited = library.timer->lastStoppedEntry();
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        panel.hide();
        edited->setNotes(QString::number(++edits));
        settle();
        state.ResumeTiming();
        panel.show();
        settle();
    }
    panel.hide();
    settle();
}
BENCHMARK(BM_PanelOpen)->ArgName("entries")->Arg(sizes[0])->Arg(sizes[1])->Arg(sizes[2])->Unit(benchmark::kMillisecond);

// Deleting a project with its entries (some of them billed) and saving the deletion: deleteMs is
// the store's removal, saveMs the file's share.
void BM_DeleteProject(benchmark::State& state)
{
    const int entries = int(state.range(0));
    double deleting = 0;
    double saving = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto container = ModelContainer::open(folder.filePath(QStringLiteral("Pellwick.sqlite")));
        LibraryGenerator::Shape shape;
        shape.clients = 1;
        shape.projects = 1;
        shape.entries = entries;
        shape.invoices = 10;
        LibraryGenerator::generate(container->mainContext(), shape);
        const ProjectPtr project = container->mainContext().fetch<Project>().front();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        container->mainContext().deleteRecord(project);
        deleting += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        container->mainContext().save();
        saving += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.counters["deleteMs"] = deleting / double(state.iterations());
    state.counters["saveMs"] = saving / double(state.iterations());
}
BENCHMARK(BM_DeleteProject)
    ->ArgName("entries")
    ->Arg(2'000)
    ->Arg(20'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The program in a child process: time to the main window and the page faults until then, the
// snapshot's total time and the longest it stalled the main thread, and the peak memory before
// and after it.
void BM_Program(benchmark::State& state)
{
    const QString library = LibraryGenerator::cachedLibrary(int(state.range(0)));
    ProgramRun::Figures figures;
    for (auto _ : state) {
        figures = ProgramRun::measure(library);
        state.SetIterationTime(figures.mainWindowMs / 1000.0);
    }
    state.counters["mainWindowMs"] = figures.mainWindowMs;
    state.counters["mainWindowCpuMs"] = figures.mainWindowCpuMs;
    state.counters["mainWindowFaults"] = figures.mainWindowFaults;
    state.counters["snapshotMs"] = figures.snapshotMs;
    state.counters["stallMs"] = figures.longestStallMs;
    state.counters["stallCpuMs"] = figures.longestStallCpuMs;
    state.counters["idleStallMs"] = figures.idleStallMs;
    state.counters["peakMB"] = figures.peakMB;
    state.counters["peakSnapshotMB"] = figures.peakAfterSnapshotMB;
}
BENCHMARK(BM_Program)
    ->ArgName("entries")
    ->Arg(sizes[0])
    ->Arg(sizes[1])
    ->Arg(sizes[2])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
