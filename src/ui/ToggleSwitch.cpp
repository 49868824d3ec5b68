/*
 * Paints a checkable button as a pill-shaped track with a knob at the left when off and at the
 * right when on, resolving its colours on each paint and dimming everything while disabled.
 */
#include "ui/ToggleSwitch.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {36, 20};
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    // The half-pixel inset puts the 1-pixel outline on pixel centres; at the default 36 × 20 the
    // track is 35 × 19 and the knob 15 across.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    // Off, the gray outline sets the track apart from its row in both appearances.
    painter.setPen(isChecked() ? Qt::NoPen : QPen(Palette::systemGray().resolved(), 1));
    painter.setBrush(isChecked() ? Palette::violet() : Palette::well().resolved());
    painter.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 4;
    // At that size the knob starts at 35.5 - 2 - 15 = 18.5 when on and at 2.5 when off.
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (KitPainter::showsFocus(this))
        KitPainter::focusRing(painter, QRectF(rect()), -1);
}
