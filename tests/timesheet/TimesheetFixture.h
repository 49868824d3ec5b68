#pragma once

#include "FakeClock.h"
#include "TestCalendars.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/ModelContainer.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"

#include <QTemporaryDir>
#include <memory>

// A store in memory, a fake clock at Wednesday 4 June 2025 14:00 in Berlin (weeks from Monday),
// a timer service over both and preferences in a temporary file.
struct TimesheetFixture
{
    Calendar berlin = TestCalendars::berlin();
    Instant now0 = at(2025, 6, 4, 14);
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    FakeClock clock{now0};
    std::unique_ptr<TimerService> timer = std::make_unique<TimerService>(context(), clock.clock());
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences =
        std::make_unique<Preferences>(folder.filePath(QStringLiteral("Pellwick.conf")));

    ModelContext& context() { return container->mainContext(); }

    Instant at(int year, int month, int day, int hour = 0, int minute = 0) const
    {
        return TestCalendars::at(berlin, year, month, day, hour, minute);
    }

    ClientPtr client(const QString& name, const QString& currency = QStringLiteral("USD"))
    {
        ClientPtr client = Client::make(name);
        client->setCurrencyCode(currency);
        context().insert(client);
        return client;
    }

    ProjectPtr project(const QString& name, const ClientPtr& client = nullptr)
    {
        ProjectPtr project = Project::make(name, client);
        context().insert(project);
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

    TimeEntryPtr running(Instant start, const ProjectPtr& project, const QString& notes = QString())
    {
        TimeEntryPtr entry = TimeEntry::make(start, project);
        context().insert(entry);
        entry->setNotes(notes);
        timer->setRunning(entry);
        timer->startTicker();
        return entry;
    }

    InvoicePtr bill(const std::vector<TimeEntryPtr>& entries, const QString& number = QStringLiteral("INV-2025-001"))
    {
        InvoicePtr invoice = Invoice::make(number, now0, now0, now0 - 86400 * 30, now0);
        context().insert(invoice);
        for (const TimeEntryPtr& entry : entries)
            entry->setInvoice(invoice);
        return invoice;
    }
};
