// Opening, querying and saving the library file at the size of decades of use.
#include "LibraryGenerator.h"
#include "model/ModelContainer.h"
#include "model/NameCollator.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Generates the library once per process in a temporary folder and returns its path; every
// benchmark in this file reads that one file. The static folder is declared first, so it exists
// before the generator writes into it and lives until the process ends.
QString libraryPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("library.sqlite"));
        // This container is local to the lambda and is released before the path is first returned,
        // so each later open works on the file rather than on this instance.
        auto container = ModelContainer::open(file);
        LibraryGenerator::generate(container->mainContext());
        return file;
    }();
    return path;
}

// Opens the shared file once and keeps it for the process's lifetime, so the query benchmarks
// below time only their queries, not the opening.
ModelContainer& loadedLibrary()
{
    static auto container = ModelContainer::open(libraryPath());
    return *container;
}

void BM_OpenLibrary(benchmark::State& state)
{
    const QString path = libraryPath();
    for (auto _ : state) {
        // A fresh container each iteration, so the time covers opening the file and counting its
        // entries.
        auto container = ModelContainer::open(path);
        benchmark::DoNotOptimize(container->mainContext().fetchCount<TimeEntry>());
    }
}
BENCHMARK(BM_OpenLibrary)->Unit(benchmark::kMillisecond);

// The same rows read with the plain C API into plain structs: the floor the store is held to.
struct PlainEntry
{
    double start;
    std::optional<double> end;
    std::string notes;
    // Nullable columns are kept as optional, so SQL NULL stays apart from zero.
    std::optional<qint64> project, invoice, billedRateCents;
};

// Returns nullopt for SQL NULL instead of the 0 that sqlite3_column_int64 would give; for example,
// an entry with no invoice yields nullopt, not invoice 0.
std::optional<qint64> columnInt(sqlite3_stmt* s, int i)
{
    return sqlite3_column_type(s, i) == SQLITE_NULL ? std::nullopt : std::optional<qint64>(sqlite3_column_int64(s, i));
}

void BM_PlainSQLiteRead(benchmark::State& state)
{
    const QByteArray path = libraryPath().toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::vector<PlainEntry> entries;
        size_t other = 0;
        // These tables are only walked, with each column's byte size summed into `other`, so their
        // rows are read without building structs.
        for (const char* sql : {"SELECT * FROM Client ORDER BY id", "SELECT * FROM Project ORDER BY id",
                                "SELECT * FROM Invoice ORDER BY id"}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    other += size_t(sqlite3_column_bytes(s, c));
            }
            sqlite3_finalize(s);
        }
        sqlite3_stmt* s = nullptr;
        // Columns are read by position: 0 is id (sorted on, not kept), 1 start, 2 end and so on.
        // "end" is quoted because it is an SQL keyword.
        sqlite3_prepare_v2(db,
                           "SELECT id, start, \"end\", notes, project, invoice, billedRateCents FROM TimeEntry "
                           "ORDER BY id",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            PlainEntry e;
            e.start = sqlite3_column_double(s, 1);
            if (sqlite3_column_type(s, 2) != SQLITE_NULL)
                e.end = sqlite3_column_double(s, 2);
            e.notes = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            e.project = columnInt(s, 4);
            e.invoice = columnInt(s, 5);
            e.billedRateCents = columnInt(s, 6);
            entries.push_back(std::move(e));
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        // Using the vector and the byte sum keeps the compiler from dropping the reads as dead
        // work.
        benchmark::DoNotOptimize(entries.data());
        benchmark::DoNotOptimize(other);
    }
}
BENCHMARK(BM_PlainSQLiteRead)->Unit(benchmark::kMillisecond);

void BM_NewestEntries(benchmark::State& state)
{
    auto& context = loadedLibrary().mainContext();
    for (auto _ : state) {
        FetchDescriptor<TimeEntry> descriptor;
        // Newest first by start, cut to 200 entries: the shape of a recent-entries list.
        descriptor.sortKey = [](const TimeEntry& e) { return e.start(); };
        descriptor.descending = true;
        descriptor.fetchLimit = 200;
        auto newest = context.fetch(descriptor);
        benchmark::DoNotOptimize(newest.data());
    }
}
BENCHMARK(BM_NewestEntries)->Unit(benchmark::kMicrosecond);

void BM_CountInvoicesWithNumber(benchmark::State& state)
{
    auto& context = loadedLibrary().mainContext();
    const QString number = QStringLiteral("GEN-00250");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            context.fetchCount<Invoice>({[&number](const Invoice& i) { return i.number() == number; }}));
    }
}
BENCHMARK(BM_CountInvoicesWithNumber)->Unit(benchmark::kMicrosecond);

// One changed entry writes one row: compare with the time of opening the whole library.
void BM_SaveOneChangedEntry(benchmark::State& state)
{
    auto& context = loadedLibrary().mainContext();
    // No predicate, no sort, limit 1: any single entry serves as the one edited.
    const auto entry = context.fetch<TimeEntry>({nullptr, nullptr, 1}).front();
    int i = 0;
    for (auto _ : state) {
        // A new text each time ("Edited 1", "Edited 2", …), so each save writes a value that
        // differs from the stored one.
        entry->setNotes(QStringLiteral("Edited %1").arg(++i));
        context.save();
    }
}
BENCHMARK(BM_SaveOneChangedEntry)->Unit(benchmark::kMillisecond);

void BM_SortProjectsByName(benchmark::State& state)
{
    auto& context = loadedLibrary().mainContext();
    const auto& collator = NameCollator::shared();
    for (auto _ : state) {
        auto projects = context.fetch<Project>(
            {nullptr, [&collator](const Project& a, const Project& b) { return collator.lessThan(a.name(), b.name()); },
             std::nullopt});
        benchmark::DoNotOptimize(projects.data());
    }
}
BENCHMARK(BM_SortProjectsByName)->Unit(benchmark::kMicrosecond);

} // namespace
namespace {
void BM_CountAllEntries(benchmark::State& state)
{
    // Counts on the already open container; compare with BM_OpenLibrary, which pays for opening as
    // well.
    auto& context = loadedLibrary().mainContext();
    for (auto _ : state)
        benchmark::DoNotOptimize(context.fetchCount<TimeEntry>());
}
BENCHMARK(BM_CountAllEntries)->Unit(benchmark::kMicrosecond);
} // namespace
