// The timesheet on a library of decades of use (an entry every 30 minutes), "now" at the end of
// 2023 inside the data: what the screen computes for "This Week" (336 entries), "This Year"
// (17,520 entries), one typed search letter, the statistics row and the chart of a 31-day month;
// then the whole screen built for a week and for the year (with the heap it takes), a letter typed
// into its search or into the running entry's notes, and a wheel step through the year's days.
#include "BenchmarkEnvironment.h"
#include "LibraryGenerator.h"
#include "SharedBySize.h"
#include "StallMeter.h"
#include "common/ScreenEnvironment.h"
#include "menubar/MenuBarPanel.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "platform/gui/SystemDesktopServices.h"
#include "timesheet/DailyChart.h"
#include "timesheet/DailyChartSeries.h"
#include "timesheet/FilterBar.h"
#include "timesheet/TimesheetModel.h"
#include "timesheet/TimesheetStats.h"
#include "timesheet/TimesheetView.h"
#include "ui/PageScaffold.h"
#include "ui/SearchPill.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstring>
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
    ScreenEnvironment environment = benchmarkEnvironment(
        data.timer, profiles, data.container->mainContext(), data.preferences, [] { return now; },
        [] { return berlin; }, desktop);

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
        state, [&] { model.setPresetSelection(DateRangePreset::thisWeek); }, [&] { model.setPresetSelection(from); });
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
    timeChange(
        state, [&] { search->setText(QStringLiteral("7")); }, [&] { search->setText(QString()); });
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

// The timesheet screen on the generated 100,000- and 1,000,000-entry libraries, as the program
// shows it beside the tray panel, "now" just after the newest entry: the longest stall of the UI
// thread and its processor time for choosing a range (this week, this year, the last 365 days, all
// time from the first entry), for one search letter typed and cleared with all time shown, and for
// tray clicks (start or stop, in turn) with the screen shown on all time and with it hidden; the
// process's resident memory after each (its peak so far too).
namespace scale {

const Calendar berlin{QTimeZone("Europe/Berlin"), Qt::Monday};

double residentMB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

struct ScaleScreen
{
    explicit ScaleScreen(int entries) : entries(entries), now(LibraryGenerator::libraryEnd(entries))
    {
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        QFile::copy(LibraryGenerator::cachedLibrary(entries), path);
        container = ModelContainer::open(path);
        timer = std::make_unique<TimerService>(container->mainContext(), [this] { return now; });
        profiles = std::make_unique<ProfileStore>(preferences);
        environment = std::make_unique<ScreenEnvironment>(benchmarkEnvironment(
            *timer, *profiles, container->mainContext(), preferences, [this] { return now; }, [] { return berlin; },
            desktop));
        preferences.setValue(PreferenceKey::hideGettingStarted, true);
        preferences.setValue(PreferenceKey::weeklyGoalHours, 40);
        panel = std::make_unique<MenuBarPanel>(*environment);
        view = std::make_unique<TimesheetView>(*environment);
        view->resize(1000, 900);
        view->show();
        QCoreApplication::processEvents();
        // The store's first insert after loading grows its table of entries: not the screen's
        // work, it stays out of the clicks measured.
        timer->startTracking(timer->recentProjects(1).front());
        now += 60;
        timer->stopTracking();
        QCoreApplication::processEvents();
    }

    int entries;
    Instant now;
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<TimerService> timer;
    std::unique_ptr<ProfileStore> profiles;
    SystemDesktopServices desktop;
    std::unique_ptr<ScreenEnvironment> environment;
    std::unique_ptr<MenuBarPanel> panel;
    std::unique_ptr<TimesheetView> view;
};

enum Action { week, year, last365, allTime, searchLetter, searchClear, clickShown, clickHidden };

// Runs the event loop until the screen has done what the change asked of it (a hidden one waits).
void settle(const TimesheetView& view)
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    while (view.isVisible() && !view.isUpToDate()) {
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void choose(ScaleScreen& screen, Action action)
{
    TimesheetModel& model = screen.view->model();
    switch (action) {
    case week:
        model.setPresetSelection(DateRangePreset::thisWeek);
        break;
    case year:
        model.setPresetSelection(DateRangePreset::thisYear);
        break;
    case last365:
    case allTime:
        model.setCustomFrom(action == allTime ? LibraryGenerator::firstStart : screen.now - 364 * 86400.0);
        model.setCustomTo(screen.now);
        model.setPresetSelection(DateRangePreset::custom);
        break;
    default:
        break;
    }
}

// Sets the state an action starts from, outside the measurement.
void prepare(ScaleScreen& screen, Action action, int turn)
{
    TimesheetModel& model = screen.view->model();
    screen.view->setVisible(action != clickHidden);
    if (action <= allTime) {
        model.setSearch(QString());
        model.setPresetSelection(DateRangePreset::today);
    } else {
        choose(screen, allTime);
        model.setSearch(action == searchClear ? QStringLiteral("7") : QString());
    }
    if (action >= clickShown) {
        screen.now += 60;
        // Every other click starts; the others stop.
        if (turn % 2 == 0 && screen.timer->running())
            screen.timer->stopTracking();
    }
    settle(*screen.view);
}

void act(ScaleScreen& screen, Action action)
{
    switch (action) {
    case searchLetter:
        screen.view->filterBar()->searchPill()->setText(QStringLiteral("7"));
        break;
    case searchClear:
        screen.view->filterBar()->searchPill()->setText(QString());
        break;
    case clickShown:
    case clickHidden:
        if (screen.timer->running())
            screen.timer->stopTracking();
        else
            screen.panel->startProject(screen.timer->recentProjects(1).front());
        break;
    default:
        choose(screen, action);
    }
}

void BM_TimesheetAtScale(benchmark::State& state)
{
    ScaleScreen& screen = sharedBySize<ScaleScreen>(int(state.range(0)));
    const auto action = Action(state.range(1));
    double stall = 0;
    double stallCpu = 0;
    double cpu = 0;
    int turn = 0;
    for (auto _ : state) {
        prepare(screen, action, turn++);
        StallMeter meter;
        meter.start();
        QCoreApplication::processEvents();
        act(screen, action);
        settle(*screen.view);
        meter.stop();
        stall = std::max(stall, meter.longestWallMs);
        stallCpu = std::max(stallCpu, meter.longestCpuMs);
        cpu += meter.totalCpuMs;
        state.SetIterationTime(meter.longestWallMs / 1000.0);
    }
    state.counters["stallMs"] = stall;
    state.counters["stallCpuMs"] = stallCpu;
    state.counters["cpuMs"] = cpu / double(state.iterations());
    state.counters["rssMB"] = residentMB("VmRSS:");
    state.counters["heapMB"] = heapMB();
    state.counters["peakMB"] = residentMB("VmHWM:");
    screen.view->setVisible(true);
    if (screen.timer->running())
        screen.timer->stopTracking();
}

void scaleArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"entries", "action"});
    for (int entries : {100'000, 1'000'000}) {
        for (int action = week; action <= clickHidden; ++action)
            b->Args({entries, action});
    }
}
BENCHMARK(BM_TimesheetAtScale)->Apply(scaleArguments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace scale
