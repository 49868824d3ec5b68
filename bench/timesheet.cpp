// The timesheet on a library of decades of use (an entry every 30 minutes), "now" at the end of
// 2023 inside the data: what the screen computes for "This Week" (336 entries), "This Year"
// (17,520 entries), one typed search letter, the statistics row and the chart of a 31-day month;
// then the whole screen built for a week and for the year.
#include "LibraryGenerator.h"
#include "common/ScreenEnvironment.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "platform/gui/SystemDesktopServices.h"
#include "timesheet/DailyChartSeries.h"
#include "timesheet/TimesheetModel.h"
#include "timesheet/TimesheetStats.h"
#include "timesheet/TimesheetView.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const Calendar berlin{QTimeZone("Europe/Berlin"), Qt::Monday};
// Thursday 28 December 2023, noon in Berlin.
const Instant now = toInstant(QDateTime(QDate(2023, 12, 28), QTime(12, 0), berlin.timeZone));

struct TimesheetLibrary
{
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    TimerService timer{container->mainContext(), [] { return now; }};
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    TimesheetModel model{timer, preferences, [] { return now; }, [] { return berlin; }};

    TimesheetLibrary()
    {
        LibraryGenerator::generate(container->mainContext());
        // The live queries refetch on the store's queued change signal.
        QCoreApplication::processEvents();
    }
};

TimesheetLibrary& library()
{
    static TimesheetLibrary shared;
    return shared;
}

void content(benchmark::State& state, DateRangePreset preset, const QString& search)
{
    TimesheetModel& model = library().model;
    model.setPresetSelection(preset);
    model.setSearch(search);
    for (auto _ : state) {
        const DateInterval range = model.dateRange();
        const std::vector<TimeEntryPtr> entries = model.filteredEntries(range, now);
        benchmark::DoNotOptimize(model.entriesByDay(entries, range, now));
        benchmark::DoNotOptimize(TimesheetStats::compute(entries, range, now));
        if (DailyChartSeries::shows(entries, range, berlin))
            benchmark::DoNotOptimize(DailyChartSeries(entries, range, now, berlin, QLocale()));
        state.counters["entries"] = static_cast<double>(entries.size());
    }
    model.setSearch(QString());
}

void BM_TimesheetDataThisWeek(benchmark::State& state)
{
    content(state, DateRangePreset::thisWeek, QString());
}
BENCHMARK(BM_TimesheetDataThisWeek)->Unit(benchmark::kMillisecond);

void BM_TimesheetDataThisYear(benchmark::State& state)
{
    content(state, DateRangePreset::thisYear, QString());
}
BENCHMARK(BM_TimesheetDataThisYear)->Unit(benchmark::kMillisecond);

void BM_TimesheetDataSearchLetterThisYear(benchmark::State& state)
{
    content(state, DateRangePreset::thisYear, QStringLiteral("7"));
}
BENCHMARK(BM_TimesheetDataSearchLetterThisYear)->Unit(benchmark::kMillisecond);

void BM_TimesheetStatsThisYear(benchmark::State& state)
{
    TimesheetModel& model = library().model;
    model.setPresetSelection(DateRangePreset::thisYear);
    const DateInterval range = model.dateRange();
    const std::vector<TimeEntryPtr> entries = model.filteredEntries(range, now);
    for (auto _ : state)
        benchmark::DoNotOptimize(TimesheetStats::compute(entries, range, now));
}
BENCHMARK(BM_TimesheetStatsThisYear)->Unit(benchmark::kMillisecond);

void BM_TimesheetChartThisMonth(benchmark::State& state)
{
    TimesheetModel& model = library().model;
    model.setPresetSelection(DateRangePreset::thisMonth);
    const DateInterval range = model.dateRange();
    const std::vector<TimeEntryPtr> entries = model.filteredEntries(range, now);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DailyChartSeries(entries, range, now, berlin, QLocale()));
        state.counters["entries"] = static_cast<double>(entries.size());
    }
}
BENCHMARK(BM_TimesheetChartThisMonth)->Unit(benchmark::kMillisecond);

// The whole screen built and laid out on the library: the header, statistics, chart, filter bar
// and the day cards of the range.
struct ScreenLibrary
{
    TimesheetLibrary& data = library();
    ProfileStore profiles{data.preferences};
    SystemDesktopServices desktop;
    ScreenEnvironment environment{data.timer,    profiles, data.container->mainContext(),
                                  data.preferences, [] { return now; }, [] { return berlin; },
                                  desktop,       [] {},    [] {}};
};

void screen(benchmark::State& state, DateRangePreset preset)
{
    static ScreenLibrary lib;
    lib.data.preferences.setValue(PreferenceKey::timesheetRange, rawValue(preset));
    for (auto _ : state) {
        TimesheetView view(lib.environment);
        view.resize(1000, 900);
        view.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        view.hide();
        state.ResumeTiming();
    }
}

void BM_TimesheetScreenThisWeek(benchmark::State& state)
{
    screen(state, DateRangePreset::thisWeek);
}
BENCHMARK(BM_TimesheetScreenThisWeek)->Unit(benchmark::kMillisecond);

void BM_TimesheetScreenThisYear(benchmark::State& state)
{
    screen(state, DateRangePreset::thisYear);
}
BENCHMARK(BM_TimesheetScreenThisYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
