/*
 * Paints a named symbol centred in a square button, sized from the font size. It is dimmed while
 * pressed or disabled, and draws a focus ring when KitPainter says focus should show.
 */
#include "ui/SymbolButton.h"

#include "ui/KitPainter.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <cmath>

SymbolButton::SymbolButton(const QString& symbolName, double fontSize, Typography::Weight weight, const AppColor& color,
                           QWidget* parent)
    : QAbstractButton(parent), m_symbolName(symbolName), m_fontSize(fontSize), m_weight(weight), m_color(color)
{
    setCursor(Qt::ArrowCursor);
    // Tab focus only: a click presses the button without taking the keyboard focus from another
    // widget, such as a search field.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolButton::sizeHint() const
{
    const int side = int(std::ceil(Symbols::boxSize(m_fontSize)));
    return {side, side};
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A pressed button dims to 0.6 even if it is disabled; otherwise a disabled one dims to 0.45.
    if (isDown())
        painter.setOpacity(0.6);
    else if (!isEnabled())
        painter.setOpacity(0.45);
    const double side = Symbols::boxSize(m_fontSize);
    const QRectF box(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
    Symbols::paint(painter, box, m_symbolName, m_color.resolved(), m_weight);
    if (KitPainter::showsFocus(this)) {
        // The opacity is reset first, so the ring draws at full strength even on a dimmed button.
        painter.setOpacity(1.0);
        KitPainter::focusRing(painter, QRectF(rect()), -1);
    }
}
