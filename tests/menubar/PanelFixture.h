#pragma once

#include "FakeClock.h"
#include "TestCalendars.h"

#include "model/Client.h"
#include "model/ModelContainer.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"

#include <QTemporaryDir>
#include <memory>

// A store in memory, a fake clock at Monday 2 June 2025 10:00 in Berlin, a timer service over
// both and preferences in a temporary file.
struct PanelFixture
{
    Calendar berlin = TestCalendars::berlin();
    Instant monday10 = TestCalendars::at(berlin, 2025, 6, 2, 10);
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    FakeClock clock{monday10};
    std::unique_ptr<TimerService> timer = std::make_unique<TimerService>(context(), clock.clock());
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences =
        std::make_unique<Preferences>(folder.filePath(QStringLiteral("Pellwick.conf")));

    ModelContext& context() { return container->mainContext(); }

    ProjectPtr project(const QString& name, const QString& clientName = QString(), bool archived = false)
    {
        ClientPtr client;
        if (!clientName.isEmpty()) {
            client = Client::make(clientName);
            context().insert(client);
        }
        ProjectPtr project = Project::make(name, client);
        context().insert(project);
        project->setArchived(archived);
        return project;
    }

    TimeEntryPtr finished(Instant start, Instant end, const ProjectPtr& project, const QString& notes = QString())
    {
        TimeEntryPtr entry = TimeEntry::make(start, project);
        context().insert(entry);
        entry->setEnd(end);
        entry->setNotes(notes);
        return entry;
    }

    TimeEntryPtr running(Instant start, const ProjectPtr& project)
    {
        TimeEntryPtr entry = TimeEntry::make(start, project);
        context().insert(entry);
        timer->setRunning(entry);
        timer->startTicker();
        return entry;
    }
};
