/*
 * Paints a 7-pixel dot with a ring that grows to 2.4 times its width and fades out. An endless 1.2
 * s animation drives the ring, and it runs only while the widget is shown. Each animation step
 * only asks for a repaint, and paintEvent reads the animation's current value.
 */
#include "menubar/PulseDot.h"

#include <QPainter>

namespace {
constexpr qreal dotSize = 7.0;
constexpr qreal ringScale = 2.4;
} // namespace

PulseDot::PulseDot(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color)
{
    // sizeHint fixes the size: 7 × 2.4 = 16.8, rounded up to 17 pixels a side.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pulse.setStartValue(0.0);
    m_pulse.setEndValue(1.0);
    m_pulse.setDuration(1200);
    m_pulse.setEasingCurve(QEasingCurve::OutCubic);
    // A loop count of -1 repeats the animation until hideEvent stops it.
    m_pulse.setLoopCount(-1);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize PulseDot::sizeHint() const
{
    // Room for the ring at its largest.
    const int side = qCeil(dotSize * ringScale);
    return {side, side};
}

void PulseDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every appearance starts again from the small ring.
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
    // While stopped, progress is 0: the smallest ring, at alpha 0.45.
    const qreal progress = m_pulse.state() == QAbstractAnimation::Running ? m_pulse.currentValue().toReal() : 0.0;

    QColor ring = m_color;
    ring.setAlphaF(0.45 * (1.0 - progress));
    painter.setBrush(ring);
    // Progress 0 gives a radius of 3.5 and progress 1 gives 3.5 × 2.4 = 8.4, while the alpha falls
    // to 0.
    const qreal ringRadius = dotSize / 2.0 * (1.0 + (ringScale - 1.0) * progress);
    painter.drawEllipse(centre, ringRadius, ringRadius);

    painter.setBrush(m_color);
    painter.drawEllipse(centre, dotSize / 2.0, dotSize / 2.0);
}
