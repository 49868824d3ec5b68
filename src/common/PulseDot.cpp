#include "common/PulseDot.h"

#include <QPainter>
#include <QtMath>

namespace {

constexpr qreal dotSize = 7.0;
constexpr qreal ringScale = 2.4;
constexpr qreal ringOpacity = 0.45;
constexpr int pulseMs = 1200;

} // namespace

PulseDot::PulseDot(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pulse.setStartValue(0.0);
    m_pulse.setEndValue(1.0);
    m_pulse.setDuration(pulseMs);
    m_pulse.setEasingCurve(QEasingCurve::OutQuad);
    m_pulse.setLoopCount(-1);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void PulseDot::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize PulseDot::sizeHint() const
{
    // Room for the ring at its largest; the dot sits in the middle.
    const int side = qCeil(dotSize * ringScale);
    return {side, side};
}

void PulseDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pulse.stop();
    m_pulse.start();
}

void PulseDot::hideEvent(QHideEvent* event)
{
    m_pulse.stop();
    QWidget::hideEvent(event);
}

void PulseDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const qreal progress = isPulsing() ? m_pulse.currentValue().toReal() : 0.0;

    QColor ring = m_color;
    ring.setAlphaF(ringOpacity * (1.0 - progress));
    painter.setBrush(ring);
    const qreal ringRadius = dotSize / 2.0 * (1.0 + (ringScale - 1.0) * progress);
    painter.drawEllipse(centre, ringRadius, ringRadius);

    painter.setBrush(m_color);
    painter.drawEllipse(centre, dotSize / 2.0, dotSize / 2.0);
}
