// CSV speed: importing a 100,000-row Toggl Track detailed report into a library file that already
// holds 100,000 entries (half the rows are already there), and exporting 100,000 entries.
#include "exchange/CSVDecoding.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVImporter.h"
#include "model/ModelContainer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int entryCount = 100'000;
constexpr int clientCount = 20;
// 20 clients × 5 projects gives 100 projects, numbered client-major: project 7 is Client 1's
// Project 2.
constexpr int projectsPerClient = 5;
constexpr Instant firstStart = 1'577'869'200; // 2020-01-01 09:00 UTC

// Entry i runs one hour from firstStart + 3 h * i, on project i modulo the project count.
Instant entryStart(int i)
{
    // Entries start 3 hours apart and run one hour. Entry 2 starts at firstStart + 21,600 s,
    // leaving a two-hour gap for the report's shifted rows.
    return firstStart + 3 * 3600.0 * i;
}

QString clientName(int project)
{
    return QStringLiteral("Client %1").arg(project / projectsPerClient);
}

QString projectName(int project)
{
    return QStringLiteral("Project %1").arg(project % projectsPerClient);
}

void fillLibrary(ModelContext& context)
{
    std::vector<ProjectPtr> projects;
    for (int c = 0; c < clientCount; ++c) {
        // Passing the client's first project index makes clientName yield "Client c".
        auto client = Client::make(clientName(c * projectsPerClient));
        context.insert(client);
        for (int p = 0; p < projectsPerClient; ++p) {
            projects.push_back(Project::make(projectName(p), client));
            context.insert(projects.back());
        }
    }
    for (int i = 0; i < entryCount; ++i) {
        // Entry i lands on project i % 100, the same index the report's row i names. Entry 103 is
        // Client 0's Project 3.
        auto entry = TimeEntry::make(entryStart(i), projects[size_t(i) % projects.size()]);
        entry->setEnd(entryStart(i) + 3600);
        entry->setNotes(QStringLiteral("Work item %1").arg(i));
        context.insert(entry);
    }
    // A single save after all inserts.
    context.save();
}

// Even rows repeat a stored entry, odd rows are new time one hour after it.
QByteArray togglReport(const QTimeZone& zone)
{
    QString text = QStringLiteral("\uFEFFUser,Email,Client,Project,Task,Description,Billable,Start date,Start "
                                  "time,End date,End time,Duration,Tags,Amount (USD)\r\n");
    const int projectCount = clientCount * projectsPerClient;
    for (int i = 0; i < entryCount; ++i) {
        // Even rows match entry i exactly, so they are skipped. Odd rows run from its end to an
        // hour later, before entry i+1 starts at +3 h, so they are new. That gives the 50,000
        // imported and 50,000 skipped checked below.
        const Instant start = entryStart(i) + (i % 2 ? 3600 : 0);
        const QDateTime from = toDateTime(start, zone);
        const QDateTime to = toDateTime(start + 3600, zone);
        // The description is quoted because it holds a comma.
        text += QStringLiteral("Sam,sam@example.com,") + clientName(i % projectCount) + QLatin1Char(',') +
                projectName(i % projectCount) + QStringLiteral(",,\"Work item %1, reviewed\",Yes,").arg(i) +
                from.toString(QStringLiteral("yyyy-MM-dd,HH:mm:ss,")) +
                to.toString(QStringLiteral("yyyy-MM-dd,HH:mm:ss,")) + QStringLiteral("01:00:00,,150.00\r\n");
    }
    return text.toUtf8();
}

void BM_ImportTogglReport(benchmark::State& state)
{
    // The same zone writes the report's local times and parses them, so the even rows come back to
    // the stored instants.
    const QTimeZone zone("Europe/Berlin");
    QTemporaryDir dir;
    const QString templatePath = dir.filePath(QStringLiteral("template.sqlite"));
    // The filled library is kept as a template. Each iteration starts from a fresh copy, because
    // an import into an already imported library would skip every row.
    fillLibrary(ModelContainer::open(templatePath)->mainContext());
    const QByteArray report = togglReport(zone);
    const QString libraryPath = dir.filePath(QStringLiteral("library.sqlite"));

    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(libraryPath);
        QFile::copy(templatePath, libraryPath);
        auto container = ModelContainer::open(libraryPath);
        state.ResumeTiming();

        // The timed work is decoding the bytes, parsing the rows and importing them.
        const auto rows = CSVImporter::parseRows(CSVDecoding::decode(report), zone);
        const auto result = CSVImporter::importRows(rows, container->mainContext());

        state.PauseTiming();
        if (result.imported != entryCount / 2 || result.skipped != entryCount / 2)
            state.SkipWithError("unexpected import result");
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportTogglReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ExportCSV(benchmark::State& state)
{
    auto container = ModelContainer::inMemory();
    fillLibrary(container->mainContext());
    // Entries are fetched once outside the loop, so only building the CSV text is timed.
    const auto entries = container->mainContext().fetch<TimeEntry>();
    const QTimeZone zone("Europe/Berlin");
    for (auto _ : state)
        benchmark::DoNotOptimize(makeCSV(entries, zone));
}
BENCHMARK(BM_ExportCSV)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
