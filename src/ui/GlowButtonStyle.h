#pragma once

#include "ui/Palette.h"
#include "ui/PressableButtonStyle.h"

// The capsule push-button style. Prominent: filled with the list's first colour and labelled
// white, or filled with `ink` and labelled `inkInverse` when the list is empty (padding 16 by 8).
// Quiet: `surfaceRaised` with a `hairlineStrong` border and a primary label (padding 13 by 7).
// The label is 13 points medium on one line; an expanding button takes the full width offered.
// Disabled at 45 % opacity, pressed at 80 % and 98 % scale.
class GlowButtonStyle : public PressableButtonStyle
{
    Q_OBJECT

public:
    // Styles `button` (the button keeps the style for its lifetime) and returns the style.
    static GlowButtonStyle* apply(QPushButton* button, bool prominent, const ColorList& colors = {},
                                  bool expands = false);
    // A new push button titled `title` with the `symbol` icon (none when empty), in this style.
    static QPushButton* makeButton(const QString& title, const QString& symbol, bool prominent);

    bool expands() const { return m_expands; }
    // The fill and label colours in the current appearance.
    QColor fillColor() const;
    QColor labelColor() const;

protected:
    void paintButton(QPainter& painter, const QStyleOptionButton& option, const QRectF& frame) const override;
    QSize buttonSize(const QStyleOptionButton& option) const override;

private:
    GlowButtonStyle(QPushButton* button, bool prominent, const ColorList& colors, bool expands);

    QMarginsF padding() const;

    bool m_prominent;
    ColorList m_colors;
    bool m_expands;
};
