#pragma once

#include "model/Calendar.h"
#include "model/TimeEntry.h"

#include <QHash>
#include <QLocale>
#include <QUuid>
#include <vector>

// Everything the "Hours by day" chart draws, computed from the entries and the range: one bar per
// day stacked by project label in the project's colour, the legend, and the marks and labels of
// both axes. Widget-free, so the chart is checked as data.
class DailyChartSeries
{
public:
    // The key hours are summed under.
    struct DayKey
    {
        Instant day = 0;
        QString project;
        QString colorHex;
        bool operator==(const DayKey&) const = default;
    };

    // One coloured segment of a day's bar.
    struct Bar
    {
        QUuid id;
        Instant day = 0;
        QString project;
        QString colorHex;
        double hours = 0;
    };

    struct LegendItem
    {
        QString label;
        QString colorHex;
    };

    // A bar segment placed on its day: `day` counts calendar days from the range's start; the
    // segment runs from `bottom` to `top` hours, in its label's colour (the legend's).
    struct Segment
    {
        int day = 0;
        double bottom = 0;
        double top = 0;
        QString project;
        QString colorHex;
    };

    struct AxisMark
    {
        int day = 0;
        QString label;
    };

    DailyChartSeries(const std::vector<TimeEntryPtr>& entries, const DateInterval& range, Instant now,
                     const Calendar& calendar, const QLocale& locale);

    // Whether the timesheet shows the chart: some entries, and a range of at most 32 calendar days.
    static bool shows(const std::vector<TimeEntryPtr>& entries, const DateInterval& range, const Calendar& calendar);
    static bool showsRange(const DateInterval& range, const Calendar& calendar);

    // The hours of each day and label inside the range, sorted by label (plain text order).
    static std::vector<Bar> chartBars(const std::vector<TimeEntryPtr>& entries, const DateInterval& range, Instant now,
                                      const Calendar& calendar);
    // "—" without a project; the name with " — " and the client's name when another charted
    // project has the same name; else the name.
    static QString chartProjectLabel(const Project* project, const QHash<QString, int>& nameCounts);
    // How many distinct charted projects carry each name.
    static QHash<QString, int> projectNameCounts(const std::vector<TimeEntryPtr>& entries);

    const std::vector<Bar>& bars() const { return m_bars; }
    // Labels in ascending order, each in the colour of its first bar.
    const std::vector<LegendItem>& legend() const { return m_legend; }
    const std::vector<Segment>& segments() const { return m_segments; }
    // Calendar days on the x axis.
    int dayCount() const { return m_dayCount; }
    // Every day, or every third day when the range lasts more than 864,000 s (10 days): weekday
    // names, else day numbers.
    const std::vector<AxisMark>& xMarks() const { return m_xMarks; }
    // Whole hours from 0 to the top of the scale.
    const std::vector<double>& yTicks() const { return m_yTicks; }
    double yMaximum() const { return m_yTicks.empty() ? 1 : m_yTicks.back(); }
    static QString yLabel(double hours);

private:
    std::vector<Bar> m_bars;
    std::vector<LegendItem> m_legend;
    std::vector<Segment> m_segments;
    int m_dayCount = 0;
    std::vector<AxisMark> m_xMarks;
    std::vector<double> m_yTicks;
};
