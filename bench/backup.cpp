// The JSON backup on the 100,000-entry library: export to bytes (goal: under 1 s median), reading
// the file, and restoring into an empty library stored in a file, save included (goal: under
// 2 s median).
#include "exchange/BackupExporter.h"
#include "model/ModelContainer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// SQLite is a Qt plugin, which needs an application object.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "pellwick_benchmarks";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// 40 clients with 5 projects of 500 entries each (100,000 entries, about two a day over ten
// years per project); each client's entries billed 50 at a time on 48 invoices, the newest 100
// unbilled.
void makeLibrary(ModelContext& context)
{
    constexpr int clients = 40, projectsPerClient = 5, entriesPerProject = 500, entriesPerInvoice = 50;
    constexpr Instant firstDay = 1'420'070'400.0; // 2015-01-01
    BusinessProfile sender;
    sender.name = QStringLiteral("Northwind Studio");
    sender.address = QStringLiteral("12 Harbour Road\nBristol");
    const QByteArray snapshot = sender.toJSON();
    int invoiceNumber = 0;
    for (int c = 0; c < clients; ++c) {
        auto client = Client::make(QStringLiteral("Client %1").arg(c));
        client->setEmail(QStringLiteral("billing%1@example.com").arg(c));
        client->setCurrencyCode(c % 3 == 0 ? QStringLiteral("EUR") : QStringLiteral("USD"));
        client->setHourlyRateCents(8000 + 500 * c);
        context.insert(client);
        std::vector<TimeEntryPtr> entries;
        for (int p = 0; p < projectsPerClient; ++p) {
            auto project = Project::make(QStringLiteral("Project %1").arg(p), client);
            for (int e = 0; e < entriesPerProject; ++e) {
                const Instant start = firstDay + e * 7.3 * 86400.0 + p * 7200.0 + c * 60.0;
                auto entry = TimeEntry::make(start, project);
                entry->setEnd(start + 1800.0 + (e % 7) * 900.0);
                entry->setNotes(QStringLiteral("Design review and follow-up #%1").arg(e));
                entries.push_back(entry);
            }
        }
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->start() < b->start(); });
        for (size_t first = 0; first + 2 * entriesPerInvoice <= entries.size(); first += entriesPerInvoice) {
            const Instant issued = entries[first + entriesPerInvoice - 1]->start() + 86400.0;
            auto invoice = Invoice::make(QStringLiteral("INV-%1").arg(++invoiceNumber, 5, 10, QLatin1Char('0')), issued,
                                         issued + 14 * 86400.0, entries[first]->start(), issued);
            invoice->setStatusRaw(QStringLiteral("paid"));
            invoice->setPaidAt(issued + 10 * 86400.0);
            invoice->setBusinessSnapshot(snapshot);
            invoice->setClient(client);
            for (size_t i = first; i < first + entriesPerInvoice; ++i) {
                entries[i]->setInvoice(invoice);
                entries[i]->setBilledRateCents(client->hourlyRateCents());
            }
        }
    }
    context.save();
}

ModelContainer& library()
{
    static const std::unique_ptr<ModelContainer> container = [] {
        ensureApplication();
        auto c = ModelContainer::inMemory();
        makeLibrary(c->mainContext());
        return c;
    }();
    return *container;
}

const QByteArray& libraryBytes()
{
    static const QByteArray bytes =
        BackupExporter::encodeBackup(BackupExporter::makeBackup(library().mainContext(), BusinessProfile{}, 0));
    return bytes;
}

void BM_BackupExport(benchmark::State& state)
{
    ModelContext& context = library().mainContext();
    for (auto _ : state) {
        const QByteArray bytes =
            BackupExporter::encodeBackup(BackupExporter::makeBackup(context, BusinessProfile{}, 1'750'000'000.0));
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["bytes"] = static_cast<double>(libraryBytes().size());
}
BENCHMARK(BM_BackupExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackupDecode(benchmark::State& state)
{
    const QByteArray& bytes = libraryBytes();
    for (auto _ : state) {
        const BackupExporter::Backup backup = BackupExporter::decodeBackup(bytes);
        benchmark::DoNotOptimize(backup.clients.data());
    }
}
BENCHMARK(BM_BackupDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackupRestore(benchmark::State& state)
{
    const BackupExporter::Backup backup = BackupExporter::decodeBackup(libraryBytes());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto container = ModelContainer::open(folder.filePath(QStringLiteral("Pellwick.sqlite")));
        state.ResumeTiming();
        const auto result = BackupExporter::restoreBackup(backup, container->mainContext());
        benchmark::DoNotOptimize(result.unlinkedEntries);
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BackupRestore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
