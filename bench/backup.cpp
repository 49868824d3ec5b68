// The JSON backup on the 100,000-entry library: export to bytes (goal: under 1 s median), reading
// the file, and restoring into an empty library stored in a file, save included (goal: under
// 2 s median); the restore also at a million entries, the largest library a backup holds. The
// restore runs as the program runs it, the file written on a worker behind the progress dialog
// (write=1), or all on the calling thread (write=0). Counters: the calling thread's CPU time; the
// time before the write (inserting, copying the batch), when the event loop has not yet turned;
// from the write on, the longest stall of the event loop (all of it, without a worker).
#include "LibraryGenerator.h"
#include "StallMeter.h"
#include "exchange/BackupExporter.h"
#include "model/ModelContainer.h"
#include "ui/ProgressDialog.h"

#include <QElapsedTimer>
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
    const bool onWorker = state.range(1) != 0;
    double cpuMs = 0;
    double beforeWriteMs = 0;
    double longestWallMs = 0;
    double longestCpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto container = ModelContainer::open(folder.filePath(QStringLiteral("Pellwick.sqlite")));
        ProgressDialog progress(QStringLiteral("Restoring the backup\u2026"), nullptr);
        state.ResumeTiming();
        // From the write on, the event loop turns: the stall meter watches it from there.
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = StallMeter::threadCpuMs();
        const WriteRunner runWrite = [&](const std::function<void()>& write) {
            beforeWriteMs = std::max(beforeWriteMs, double(clock.nsecsElapsed()) / 1e6);
            meter.start();
            progress.writeRunner()(write);
        };
        if (!onWorker)
            meter.start();
        const auto result =
            BackupExporter::restoreBackup(backup, container->mainContext(), onWorker ? runWrite : WriteRunner());
        meter.stop();
        cpuMs += StallMeter::threadCpuMs() - cpuBefore;
        longestWallMs = std::max(longestWallMs, meter.longestWallMs);
        longestCpuMs = std::max(longestCpuMs, meter.longestCpuMs);
        benchmark::DoNotOptimize(result.unlinkedEntries);
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.counters["mainCpuMs"] = cpuMs / double(state.iterations());
    state.counters["beforeWriteMs"] = beforeWriteMs;
    state.counters["stallWallMs"] = longestWallMs;
    state.counters["stallCpuMs"] = longestCpuMs;
}
BENCHMARK(BM_BackupRestore)
    ->ArgNames({"entries", "write"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
