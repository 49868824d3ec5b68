// Opening the Clients and Projects sections on a library of decades of use: the screen with every
// card's or row's figures, laid out in the main window's size. Goals: 30 ms on the standard
// library, 150 ms with 2,000 projects or 1,000 clients.
#include "LibraryGenerator.h"
#include "clients/ClientsView.h"
#include "clients/ProjectsView.h"
#include "common/ScreenEnvironment.h"
#include "invoicing/LogoStore.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "platform/gui/SystemDesktopServices.h"
#include "ui/Appearance.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A fixed "now" just past the 100,000-entry span, given to the timer service and the screen, so
// the figures do not depend on the machine's clock.
constexpr Instant libraryEnd = LibraryGenerator::firstStart + 100'000 * LibraryGenerator::entrySpacing;

// Members are built in declaration order. The container comes before the timer that takes its
// context, and the folder before the preferences file inside it, which comes before the profile
// store that reads it.
struct ScreenLibrary
{
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    TimerService timer{container->mainContext(), [] { return libraryEnd; }};
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    ProfileStore profiles{preferences};
    SystemDesktopServices desktop;

    explicit ScreenLibrary(const LibraryGenerator::Shape& shape)
    {
        LibraryGenerator::generate(container->mainContext(), shape);
    }

    // Hands the views the fixed clock, the current calendar and do-nothing callbacks for the
    // actions a screen could trigger.
    ScreenEnvironment environment()
    {
        return {timer,
                profiles,
                container->mainContext(),
                preferences,
                [] { return libraryEnd; },
                [] { return Calendar::current(); },
                desktop,
                Appearance::shared(),
                LogoStore::shared(),
                [] {},
                [](SettingsTab) {},
                {}};
    }
};

LibraryGenerator::Shape shape(int clients, int projects)
{
    // Only the client and project counts change; every other Shape field keeps its default.
    LibraryGenerator::Shape s;
    s.clients = clients;
    s.projects = projects;
    return s;
}

template <class View>
void openScreen(benchmark::State& state, const LibraryGenerator::Shape& libraryShape)
{
    // The library is generated once per benchmark, outside the timed loop.
    ScreenLibrary library(libraryShape);
    for (auto _ : state) {
        auto view = std::make_unique<View>(library.environment());
        view->resize(900, 720);
        view->show();
        // Lets the shown view handle its pending layout and paint events inside the timed region.
        QCoreApplication::processEvents();
        // Teardown is untimed. Flushing deferred deletions drops objects the view scheduled for
        // deletion, so they do not pile up into the next iteration.
        state.PauseTiming();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_OpenProjectsScreen(benchmark::State& state)
{
    openScreen<ProjectsView>(state, shape(10, 50));
}
BENCHMARK(BM_OpenProjectsScreen)->Unit(benchmark::kMillisecond);

void BM_OpenProjectsScreen2000Projects(benchmark::State& state)
{
    openScreen<ProjectsView>(state, shape(10, 2000));
}
BENCHMARK(BM_OpenProjectsScreen2000Projects)->Unit(benchmark::kMillisecond);

void BM_OpenClientsScreen(benchmark::State& state)
{
    openScreen<ClientsView>(state, shape(10, 50));
}
BENCHMARK(BM_OpenClientsScreen)->Unit(benchmark::kMillisecond);

void BM_OpenClientsScreen1000Clients(benchmark::State& state)
{
    // The 1,000 clients share the 2,000 projects, so each card sums about two projects.
    openScreen<ClientsView>(state, shape(1000, 2000));
}
BENCHMARK(BM_OpenClientsScreen1000Clients)->Unit(benchmark::kMillisecond);

} // namespace
