#pragma once

#include "FakeClock.h"
#include "LibraryBuilder.h"
#include "TestCalendars.h"

#include "model/TimerService.h"
#include "platform/Preferences.h"

#include <QTemporaryDir>
#include <memory>

// A library in memory, a fake clock at Monday 2 June 2025 10:00 in Berlin, a timer service over
// both and preferences in a temporary file.
struct PanelFixture : LibraryBuilder
{
    Calendar berlin = TestCalendars::berlin();
    Instant monday10 = TestCalendars::at(berlin, 2025, 6, 2, 10);
    FakeClock clock{monday10};
    std::unique_ptr<TimerService> timer = std::make_unique<TimerService>(context(), clock.clock());
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences =
        std::make_unique<Preferences>(folder.filePath(QStringLiteral("Pellwick.conf")));

    // A project of a new client named `clientName`, or of none.
    ProjectPtr project(const QString& name, const QString& clientName = QString(), bool archived = false)
    {
        return LibraryBuilder::project(name, clientName.isEmpty() ? nullptr : client(clientName), archived);
    }

    TimeEntryPtr running(Instant start, const ProjectPtr& project)
    {
        TimeEntryPtr entry = open(start, project);
        timer->setRunning(entry);
        timer->startTicker();
        return entry;
    }
};
