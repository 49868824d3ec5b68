/*
 * Paints a one-pixel rule filled with the palette's well colour; it stretches along its
 * orientation and stays fixed across it.
 */
#include "ui/Divider.h"

#include "ui/Palette.h"

#include <QPainter>

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize Divider::sizeHint() const
{
    // Only the fixed direction uses this 1; the other direction is stretched.
    return {1, 1};
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::well().resolved());
}
