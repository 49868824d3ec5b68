/*
 * A button style that draws a filled circle of a fixed diameter with the button's symbol centred
 * on it; only the first colour of the list is used. The same symbol font size sets both the
 * button's font and the symbol box, so sizing and painting match.
 */
#include "ui/CircleIconButtonStyle.h"

#include "ui/KitPainter.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QPushButton>
#include <cmath>

CircleIconButtonStyle* CircleIconButtonStyle::apply(QPushButton* button, const ColorList& colors, double size)
{
    return new CircleIconButtonStyle(button, colors, size);
}

CircleIconButtonStyle::CircleIconButtonStyle(QPushButton* button, const ColorList& colors, double size)
    : PressableButtonStyle(button, 0.94, 0.35), m_colors(colors), m_size(size)
{
    button->setFont(Typography::font(symbolFontSize(), Typography::Weight::bold));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor CircleIconButtonStyle::fillColor() const
{
    return m_colors.isEmpty() ? Palette::ink().resolved() : m_colors.first();
}

QColor CircleIconButtonStyle::labelColor() const
{
    return m_colors.isEmpty() ? Palette::inkInverse().resolved() : QColor(Qt::white);
}

QSize CircleIconButtonStyle::buttonSize(const QStyleOptionButton&) const
{
    // Rounded up so the circle fits: a diameter of 28.5 gives a 29 by 29 button.
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void CircleIconButtonStyle::paintButton(QPainter& painter, const QStyleOptionButton& option, const QRectF& frame) const
{
    // The circle is centred on the frame at the set diameter, whatever the frame's own size.
    const QRectF circle(frame.center() - QPointF(m_size / 2, m_size / 2), QSizeF(m_size, m_size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawEllipse(circle);
    drawLabel(painter, option, circle, labelColor(), Typography::font(symbolFontSize(), Typography::Weight::bold),
              Symbols::boxSize(symbolFontSize()), Typography::Weight::bold);
}
