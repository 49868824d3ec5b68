#pragma once

#include "ui/Palette.h"
#include "ui/PressableButtonStyle.h"

// The circular icon-button style: a `size` circle filled with the list's first colour and the
// symbol in white, or `ink` with the symbol in `inkInverse` when the list is empty; the symbol at
// 0.4 of the size, bold. Disabled at 35 % opacity, pressed at 80 % and 94 % scale.
class CircleIconButtonStyle : public PressableButtonStyle
{
    Q_OBJECT

public:
    // Styles `button` (the button keeps the style for its lifetime) and returns the style.
    static CircleIconButtonStyle* apply(QPushButton* button, const ColorList& colors, double size);

    double diameter() const { return m_size; }
    // The symbol's font size: 0.4 of the diameter.
    double symbolFontSize() const { return m_size * 0.4; }
    QColor fillColor() const;
    QColor labelColor() const;

protected:
    void paintButton(QPainter& painter, const QStyleOptionButton& option, const QRectF& frame) const override;
    QSize buttonSize(const QStyleOptionButton& option) const override;

private:
    CircleIconButtonStyle(QPushButton* button, const ColorList& colors, double size);

    ColorList m_colors;
    double m_size;
};
