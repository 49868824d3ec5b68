/*
 * Draws a checkable round colour button. The hex colour fills a 22-point circle centred in the
 * widget, a ring in the primary label colour marks the checked state, and a violet outline marks
 * keyboard focus, with sizeHint leaving room for that outline.
 */
#include "clients/ColorSwatch.h"

#include "ui/ColorHelpers.h"
#include "ui/Palette.h"

#include <QPainter>

namespace {

constexpr int diameter = 22;
constexpr double chosenRing = 2.5;
// Room around the circle for the keyboard focus ring.
constexpr int focusMargin = 2;

} // namespace

ColorSwatch::ColorSwatch(const QString& hex, QWidget* parent) : QAbstractButton(parent), m_hex(hex)
{
    // Checked stands for chosen, which assistive technology announces as selected.
    setCheckable(true);
    setAccessibleName(u"Color " + hex);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double ColorSwatch::ringWidth() const
{
    return isChecked() ? chosenRing : 0;
}

QSize ColorSwatch::sizeHint() const
{
    // 22 + 2 × 2 = 26 points each way, held fixed by the size policy.
    return {diameter + 2 * focusMargin, diameter + 2 * focusMargin};
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred on the widget's rect, so any extra room a layout gives splits evenly around the
    // circle.
    const QRectF circle(QRectF(rect()).center() - QPointF(diameter / 2.0, diameter / 2.0), QSizeF(diameter, diameter));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorFromHex(m_hex));
    painter.drawEllipse(circle);
    if (const double ring = ringWidth(); ring > 0) {
        // Drawn inside the circle's edge.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Palette::primaryLabel().resolved(), ring));
        // Inset by half the pen, so the 2.5-point stroke ends exactly at the circle's edge instead
        // of spilling 1.25 outside.
        painter.drawEllipse(circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    if (hasFocus()) {
        painter.setPen(QPen(Palette::violet(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Outset by 1.25, so the 1.5-point stroke covers 0.5 to 2 points outside the circle,
        // within the 2-point focus margin.
        painter.drawEllipse(circle.adjusted(-1.25, -1.25, 1.25, 1.25));
    }
}
