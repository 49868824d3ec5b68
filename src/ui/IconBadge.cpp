#include "ui/IconBadge.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <cmath>

IconBadge::IconBadge(const QString& icon, const QColor& color, double size, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_color(color), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconBadge::setIcon(const QString& icon)
{
    m_icon = icon;
    update();
}

QSize IconBadge::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void IconBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame(QPointF((width() - m_size) / 2, (height() - m_size) / 2), QSizeF(m_size, m_size));
    KitPainter::fillShape(painter, frame, m_size * 0.28, Palette::surfaceRaised().resolved(),
                          Palette::hairlineStrong().resolved());
    const double box = Symbols::boxSize(m_size * 0.44);
    Symbols::paint(painter, QRectF(frame.center() - QPointF(box / 2, box / 2), QSizeF(box, box)), m_icon,
                   Palette::primaryLabel().resolved(), Typography::Weight::Medium);
}
