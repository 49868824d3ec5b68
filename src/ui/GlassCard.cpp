/*
 * Keeps room for the shadow plus the padding as the content margins. It paints a cached shadow
 * image behind the card's shape, then the surface fill with its hairline border. The cached shadow
 * is dropped on resize and rebuilt when the device pixel ratio changes.
 */
#include "ui/GlassCard.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr double shadowBlur = 12;
constexpr double shadowOffset = 4;
constexpr double shadowOpacity = 0.12;

} // namespace

GlassCard::GlassCard(double corner, std::optional<double> padding, bool shadow, QWidget* parent)
    : KitContainer(parent), m_corner(corner), m_padding(padding), m_shadow(shadow)
{
    updateMargins();
}

QMargins GlassCard::shadowMargins() const
{
    if (!m_shadow)
        return {};
    const int spread = int(shadowBlur);
    // Worked example: a blur of 12 and an offset of 4 give margins of 12 left, 8 top, 12 right and
    // 16 bottom, so there is more room below, where the shadow falls.
    return {spread, spread - int(shadowOffset), spread, spread + int(shadowOffset)};
}

QRectF GlassCard::cardRect() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowMargins()));
}

void GlassCard::updateMargins()
{
    // Padding is rounded to whole pixels; 10.4 becomes 10.
    const int inset = int(std::lround(m_padding.value_or(0)));
    setContentMargins(shadowMargins() + QMargins(inset, inset, inset, inset));
}

void GlassCard::resizeEvent(QResizeEvent* event)
{
    m_shadowImage = QImage();
    KitContainer::resizeEvent(event);
}

void GlassCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF card = cardRect();
    if (m_shadow) {
        const qreal ratio = devicePixelRatioF();
        if (m_shadowImage.isNull() || m_shadowImage.devicePixelRatio() != ratio)
            m_shadowImage = KitPainter::shadow(card.size(), m_corner, shadowBlur,
                                               QColor(0, 0, 0, int(std::lround(255 * shadowOpacity))), ratio);
        // With those margins the card starts at (12, 8), so the shadow image is drawn from (0, 0):
        // one blur width out on each side and moved down by the offset.
        painter.drawImage(card.topLeft() + QPointF(-shadowBlur, -shadowBlur + shadowOffset), m_shadowImage);
    }
    KitPainter::fillShape(painter, card, m_corner, Palette::surface().resolved(), Palette::hairline().resolved());
}
