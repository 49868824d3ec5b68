#pragma once

#include "FakeClock.h"
#include "TestCalendars.h"
#include "TestDesktopServices.h"

#include "common/ScreenEnvironment.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"

#include <QTemporaryDir>
#include <memory>

// What the shell lends a screen, for one test: an empty library in memory, a clock that moves
// only when told, Berlin's calendar (a test may change it; screens ask at each use), a desktop
// that records, and preferences in a file of their own. Make one per test function.
struct ScreenFixture
{
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    FakeClock clock;
    Calendar calendar = TestCalendars::berlin();
    TimerService timer{container->mainContext(), clock.clock()};
    ProfileStore profiles{preferences};
    TestDesktopServices desktop;
    int mainWindowOpenings = 0;
    int settingsOpenings = 0;

    ModelContext& context() { return container->mainContext(); }

    ScreenEnvironment environment()
    {
        return ScreenEnvironment{timer,
                                 profiles,
                                 context(),
                                 preferences,
                                 clock.clock(),
                                 [this] { return calendar; },
                                 desktop,
                                 [this] { ++mainWindowOpenings; },
                                 [this] { ++settingsOpenings; }};
    }
};
