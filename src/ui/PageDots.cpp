/*
 * Draws one capsule per page, with widths taken from dotWidths so that sizeHint and paintEvent
 * agree on where each dot lies; setCurrent repaints only when the page actually changes.
 */
#include "ui/PageDots.h"

#include "ui/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// A dot's width and also the row's height, so the small dots are circles.
constexpr double dotSide = 7;
constexpr double currentWidth = 22;
constexpr double spacing = 6;
} // namespace

PageDots::PageDots(int count, QWidget* parent) : QWidget(parent), m_count(count)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PageDots::setCurrent(int page)
{
    if (m_current == page)
        return;
    m_current = page;
    update();
}

QList<double> PageDots::dotWidths() const
{
    QList<double> widths;
    // With 3 pages and page 1 current, the widths are 7, 22 and 7.
    for (int i = 0; i < m_count; ++i)
        widths.append(i == m_current ? currentWidth : dotSide);
    return widths;
}

QSize PageDots::sizeHint() const
{
    double width = 0;
    for (double dot : dotWidths())
        width += dot;
    // The gaps fall between the dots only, and std::max keeps zero pages from giving a negative
    // gap; 7+22+7 plus 2×6 gives a 48 by 7 hint.
    width += spacing * std::max(0, m_count - 1);
    return QSizeF(width, dotSide).toSize();
}

void PageDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = Palette::primaryLabel().resolved();
    QColor faint = primary;
    // The other dots keep the primary hue at a fifth of its own opacity.
    faint.setAlphaF(0.2 * primary.alphaF());
    double x = 0;
    const QList<double> widths = dotWidths();
    for (int i = 0; i < m_count; ++i) {
        QPainterPath capsule;
        // A radius of half the height rounds the ends fully.
        capsule.addRoundedRect(QRectF(x, 0, widths.at(i), dotSide), dotSide / 2, dotSide / 2);
        painter.fillPath(capsule, i == m_current ? primary : faint);
        x += widths.at(i) + spacing;
    }
}
