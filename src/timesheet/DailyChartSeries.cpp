/*
 * Turns time entries into the daily chart's data. computeBars cuts each entry into calendar-day
 * pieces with a DayGrid and sums the hours per day and series. The constructor then stacks those
 * bars into segments, builds the legend, and picks the axis marks and a 1, 2 or 5 hour scale. Bars
 * are sorted by label before stacking, which lets the legend take one item per run of equal
 * labels. A running entry counts up to `now`.
 */
#include "timesheet/DailyChartSeries.h"

#include "model/Client.h"
#include "model/Project.h"
#include "timesheet/DayGrid.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr int maximumDays = 32;
constexpr double dailyMarkSeconds = 864000;
const QString noProjectColor = QStringLiteral("#999999");

struct ChartDays
{
    DayGrid grid;
    std::vector<DailyChartSeries::Bar> bars;
    std::vector<int> barDays;
};

// The bars with the grid index of each bar's day.
ChartDays computeBars(const std::vector<TimeEntryPtr>& entries, const DateInterval& range, Instant now,
                      const Calendar& calendar)
{
    ChartDays result{DayGrid(range, range.start, range.end, calendar), {}, {}};
    const QHash<QString, int> nameCounts = DailyChartSeries::projectNameCounts(entries);
    // One series per project (or none); its label and colour are looked up once.
    QHash<const Project*, std::pair<QString, QString>> series;
    // Bar position by grid day and series key. The key carries the colour too, so two projects
    // with one label but different colours sum into separate bars.
    QHash<std::pair<int, QString>, size_t> index;
    for (const TimeEntryPtr& entry : entries) {
        const Project* project = entry->project().get();
        auto found = series.find(project);
        if (found == series.end()) {
            found = series.insert(project, {DailyChartSeries::chartProjectLabel(project, nameCounts),
                                            project ? project->colorHex() : noProjectColor});
        }
        const auto& [label, colorHex] = *found;
        // The NUL separator keeps label and colour apart, so two different pairs never join into
        // one key.
        const QString key = label + QChar(0) + colorHex;
        // An entry without an end is charted up to now; pieces outside the grid are never visited.
        result.grid.forEachPiece(entry->start(), entry->end().value_or(now), [&](int day, double seconds) {
            const auto slot = index.find({day, key});
            if (slot != index.end()) {
                result.bars[*slot].hours += seconds / 3600.0;
                return;
            }
            index.insert({day, key}, result.bars.size());
            result.bars.push_back({QUuid::createUuid(), result.grid.dayStart(day), label, colorHex, seconds / 3600.0});
            result.barDays.push_back(day);
        });
    }
    // Stable: bars of one label keep the order in which the entries first reached them.
    std::vector<size_t> order(result.bars.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // QString's operator< compares UTF-16 code units, so case and accents are not folded.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return result.bars[a].project < result.bars[b].project; });
    std::vector<DailyChartSeries::Bar> bars;
    std::vector<int> days;
    for (size_t i : order) {
        bars.push_back(result.bars[i]);
        days.push_back(result.barDays[i]);
    }
    result.bars = std::move(bars);
    result.barDays = std::move(days);
    return result;
}

// A scale step of 1, 2 or 5 times a power of ten whole hours, giving at most five intervals.
double hourStep(double maximum)
{
    // With a maximum of 7 h, 7/1 is over 5 and 7/2 = 3.5 is not, so the step is 2; a maximum of 0
    // gives 1.
    double step = 1;
    for (double magnitude = 1;; magnitude *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            step = factor * magnitude;
            if (maximum / step <= 5)
                return step;
        }
    }
}

} // namespace

DailyChartSeries::DailyChartSeries(const std::vector<TimeEntryPtr>& entries, const DateInterval& range, Instant now,
                                   const Calendar& calendar, const QLocale& locale)
{
    ChartDays days = computeBars(entries, range, now, calendar);
    m_bars = std::move(days.bars);
    m_dayCount = days.grid.count();

    // An empty grid counts -1 days, hence the clamp before sizing the stacks.
    std::vector<double> stackHeights(static_cast<size_t>(std::max(0, m_dayCount)), 0.0);
    for (size_t i = 0; i < m_bars.size(); ++i) {
        const Bar& bar = m_bars[i];
        // One colour per label, its first bar's: two projects of one label are one series.
        if (m_legend.empty() || m_legend.back().label != bar.project)
            m_legend.push_back({bar.project, bar.colorHex});
        // A day's segments stack in label order, each starting where the day's previous one ended.
        double& height = stackHeights[static_cast<size_t>(days.barDays[i])];
        m_segments.push_back({days.barDays[i], height, height + bar.hours, bar.project, m_legend.back().colorHex});
        height += bar.hours;
    }

    // By the range's seconds: ten calendar days across the autumn clock change last longer.
    const bool daily = range.duration() <= dailyMarkSeconds;
    for (int day = 0; day < m_dayCount; day += daily ? 1 : 3) {
        const QDate date = calendar.date(days.grid.dayStart(day));
        m_xMarks.push_back(
            {day, daily ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) : locale.toString(date.day())});
    }

    // With no days the highest stack is 0, giving step 1, top 1 and ticks 0 and 1.
    const double highest = stackHeights.empty() ? 0 : *std::max_element(stackHeights.begin(), stackHeights.end());
    const double step = hourStep(highest);
    // With a highest stack of 7 h and step 2, ceil(3.5) × 2 = 8, so the ticks are 0, 2, 4, 6 and
    // 8. The max keeps one interval when the highest stack is 0.
    const double top = std::max(step, std::ceil(highest / step) * step);
    // Half a step of slack lets summed floating-point ticks still reach the top.
    for (double tick = 0; tick <= top + step / 2; tick += step)
        m_yTicks.push_back(tick);
}

bool DailyChartSeries::shows(const std::vector<TimeEntryPtr>& entries, const DateInterval& range,
                             const Calendar& calendar)
{
    return !entries.empty() && showsRange(range, calendar);
}

bool DailyChartSeries::showsRange(const DateInterval& range, const Calendar& calendar)
{
    // Counts dates, not 86,400 s spans, so clock changes don't move the limit.
    return DayGrid::dayCount(range, calendar) <= maximumDays;
}

std::vector<DailyChartSeries::Bar> DailyChartSeries::chartBars(const std::vector<TimeEntryPtr>& entries,
                                                               const DateInterval& range, Instant now,
                                                               const Calendar& calendar)
{
    return computeBars(entries, range, now, calendar).bars;
}

QHash<QString, int> DailyChartSeries::projectNameCounts(const std::vector<TimeEntryPtr>& entries)
{
    std::set<const Project*> projects;
    QHash<QString, int> counts;
    for (const TimeEntryPtr& entry : entries) {
        const Project* project = entry->project().get();
        // Each project counts once however many entries it has; entries without a project are left
        // out.
        if (project && projects.insert(project).second)
            ++counts[project->name()];
    }
    return counts;
}

QString DailyChartSeries::chartProjectLabel(const Project* project, const QHash<QString, int>& nameCounts)
{
    if (!project)
        return QStringLiteral("—");
    if (nameCounts.value(project->name()) > 1) {
        const ClientPtr client = project->client();
        // A shared name on a project without a client ends in a bare " — ".
        return project->name() + QStringLiteral(" — ") + (client ? client->name() : QString());
    }
    return project->name();
}

QString DailyChartSeries::yLabel(double hours)
{
    // Truncates toward zero, so 2.5 gives "2h"; the ticks are whole, since the step is at least 1.
    return QString::number(static_cast<qint64>(hours)) + QLatin1Char('h');
}
