// The JSON backup on the 100,000-entry library: export to bytes (goal: under 1 s median), reading
// the file, and restoring into an empty library stored in a file, save included (goal: under
// 2 s median); the restore also at a million entries, the largest library a backup holds.
#include "LibraryGenerator.h"
#include "exchange/BackupExporter.h"
#include "model/ModelContainer.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

ModelContainer& library()
{
    static const std::unique_ptr<ModelContainer> container = [] {
        auto c = ModelContainer::inMemory();
        LibraryGenerator::generate(c->mainContext());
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

// The backup of the library of `entries` entries, decoded.
BackupExporter::Backup decodedBackup(int entries)
{
    if (entries == LibraryGenerator::Shape().entries)
        return BackupExporter::decodeBackup(libraryBytes());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
    QFile::copy(LibraryGenerator::cachedLibrary(entries), path);
    const auto container = ModelContainer::open(path);
    return BackupExporter::decodeBackup(
        BackupExporter::encodeBackup(BackupExporter::makeBackup(container->mainContext(), BusinessProfile{}, 0)));
}

void BM_BackupRestore(benchmark::State& state)
{
    const BackupExporter::Backup backup = decodedBackup(int(state.range(0)));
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
BENCHMARK(BM_BackupRestore)->ArgName("entries")->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
