/*
 * Draws the logo on a white rounded card, scaled to fit its box. The widget's fixed size follows
 * the image each time it is set.
 */
#include "app/LogoPreview.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double largestWidth = 120;
constexpr double largestHeight = 36;
constexpr double padding = 4;
constexpr double corner = 6;

} // namespace

LogoPreview::LogoPreview(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LogoPreview::setImage(const QImage& image)
{
    m_image = image;
    setFixedSize(sizeHint());
    update();
}

QSizeF LogoPreview::imageSize() const
{
    // A null or empty image has zero size, so the card is just 8 by 8 of padding.
    if (m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return {};
    // The smaller ratio keeps the aspect. A 240 by 36 image gets min(0.5, 1) = 0.5 and draws at
    // 120 by 18; small images scale up.
    const double scale = std::min(largestWidth / m_image.width(), largestHeight / m_image.height());
    return {m_image.width() * scale, m_image.height() * scale};
}

QSize LogoPreview::sizeHint() const
{
    const QSizeF size = imageSize();
    return {int(std::ceil(size.width() + 2 * padding)), int(std::ceil(size.height() + 2 * padding))};
}

void LogoPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), corner, corner);
    painter.fillPath(card, Qt::white);
    const QSizeF size = imageSize();
    // Centred in the widget, so the rounding up in sizeHint splits into the padding on each side.
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, m_image);
}
