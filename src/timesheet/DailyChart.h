#pragma once

#include "timesheet/DailyChartSeries.h"
#include "ui/GlassCard.h"

class DailyChartPlot;

// The timesheet's card "Hours by day": a bar per day of the range, stacked by project in the
// project's colour, with a legend.
class DailyChart : public GlassCard
{
    Q_OBJECT

public:
    explicit DailyChart(QWidget* parent = nullptr);

    void setSeries(DailyChartSeries series);
    DailyChartPlot* plot() const { return m_plot; }

private:
    DailyChartPlot* m_plot;
};
