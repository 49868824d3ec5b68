// The JSON backup on the 100,000-entry library: export to bytes (goal: under 1 s median), reading
// the file, and restoring into an empty library stored in a file, save included (goal: under
// 2 s median); the restore also at a million entries, the largest library a backup holds. The
// restore runs as the program runs it, the file written on a worker behind the progress dialog
// (write=1), or all on the calling thread (write=0); the counters give the calling thread's CPU
// time and the longest time its event loop did not turn.
#include "LibraryGenerator.h"
#include "exchange/BackupExporter.h"
#include "model/ModelContainer.h"
#include "ui/ProgressDialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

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

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// How long this thread's event loop did not turn, seen by a 1 ms timer: until its first turn
// (inserting and copying the batch) and the longest stretch after (the write and what follows).
class LoopWatch
{
public:
    LoopWatch()
    {
        m_ticker.setInterval(1);
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { turn(); });
        m_clock.start();
        m_ticker.start();
    }
    void stop() { turn(); }
    double firstMs() const { return double(m_first) / 1e6; }
    double longestAfterMs() const { return double(m_longestAfter) / 1e6; }

private:
    void turn()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (m_first < 0)
            m_first = now;
        else
            m_longestAfter = std::max(m_longestAfter, now - m_last);
        m_last = now;
    }
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_first = -1;
    qint64 m_longestAfter = 0;
};

void BM_BackupRestore(benchmark::State& state)
{
    const BackupExporter::Backup backup = decodedBackup(int(state.range(0)));
    const bool onWorker = state.range(1) != 0;
    double cpuMs = 0;
    double firstMs = 0;
    double afterMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto container = ModelContainer::open(folder.filePath(QStringLiteral("Pellwick.sqlite")));
        ProgressDialog progress(QStringLiteral("Restoring the backup\u2026"), nullptr);
        state.ResumeTiming();
        const double cpuBefore = threadCpuMs();
        LoopWatch watch;
        const auto result = BackupExporter::restoreBackup(backup, container->mainContext(),
                                                          onWorker ? progress.writeRunner() : WriteRunner());
        watch.stop();
        firstMs = std::max(firstMs, watch.firstMs());
        afterMs = std::max(afterMs, watch.longestAfterMs());
        cpuMs += threadCpuMs() - cpuBefore;
        benchmark::DoNotOptimize(result.unlinkedEntries);
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.counters["mainCpuMs"] = cpuMs / double(state.iterations());
    state.counters["blockBeforeFirstTurnMs"] = firstMs;
    state.counters["longestBlockAfterMs"] = afterMs;
}
BENCHMARK(BM_BackupRestore)
    ->ArgNames({"entries", "write"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
