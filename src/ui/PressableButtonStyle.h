#pragma once

#include "ui/Typography.h"

#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>

class QStyleOptionButton;
class QVariantAnimation;

// The shared part of the kit's button styles: one style per button, which takes over drawing and
// sizing of that button, fades it while disabled or pressed and shrinks it about its centre while
// pressed, the pressed state easing out over 0.12 s, and rings it while it has the keyboard focus. The label is the
// button's text and its icon; an icon made by Symbols::icon is re-tinted in the style's label colour.
class PressableButtonStyle : public QProxyStyle
{
    Q_OBJECT

public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;

    QPushButton* button() const { return m_button; }
    // 0 at rest, 1 fully pressed, in between while the change animates.
    double pressProgress() const;
    // The opacity the button is drawn with in its current state.
    double currentOpacity() const;

protected:
    PressableButtonStyle(QPushButton* button, double pressedScale, double disabledOpacity);

    virtual void paintButton(QPainter& painter, const QStyleOptionButton& option, const QRectF& frame) const = 0;
    virtual QSize buttonSize(const QStyleOptionButton& option) const = 0;

    // The width of a label of `option`'s icon and text.
    static double labelWidth(const QStyleOptionButton& option, const QFont& font, double symbolSize);
    // Draws the icon, then the text, centred in `area`; the text is cut with an ellipsis if needed.
    static void drawLabel(QPainter& painter, const QStyleOptionButton& option, const QRectF& area, const QColor& color,
                          const QFont& font, double symbolSize, Typography::Weight symbolWeight);

private:
    QPointer<QPushButton> m_button;
    double m_pressedScale;
    double m_disabledOpacity;
    QVariantAnimation* m_press;
};
