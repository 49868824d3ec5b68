#pragma once

#include "model/ModelContext.h"

// Fills a context with a library the size of decades of use, always the same for the same sizes:
// clients, projects spread over them, entries of one to three hours spread over the projects and
// over the years before `end`, and invoices each billing a run of one client's entries.
struct LibrarySize
{
    int clients = 10;
    int projects = 50;
    int entries = 100'000;
    int invoices = 500;
    int entriesPerInvoice = 40;
};

void generateLibrary(ModelContext& context, const LibrarySize& size = {}, Instant end = 1'765'000'000.0);
