#pragma once

#include "timesheet/DailyChartSeries.h"
#include "ui/LaidOutLine.h"

#include <QWidget>
#include <optional>

// The painted part of the daily chart: 150 points of stacked bars with the hour grid and both
// axes' labels, and the legend below them, wrapping onto more lines as the width requires.
class DailyChartPlot : public QWidget
{
    Q_OBJECT

public:
    explicit DailyChartPlot(QWidget* parent = nullptr);

    void setSeries(DailyChartSeries series);
    const std::optional<DailyChartSeries>& series() const { return m_series; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The legend items' places for a width: one rectangle per item.
    std::vector<QRectF> legendLayout(double width) const;
    void paintPlot(QPainter& painter, const QRectF& area) const;

    std::optional<DailyChartSeries> m_series;
    // Each legend item's width: swatch, gap and label.
    std::vector<double> m_legendWidths;
    // Each legend label as painted at m_legendLinesWidth, cut to its place.
    std::vector<LaidOutLine> m_legendLines;
    int m_legendLinesWidth = -1;
};
