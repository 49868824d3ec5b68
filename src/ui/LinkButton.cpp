/*
 * A QAbstractButton drawn as one line of text in a legible violet tint, underlined while hovered
 * or focused and at 70% opacity while pressed, sized exactly to the text.
 */
#include "ui/LinkButton.h"

#include "ui/ColorHelpers.h"
#include "ui/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

LinkButton::LinkButton(const QString& text, const QFont& font, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up from the fractional metrics so the text is never clipped.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height())));
}

QSize LinkButton::minimumSizeHint() const
{
    // The same as sizeHint, so a layout never squeezes the text.
    return sizeHint();
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont shown = font();
    // Hover and focus only show in the paint; enterEvent and leaveEvent repaint for them.
    shown.setUnderline(underMouse() || hasFocus());
    painter.setFont(shown);
    QColor color = legibleTint(Palette::violet()).resolved();
    if (isDown())
        color.setAlphaF(0.7f);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

void LinkButton::enterEvent(QEnterEvent* event)
{
    // Repaints so the underline follows the pointer.
    update();
    QAbstractButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent* event)
{
    update();
    QAbstractButton::leaveEvent(event);
}
