/*
 * Puts the day chart's plot into a glass card under an "Hours by day" header. setSeries only
 * forwards the series to the plot, which does all of the measuring and painting.
 */
#include "timesheet/DailyChart.h"

#include "timesheet/DailyChartPlot.h"
#include "ui/CardHeader.h"

#include <QVBoxLayout>

DailyChart::DailyChart(QWidget* parent) : GlassCard(16, 14, false, parent), m_plot(new DailyChartPlot)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(
        new CardHeader(QStringLiteral("chart.bar.fill"), Palette::violetPurple(), QStringLiteral("Hours by day")));
    column->addWidget(m_plot);
    setContent(body);
}

void DailyChart::setSeries(DailyChartSeries series)
{
    m_plot->setSeries(std::move(series));
}
