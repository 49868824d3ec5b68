#pragma once

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Project.h"
#include "model/TimeEntry.h"

#include <vector>

// The records a store read, in row order, linked both ways but in no context yet: a context
// adopts them whole.
struct LoadedRecords
{
    std::vector<ClientPtr> clients;
    std::vector<ProjectPtr> projects;
    std::vector<TimeEntryPtr> entries;
    std::vector<InvoicePtr> invoices;
};
