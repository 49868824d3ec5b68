// The timesheet on a library of decades of use (an entry every 30 minutes), "now" at the end of
// 2023 inside the data: what the screen computes for "This Week" (336 entries), "This Year"
// (17,520 entries), one typed search letter, the statistics row and the chart of a 31-day month;
// then the whole screen built for a week and for the year (with the heap it takes), a letter typed
// into its search or into the running entry's notes, and a wheel step through the year's days.
#include "LibraryGenerator.h"
#include "common/ScreenEnvironment.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "platform/gui/SystemDesktopServices.h"
#include "timesheet/DailyChart.h"
#include "timesheet/DailyChartSeries.h"
#include "timesheet/TimesheetModel.h"
#include "timesheet/TimesheetStats.h"
#include "timesheet/TimesheetView.h"
#include "timesheet/FilterBar.h"
#include "ui/PageScaffold.h"
#include "ui/SearchPill.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>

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

// The chart of a 31-day month computed and painted into an image the size it has on screen.
void BM_TimesheetChartPaintedThisMonth(benchmark::State& state)
{
    TimesheetModel& model = library().model;
    model.setPresetSelection(DateRangePreset::thisMonth);
    const DateInterval range = model.dateRange();
    const std::vector<TimeEntryPtr> entries = model.filteredEntries(range, now);
    DailyChart chart;
    chart.resize(944, chart.sizeHint().height());
    chart.show();
    QCoreApplication::processEvents();
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart.setSeries(DailyChartSeries(entries, range, now, berlin, QLocale()));
        chart.render(&image);
    }
}
BENCHMARK(BM_TimesheetChartPaintedThisMonth)->Unit(benchmark::kMillisecond);

// The whole screen built, shown and painted on the library: the header, statistics, chart, filter
// bar and the day cards of the range near the viewport. Taking the screen down is not timed.
struct ScreenLibrary
{
    TimesheetLibrary& data = library();
    ProfileStore profiles{data.preferences};
    SystemDesktopServices desktop;
    ScreenEnvironment environment{data.timer,    profiles, data.container->mainContext(),
                                  data.preferences, [] { return now; }, [] { return berlin; },
                                  desktop,       [] {},    [] {}};

    ScreenLibrary() { data.preferences.setValue(PreferenceKey::hideGettingStarted, true); }
};

ScreenLibrary& screenLibrary()
{
    static ScreenLibrary shared;
    return shared;
}

std::unique_ptr<TimesheetView> showScreen(DateRangePreset preset)
{
    ScreenLibrary& lib = screenLibrary();
    lib.data.preferences.setValue(PreferenceKey::timesheetRange, rawValue(preset));
    auto view = std::make_unique<TimesheetView>(lib.environment);
    view->resize(1000, 900);
    view->show();
    QCoreApplication::processEvents();
    return view;
}

// The heap in use, in MB.
double heapMB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void screen(benchmark::State& state, DateRangePreset preset)
{
    screenLibrary();
    double grown = 0;
    for (auto _ : state) {
        const double before = heapMB();
        std::unique_ptr<TimesheetView> view = showScreen(preset);
        state.PauseTiming();
        grown = std::max(grown, heapMB() - before);
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["heapMB"] = grown;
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
BENCHMARK(BM_TimesheetScreenThisYear)->Unit(benchmark::kMillisecond);

// Times `change` on the open screen until it is painted; `undo` runs after each, untimed.
void timeChange(benchmark::State& state, const std::function<void()>& change, const std::function<void()>& undo)
{
    for (auto _ : state) {
        change();
        QCoreApplication::processEvents();
        state.PauseTiming();
        undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The open screen's content built for "This Week" when the range is switched to it from `from`:
// filtered, grouped, the cards of the old range gone, those near the viewport built and the screen
// painted.
void BM_TimesheetScreenContentThisWeek(benchmark::State& state, DateRangePreset from)
{
    std::unique_ptr<TimesheetView> view = showScreen(from);
    TimesheetModel& model = view->model();
    timeChange(
        state, [&] { model.setPresetSelection(DateRangePreset::thisWeek); },
        [&] { model.setPresetSelection(from); });
}
BENCHMARK_CAPTURE(BM_TimesheetScreenContentThisWeek, fromLastWeek, DateRangePreset::lastWeek)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TimesheetScreenContentThisWeek, fromThisYear, DateRangePreset::thisYear)
    ->Unit(benchmark::kMillisecond);

// One letter typed into the search with "This Year" shown: filtered, rebuilt and painted.
void BM_TimesheetScreenSearchLetterThisYear(benchmark::State& state)
{
    std::unique_ptr<TimesheetView> view = showScreen(DateRangePreset::thisYear);
    SearchPill* search = view->filterBar()->searchPill();
    timeChange(state, [&] { search->setText(QStringLiteral("7")); }, [&] { search->setText(QString()); });
}
BENCHMARK(BM_TimesheetScreenSearchLetterThisYear)->Unit(benchmark::kMillisecond);

// One letter typed into the running entry's notes (as the banner's field does) with "This Year"
// shown: the screen follows and is painted.
void BM_TimesheetScreenBannerNotesLetterThisYear(benchmark::State& state)
{
    ScreenLibrary& lib = screenLibrary();
    ModelContext& context = lib.data.container->mainContext();
    const ProjectPtr project = context.fetch(FetchDescriptor<Project>()).front();
    const TimeEntryPtr running = TimeEntry::make(now - 600, project);
    context.insert(running);
    lib.data.timer.setRunning(running);
    std::unique_ptr<TimesheetView> view = showScreen(DateRangePreset::thisYear);
    timeChange(
        state, [&] { running->setNotes(QStringLiteral("a")); }, [&] { running->setNotes(QString()); });
    view.reset();
    lib.data.timer.setRunning(nullptr);
    context.deleteRecord(running);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_TimesheetScreenBannerNotesLetterThisYear)->Unit(benchmark::kMillisecond);

// One wheel step down the days of "This Year" and the screen painted again, from the top to the
// end of the year's days and back.
void BM_TimesheetScreenScrollStepThisYear(benchmark::State& state)
{
    std::unique_ptr<TimesheetView> view = showScreen(DateRangePreset::thisYear);
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    const int step = QApplication::wheelScrollLines() * bar->singleStep();
    int direction = 1;
    for (auto _ : state) {
        if ((direction > 0 && bar->value() >= bar->maximum()) || (direction < 0 && bar->value() <= 0))
            direction = -direction;
        bar->setValue(bar->value() + direction * step);
        view->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["height"] = double(bar->maximum());
}
BENCHMARK(BM_TimesheetScreenScrollStepThisYear)->Unit(benchmark::kMillisecond);

} // namespace
