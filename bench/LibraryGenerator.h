#pragma once

#include "model/Instant.h"

#include <QString>

class ModelContext;

// Fills an empty context with a reproducible library for benchmarks and saves it. Entries are
// finished, half an hour apart from `firstStart` on, and go to the projects in turn; projects go
// to the clients in turn, the first client taking a second one each round (the main client is
// the largest). Each invoice bills the oldest unbilled entries of the next client in turn.
// Optionally the oldest entries all go to the main client and are billed on one large sent
// invoice, the newest by issue date; and one more project, of the last client, takes every
// other few entries after those and has none billed.
class LibraryGenerator
{
public:
    struct Shape
    {
        int clients = 10;
        int projects = 50;
        int entries = 100'000;
        int invoices = 500;
        int entriesPerInvoice = 20;
        int largeInvoiceEntries = 0;
        int largeProjectEntries = 0;
    };

    // 2020-01-01 08:00 UTC.
    static constexpr Instant firstStart = 1'577'865'600;
    static constexpr double entrySpacing = 1800;

    static void generate(ModelContext& context, const Shape& shape);
    // The standard shape: 10 clients, 50 projects, 100,000 entries, 500 invoices of 20 entries.
    static void generate(ModelContext& context) { generate(context, Shape()); }

    // A library file of the standard shape with `entries` entries, generated on first use into a
    // cache beside the benchmark program and reused by later runs (a million entries take longer
    // to generate than every measurement together). Callers that save copy it first.
    static QString cachedLibrary(int entries);
    // The same for any shape.
    static QString cachedLibrary(const Shape& shape);
    // Just after the newest entry of a library with `entries` entries.
    static Instant libraryEnd(int entries) { return firstStart + entries * entrySpacing; }
};
