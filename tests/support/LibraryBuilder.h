#pragma once

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/ModelContainer.h"
#include "model/Project.h"
#include "model/TimeEntry.h"

#include <memory>
#include <vector>

// An empty library in memory and short ways to fill it: each record goes into the main context
// as it is made, unsaved. The test fixtures build on it.
struct LibraryBuilder
{
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();

    ModelContext& context() { return container->mainContext(); }

    ClientPtr client(const QString& name, qint64 rateCents = 10000);
    ClientPtr client(const QString& name, const QString& currency, qint64 rateCents = 10000);
    ProjectPtr project(const QString& name, const ClientPtr& client = nullptr, bool archived = false);
    TimeEntryPtr finished(Instant start, Instant end, const ProjectPtr& project, const QString& notes = QString());
    // An entry without an end; the fixtures with a timer let it adopt the entry.
    TimeEntryPtr open(Instant start, const ProjectPtr& project, const QString& notes = QString());
    // A draft invoice for `client` over the week before `issued`.
    InvoicePtr invoice(const QString& number, const ClientPtr& client, Instant issued, Instant due);
    // Bills the entries on the invoice the way the invoice builder does, at their rate of now.
    static void bill(const std::vector<TimeEntryPtr>& entries, const InvoicePtr& invoice);
};
