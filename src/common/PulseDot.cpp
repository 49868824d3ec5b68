/*
 * Draws a dot and a ring that grows and fades around it through a graphics effect, driven by a
 * 0-to-1 animation that loops until stopped. The animation's value is progress(), from which
 * ringRect and ringOpacity follow, and each value change repaints. Showing restarts the pulse from
 * zero, hiding stops it, and a stopped pulse reads as progress 0.
 */
#include "common/PulseDot.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QtMath>

namespace {

constexpr qreal dotSize = 7.0;
constexpr qreal ringScale = 2.4;
constexpr qreal ringStartOpacity = 0.45;
constexpr int pulseMs = 1200;

// Draws the dot and its ring: an effect may draw past its widget's rectangle, which the widget's
// own painting may not. It draws both itself, never the widget: drawn into a picture of an
// enclosing widget, Qt would place the widget's own painting wrong.
class PulseRing : public QGraphicsEffect
{
public:
    explicit PulseRing(PulseDot* dot) : QGraphicsEffect(dot), m_dot(dot) {}

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        // The ring reaches 7 × (2.4 − 1) / 2 = 4.9 past the dot on each side, so the effect's
        // bounds grow by that much on every edge.
        const qreal reach = dotSize * (ringScale - 1.0) / 2.0;
        return rect.adjusted(-reach, -reach, reach, reach);
    }

protected:
    void draw(QPainter* painter) override
    {
        QColor ring = m_dot->color();
        ring.setAlphaF(m_dot->ringOpacity());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ring);
        painter->drawEllipse(m_dot->ringRect());
        painter->setBrush(m_dot->color());
        // The dot is drawn after the ring so it stays fully opaque on top.
        painter->drawEllipse(QRectF(m_dot->rect()).center(), dotSize / 2.0, dotSize / 2.0);
        painter->restore();
    }

private:
    PulseDot* m_dot;
};

} // namespace

PulseDot::PulseDot(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color)
{
    setFixedSize(sizeHint());
    // Mouse events pass through to whatever lies beneath the dot.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGraphicsEffect(new PulseRing(this));
    m_pulse.setStartValue(0.0);
    m_pulse.setEndValue(1.0);
    m_pulse.setDuration(pulseMs);
    m_pulse.setEasingCurve(QEasingCurve::OutQuad);
    // A loop count of -1 repeats until stop() is called.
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
    const int side = qCeil(dotSize);
    return {side, side};
}

double PulseDot::progress() const
{
    // A stopped pulse counts as 0, so the ring matches the dot at its starting opacity.
    return m_pulse.state() == QAbstractAnimation::Stopped ? 0.0 : m_pulse.currentValue().toReal();
}

QRectF PulseDot::ringRect() const
{
    // The radius runs from 3.5 at progress 0 to 3.5 × 2.4 = 8.4 at 1; halfway it is 3.5 × 1.7 =
    // 5.95.
    const qreal radius = dotSize / 2.0 * (1.0 + (ringScale - 1.0) * progress());
    const QPointF centre = QRectF(rect()).center();
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

double PulseDot::ringOpacity() const
{
    // Opacity falls linearly: 0.45 at the start, 0.225 halfway, 0 at the largest ring.
    return ringStartOpacity * (1.0 - progress());
}

void PulseDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Stopping first makes each show begin at zero instead of carrying on.
    m_pulse.stop();
    m_pulse.start();
}

void PulseDot::hideEvent(QHideEvent* event)
{
    m_pulse.stop();
    QWidget::hideEvent(event);
}
