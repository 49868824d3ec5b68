/*
 * Draws a day's bars over a fixed 150-high plot, with a legend that wraps below it. setSeries
 * stores the series and measures each legend label, but only when the labels change. legendLayout
 * wraps those widths into lines for a given width; heightForWidth and paintEvent both use it, so
 * the height the layout grants matches the legend that is painted. paintEvent also keeps the
 * elided, laid-out labels for one width, and event drops them when the screen or the layout
 * direction changes.
 */
#include "timesheet/DailyChartPlot.h"

#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr double plotHeight = 150;
constexpr double corner = 4;
constexpr double legendTop = 10;
constexpr double legendSpacing = 8;
constexpr double legendLineSpacing = 4;
constexpr double swatch = 8;
constexpr double swatchGap = 5;
constexpr double axisGap = 6;
constexpr double maximumBarWidth = 32;

QFont axisFont()
{
    return Typography::font(10);
}

QFont legendFont()
{
    return Typography::caption();
}

} // namespace

DailyChartPlot::DailyChartPlot(QWidget* parent) : QWidget(parent)
{
    // Height depends on width because a narrower widget wraps the legend into more lines.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DailyChartPlot::setSeries(DailyChartSeries series)
{
    // Layouts ask for the legend's height often; its labels are measured and laid out once, and
    // kept while the legend reads the same (new bars every minute, the same projects).
    const auto sameLabel = [](const auto& a, const auto& b) { return a.label == b.label; };
    // Only labels are compared, because the cached widths depend on labels alone; colours are read
    // from the series at every paint.
    const bool sameLegend = m_series && std::equal(m_series->legend().begin(), m_series->legend().end(),
                                                   series.legend().begin(), series.legend().end(), sameLabel);
    m_series = std::move(series);
    if (!sameLegend) {
        // m_legendLines is cleared as well, so paintEvent lays out the new labels. Each width is
        // the swatch, its gap and the label's advance.
        m_legendWidths.clear();
        m_legendLines.clear();
        const QFontMetricsF metrics(legendFont());
        for (const auto& item : m_series->legend())
            m_legendWidths.push_back(swatch + swatchGap + metrics.horizontalAdvance(item.label));
    }
    updateGeometry();
    update();
}

QSize DailyChartPlot::sizeHint() const
{
    // The preferred size is the height of the legend laid out at 400 wide.
    return {400, heightForWidth(400)};
}

QSize DailyChartPlot::minimumSizeHint() const
{
    // The minimum height holds the plot alone, without any legend.
    return {120, static_cast<int>(plotHeight)};
}

std::vector<QRectF> DailyChartPlot::legendLayout(double width) const
{
    std::vector<QRectF> places;
    if (!m_series)
        return places;
    const QFontMetricsF metrics(legendFont());
    const double lineHeight = std::max(metrics.height(), swatch);
    double x = 0;
    double y = plotHeight + legendTop;
    for (const double itemWidth : m_legendWidths) {
        // An item that would pass the right edge starts a new line, unless it is the first on its
        // line: a label wider than the whole width keeps its own line and is narrowed to that
        // width.
        if (x > 0 && x + itemWidth > width) {
            // Example at width 200 with items 120 and 100: the second would end at 128 + 100 =
            // 228, so it moves down to y = 160 + lineHeight + 4.
            x = 0;
            y += lineHeight + legendLineSpacing;
        }
        places.emplace_back(x, y, std::min(itemWidth, width), lineHeight);
        x += itemWidth + legendSpacing;
    }
    return places;
}

int DailyChartPlot::heightForWidth(int width) const
{
    const std::vector<QRectF> places = legendLayout(width);
    // With no legend items the height is the plot's 150; otherwise it is the bottom of the last
    // item, rounded up.
    return static_cast<int>(std::ceil(places.empty() ? plotHeight : places.back().bottom()));
}

bool DailyChartPlot::event(QEvent* event)
{
    // Another screen may resolve the font to other pixels; another direction places it elsewhere.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::LayoutDirectionChange)
        m_legendLines.clear();
    return QWidget::event(event);
}

void DailyChartPlot::paintEvent(QPaintEvent*)
{
    if (!m_series)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPlot(painter, QRectF(0, 0, width(), plotHeight));

    const std::vector<QRectF> places = legendLayout(width());
    painter.setFont(legendFont());
    // The labels are laid out once for a width: the chart repaints with every tick of the timer.
    if (m_legendLines.empty() || m_legendLinesWidth != width()) {
        m_legendLines.clear();
        const QFontMetricsF metrics(legendFont());
        for (size_t i = 0; i < places.size(); ++i) {
            const QString& label = m_series->legend()[i].label;
            // A label that fits is kept whole; one narrowed by legendLayout is elided to the room
            // left after the swatch and its gap.
            const bool fits = m_legendWidths[i] <= places[i].width();
            const double room = places[i].width() - swatch - swatchGap;
            // Each entry is built from the text, the legend font and the widget's direction, which
            // is why a screen or direction change must rebuild it.
            m_legendLines.emplace_back(fits ? label : metrics.elidedText(label, Qt::ElideRight, room), painter.font(),
                                       layoutDirection());
        }
        m_legendLinesWidth = width();
    }
    const QColor text = Palette::secondaryLabel().resolved();
    for (size_t i = 0; i < places.size(); ++i) {
        const QRectF place = places[i];
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromHex(m_series->legend()[i].colorHex));
        // The swatch is a circle centred on its line's height; the label starts after the swatch
        // and its gap.
        painter.drawEllipse(QRectF(place.left(), place.center().y() - swatch / 2, swatch, swatch));
        painter.setPen(text);
        m_legendLines[i].draw(painter, place.adjusted(swatch + swatchGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void DailyChartPlot::paintPlot(QPainter& painter, const QRectF& area) const
{
    const DailyChartSeries& series = *m_series;
    const QFontMetricsF metrics(axisFont());
    painter.setFont(axisFont());

    double labelWidth = 0;
    for (double tick : series.yTicks())
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(DailyChartSeries::yLabel(tick)));
    // Room above for the top label's upper half, below for the day labels.
    const QRectF plot(area.left(), area.top() + metrics.height() / 2, area.width() - labelWidth - axisGap,
                      area.height() - metrics.height() / 2 - metrics.height() - axisGap);
    const double yMaximum = series.yMaximum();
    // Hours are measured up from the plot's bottom: with a maximum of 8 and a plot 126 high, 4
    // hours sits 63 above the bottom.
    auto yOf = [&](double hours) { return plot.bottom() - hours / yMaximum * plot.height(); };

    const QColor grid = Palette::well().resolved();
    const QColor labels = Palette::secondaryLabel().resolved();
    for (double tick : series.yTicks()) {
        // Rounding to a whole pixel and adding a half puts the 1-pixel grid line on a single pixel
        // row instead of blurring it over two.
        const double y = std::round(yOf(tick)) + 0.5;
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(labels);
        painter.drawText(QRectF(plot.right() + axisGap, y - metrics.height() / 2, labelWidth, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, DailyChartSeries::yLabel(tick));
    }

    // With no days, the grid and its labels still show, but there are no bars or day marks.
    if (series.dayCount() <= 0)
        return;
    const double slot = plot.width() / series.dayCount();
    // A bar takes 60 % of its day's slot, kept between 2 and 32: over 7 days a 420-wide plot has
    // 60 per slot, and the bar's 36 is clamped to 32; over 31 days the bar is about 8.1 wide.
    const double barWidth = std::clamp(slot * 0.6, 2.0, maximumBarWidth);
    painter.setPen(Qt::NoPen);
    for (const auto& segment : series.segments()) {
        // Each bar is centred in its day's slot: on day 2, with a slot of 60 and a bar of 32, it
        // starts 120 + 14 past the plot's left edge.
        const double left = plot.left() + slot * segment.day + (slot - barWidth) / 2;
        const QRectF bar(left, yOf(segment.top), barWidth, yOf(segment.bottom) - yOf(segment.top));
        // Short or thin segments get smaller corners, so the radius never exceeds half of the
        // bar's height or width.
        const double radius = std::min({corner, bar.height() / 2, bar.width() / 2});
        painter.setBrush(colorFromHex(segment.colorHex));
        painter.drawPath(KitPainter::continuousRect(bar, radius));
    }
    painter.setPen(labels);
    for (const auto& mark : series.xMarks()) {
        // Each day label gets three slots centred on its own day, so a label wider than one slot
        // is not clipped.
        const QRectF label(plot.left() + slot * mark.day - slot, plot.bottom() + axisGap, slot * 3, metrics.height());
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, mark.label);
    }
}
