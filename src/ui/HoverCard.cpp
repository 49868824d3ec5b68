#include "ui/HoverCard.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int hoverDurationMs = 120;

} // namespace

HoverCard::HoverCard(double corner, bool selected, QWidget* parent)
    : KitContainer(parent), m_corner(corner), m_selected(selected), m_hoverAnimation(new QVariantAnimation(this))
{
    setMouseTracking(true);
    m_hoverAnimation->setDuration(hoverDurationMs);
    m_hoverAnimation->setEasingCurve(QEasingCurve::OutCubic);
    m_hoverAnimation->setStartValue(0.0);
    m_hoverAnimation->setEndValue(0.0);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void HoverCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

bool HoverCard::containsPoint(const QPointF& point) const
{
    return KitPainter::continuousRect(QRectF(rect()), m_corner).contains(point);
}

void HoverCard::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    const double current = m_hoverAnimation->currentValue().toDouble();
    m_hoverAnimation->stop();
    m_hoverAnimation->setStartValue(current);
    m_hoverAnimation->setEndValue(hovering ? 1.0 : 0.0);
    m_hoverAnimation->start();
}

void HoverCard::mouseMoveEvent(QMouseEvent* event)
{
    setHovering(containsPoint(event->position()));
    KitContainer::mouseMoveEvent(event);
}

void HoverCard::leaveEvent(QEvent* event)
{
    setHovering(false);
    KitContainer::leaveEvent(event);
}

void HoverCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton && containsPoint(event->position());
    if (!m_pressed)
        KitContainer::mousePressEvent(event);
}

void HoverCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && event->button() == Qt::LeftButton && containsPoint(event->position()))
        Q_EMIT clicked();
    else
        KitContainer::mouseReleaseEvent(event);
}

void HoverCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double raised = m_selected ? 1.0 : m_hoverAnimation->currentValue().toDouble();
    const QColor fill = KitPainter::mix(Palette::surface().resolved(), Palette::surfaceRaised().resolved(), raised);
    const QColor border = (m_selected ? Palette::hairlineStrong() : Palette::hairline()).resolved();
    KitPainter::fillShape(painter, QRectF(rect()), m_corner, fill, border);
}
