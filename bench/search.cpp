// One search over the notes of a year of entries (17,520), as the timesheet runs it at every key:
// ASCII notes as the generated library holds them, and notes with umlauts and ß as a German
// user's hold, searched with a query whose case and ß differ from the notes'.
#include "model/SearchQuery.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr int yearOfEntries = 17520;

QStringList notes(bool accented)
{
    QStringList list;
    list.reserve(yearOfEntries);
    for (int i = 0; i < yearOfEntries; ++i) {
        list << (accented ? QStringLiteral("Abstimmung Straßenbau %1, Müller & Söhne").arg(i % 97)
                          : QStringLiteral("Task %1").arg(i % 97));
    }
    return list;
}

void search(benchmark::State& state, const QString& typed, bool accented)
{
    const QStringList texts = notes(accented);
    for (auto _ : state) {
        const SearchQuery query(typed);
        int hits = 0;
        for (const QString& text : texts)
            hits += query.matches(text) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
        state.counters["hits"] = hits;
    }
}

void BM_SearchAsciiNotes(benchmark::State& state)
{
    search(state, QStringLiteral("TASK 4"), false);
}
BENCHMARK(BM_SearchAsciiNotes)->Unit(benchmark::kMicrosecond);

void BM_SearchAccentedNotes(benchmark::State& state)
{
    search(state, QStringLiteral("STRASSENBAU 4"), true);
}
BENCHMARK(BM_SearchAccentedNotes)->Unit(benchmark::kMicrosecond);

} // namespace
