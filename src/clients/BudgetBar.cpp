/*
 * Draws a thin capsule bar for a budget share: a faint full-width track, then a gradient fill
 * whose width and colour pair both come from the stored fraction. setFraction keeps the tooltip
 * and accessible name in step with the shown percentage and repaints only on a change, while
 * paintEvent relies on the static helpers colors and fillWidth.
 */
#include "clients/BudgetBar.h"

#include "ui/KitPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int barHeight = 4;
constexpr double minimumFill = 4;
constexpr double warningShare = 0.8;

} // namespace

// m_fraction starts at -1, so for any share of 0 or more the constructor's setFraction call
// differs from it and sets the tooltip and accessible name.
BudgetBar::BudgetBar(double fraction, QWidget* parent) : QWidget(parent), m_fraction(-1)
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFraction(fraction);
}

void BudgetBar::setFraction(double fraction)
{
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    const QString percentText = QString::number(percent(fraction));
    setToolTip(percentText + u"% of budget used");
    setAccessibleName(percentText + u" percent of budget used");
    update();
}

const ColorList& BudgetBar::colors(double fraction)
{
    // Exactly 1.0 is not an overrun and falls through to amber-orange, as 0.8 does; 0.79 stays
    // violet-blue.
    if (fraction > 1.0)
        return Palette::orangePink();
    if (fraction >= warningShare)
        return Palette::amberOrange();
    return Palette::violetBlue();
}

double BudgetBar::fillWidth(double fraction, double width)
{
    // Example: 0.5 on a 180-wide track gives 90, 1.3 is capped at 180, and 0.01 gives 1.8, which
    // is raised to the 4-point minimum so a barely started budget still shows.
    const double used = fraction < 1.0 ? fraction * width : width;
    return std::max(minimumFill, used);
}

qint64 BudgetBar::percent(double fraction)
{
    // Far beyond any real overrun, but the conversion must stay defined.
    constexpr double limit = 1e15;
    // Clamping before the cast keeps huge or infinite shares inside qint64, and std::round takes
    // halves away from zero, so 0.125 gives 12.5 and then 13.
    return static_cast<qint64>(std::round(std::clamp(fraction * 100.0, -limit, limit)));
}

QSize BudgetBar::sizeHint() const
{
    return {180, barHeight};
}

void BudgetBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    QColor trackFill = Palette::primaryLabel().resolved();
    trackFill.setAlphaF(0.08f);
    KitPainter::fillShape(painter, track, -1, trackFill);
    const QRectF fill(track.topLeft(), QSizeF(fillWidth(m_fraction, track.width()), track.height()));
    const ColorList& fillColors = colors(m_fraction);
    QLinearGradient gradient(fill.topLeft(), fill.bottomRight());
    gradient.setColorAt(0, fillColors.first());
    gradient.setColorAt(1, fillColors.last());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(KitPainter::capsule(fill));
}
