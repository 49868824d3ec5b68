#pragma once

#include "FakeClock.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/ModelContainer.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "model/TimerService.h"

#include <memory>

// A store in memory with a timer service on a fake clock, and short ways to fill it.
struct LibraryFixture
{
    static constexpr Instant now0 = 1'750'000'000;
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    FakeClock clock{now0};
    std::unique_ptr<TimerService> timer = std::make_unique<TimerService>(context(), clock.clock());

    ModelContext& context() { return container->mainContext(); }

    ClientPtr client(const QString& name, qint64 rateCents = 10000)
    {
        ClientPtr client = Client::make(name);
        client->setHourlyRateCents(rateCents);
        context().insert(client);
        return client;
    }

    ProjectPtr project(const QString& name, const ClientPtr& client, bool archived = false)
    {
        ProjectPtr project = Project::make(name, client);
        context().insert(project);
        project->setArchived(archived);
        return project;
    }

    // A finished entry of `seconds` that ended an hour before now.
    TimeEntryPtr entry(const ProjectPtr& project, double seconds)
    {
        TimeEntryPtr entry = TimeEntry::make(now0 - 3600 - seconds, project);
        context().insert(entry);
        entry->setEnd(now0 - 3600);
        return entry;
    }

    // An entry running on `project` since `secondsAgo`, adopted by the timer.
    TimeEntryPtr running(const ProjectPtr& project, double secondsAgo = 600)
    {
        TimeEntryPtr entry = TimeEntry::make(now0 - secondsAgo, project);
        context().insert(entry);
        timer->setRunning(entry);
        return entry;
    }

    InvoicePtr invoice(const ClientPtr& client, const QString& number, Instant issueDate = now0)
    {
        InvoicePtr invoice = Invoice::make(number, issueDate, issueDate + 14 * 86400, issueDate - 7 * 86400, issueDate);
        invoice->setClient(client);
        context().insert(invoice);
        return invoice;
    }

    // Bills `entry` on `invoice` the way the invoice builder does.
    void bill(const TimeEntryPtr& entry, const InvoicePtr& invoice)
    {
        entry->setBilledRateCents(entry->effectiveRateCents());
        entry->setInvoice(invoice);
    }

    void save() { context().save(); }
};
