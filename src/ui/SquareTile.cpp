/*
 * Reserves a fixed square whose size hint is the size rounded up to whole pixels (13.2 gives 14),
 * and gives subclasses the exact square, centred, to draw in.
 */
#include "ui/SquareTile.h"

#include <cmath>

SquareTile::SquareTile(double size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SquareTile::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

QRectF SquareTile::tileFrame() const
{
    return {QPointF((width() - m_size) / 2, (height() - m_size) / 2), QSizeF(m_size, m_size)};
}
