/*
 * Draws a button as bare text whose size fits its label exactly, with its colour resolved at each
 * paint, dimmed while held down and underlined when it shows focus.
 */
#include "common/PromptButton.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

constexpr double pressedOpacity = 0.6;

} // namespace

PromptButton::PromptButton(const QString& text, const AppColor& color, QWidget* parent)
    : QAbstractButton(parent), m_color(color)
{
    setText(text);
    setFont(Typography::font(11.5, Typography::Weight::semibold));
    setCursor(Qt::PointingHandCursor);
    // A fixed policy keeps layouts from stretching the button past its text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PromptButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // No padding: an advance of 52.3 and a height of 14.1 round up to 53 by 15.
    return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
}

void PromptButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (isDown())
        painter.setOpacity(pressedOpacity);
    // The colour is resolved at paint time rather than once at construction.
    painter.setPen(m_color.resolved());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    // A ring would cover the text of this bare link: the focus underlines it.
    if (KitPainter::showsFocus(this))
        painter.fillRect(QRectF(0, height() - 2, width(), 2), Palette::violet());
}
