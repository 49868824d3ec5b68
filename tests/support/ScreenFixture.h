#pragma once

#include "FakeClock.h"
#include "LibraryBuilder.h"
#include "TestCalendars.h"
#include "TestDesktopServices.h"

#include "common/ScreenEnvironment.h"
#include "invoices/NewInvoiceSheet.h"
#include "invoicing/LogoStore.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "ui/Appearance.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

// What the shell lends a screen, for one test: an empty library in memory with the builder's ways
// to fill it, a clock that moves only when told, Berlin's calendar (a test may change it; screens
// ask at each use), a desktop that records, and preferences in a file of their own. Make one per
// test function.
struct ScreenFixture : LibraryBuilder
{
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    FakeClock clock;
    Calendar calendar = TestCalendars::berlin();
    TimerService timer{context(), clock.clock()};
    ProfileStore profiles{preferences};
    TestDesktopServices desktop;
    int mainWindowOpenings = 0;
    int settingsOpenings = 0;
    // The tab the settings window was last asked to open on.
    std::optional<SettingsTab> settingsTab;

    // An entry running on `project` since `start`, adopted by the timer.
    TimeEntryPtr running(Instant start, const ProjectPtr& project, const QString& notes = QString())
    {
        TimeEntryPtr entry = open(start, project, notes);
        timer.setRunning(entry);
        timer.startTicker();
        return entry;
    }

    ScreenEnvironment environment()
    {
        return ScreenEnvironment{timer,
                                 profiles,
                                 context(),
                                 preferences,
                                 clock.clock(),
                                 [this] { return calendar; },
                                 desktop,
                                 Appearance::shared(),
                                 LogoStore::shared(),
                                 [this] { ++mainWindowOpenings; },
                                 [this](SettingsTab tab) {
                                     ++settingsOpenings;
                                     settingsTab = tab;
                                 },
                                 [this](const ClientPtr& client, auto onCreated, QWidget* parent) {
                                     return new NewInvoiceSheet(environment(), client, std::move(onCreated), parent);
                                 }};
    }
};
