/*
 * Paints a rounded square with a border and a symbol centred in it, both sized from the tile size.
 */
#include "ui/IconBadge.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QPainter>

IconBadge::IconBadge(const QString& icon, const QColor& color, double size, QWidget* parent)
    : SquareTile(size, parent), m_icon(icon), m_color(color)
{
}

void IconBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = tileFrame();
    KitPainter::fillShape(painter, frame, tileSize() * 0.28, Palette::surfaceRaised().resolved(),
                          Palette::hairlineStrong().resolved());
    // For a 40-pixel tile, 17.6 goes to boxSize; the box is centred on the frame.
    const double box = Symbols::boxSize(tileSize() * 0.44);
    Symbols::paint(painter, QRectF(frame.center() - QPointF(box / 2, box / 2), QSizeF(box, box)), m_icon,
                   Palette::primaryLabel().resolved(), Typography::Weight::medium);
}
