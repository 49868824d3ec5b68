/*
 * Replaces a widget's painting with a picture whose opacity and scale are the targets of property
 * animations, all run in one parallel group that the widget owns. A transition is built by
 * constructing the effect (directly or through comeIn or fadeOutPicture), adding animations with
 * animate, and then calling start. When the group finishes, the effect emits finished and clears
 * itself from the widget, which deletes it.
 */
#include "ui/TransitionEffect.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QWidget>

TransitionEffect::TransitionEffect(QWidget* widget, int milliseconds, const QPixmap& picture)
    : QGraphicsEffect(widget),
      m_widget(widget),
      m_milliseconds(milliseconds),
      m_picture(picture),
      m_animation(new QParallelAnimationGroup(widget))
{
    // An earlier effect goes here, and its transition with it.
    widget->setGraphicsEffect(this);
}

TransitionEffect::~TransitionEffect()
{
    // Gone before its end (another took its place): the animations stop where they are.
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
    }
}

TransitionEffect* TransitionEffect::comeIn(QWidget* widget, double scale, int milliseconds)
{
    auto* effect = new TransitionEffect(widget, milliseconds);
    effect->animate(effect, "opacity", 0.0, 1.0);
    // A scale of exactly 1 adds no animation, and draw then skips the transform.
    if (scale != 1)
        effect->animate(effect, "scale", scale, 1.0);
    effect->start();
    return effect;
}

TransitionEffect* TransitionEffect::fadeOutPicture(QWidget* widget, int milliseconds)
{
    // The new sibling shares the parent and geometry, so the picture covers the widget's place
    // even after the widget hides.
    auto* place = new QWidget(widget->parentWidget());
    place->setAttribute(Qt::WA_TransparentForMouseEvents);
    place->setGeometry(widget->geometry());
    auto* effect = new TransitionEffect(place, milliseconds, widget->grab());
    effect->animate(effect, "opacity", 1.0, 0.0);
    connect(effect, &TransitionEffect::finished, place, &QObject::deleteLater);
    place->show();
    place->raise();
    effect->start();
    return effect;
}

void TransitionEffect::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void TransitionEffect::setScale(double scale)
{
    m_scale = scale;
    update();
}

void TransitionEffect::animate(QObject* target, const QByteArray& property, const QVariant& from, const QVariant& to)
{
    auto* animation = new QPropertyAnimation(target, property, m_animation);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(m_milliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
}

void TransitionEffect::start()
{
    connect(m_animation, &QAbstractAnimation::finished, this, [this] {
        const QPointer<TransitionEffect> alive(this);
        Q_EMIT finished();
        // Deletes this effect, unless what followed the end took the widget away already.
        if (alive)
            m_widget->setGraphicsEffect(nullptr);
    });
    // DeleteWhenStopped frees the group once it ends, and m_animation, being a QPointer, then
    // reads null in the destructor.
    m_animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TransitionEffect::draw(QPainter* painter)
{
    // The picture is taken on the first frame only, so later frames repeat it even as the widget's
    // children change.
    if (m_picture.isNull())
        m_picture = sourcePixmap(Qt::LogicalCoordinates, &m_pictureOffset, QGraphicsEffect::NoPad);
    painter->save();
    painter->setClipRect(sourceBoundingRect(Qt::LogicalCoordinates), Qt::IntersectClip);
    painter->setOpacity(painter->opacity() * m_opacity);
    if (m_scale != 1) {
        // For example, at scale 0.9 a picture 100 pixels wide draws 90 wide, 5 pixels in from each
        // side.
        const QPointF centre = QRectF(m_pictureOffset, m_picture.deviceIndependentSize()).center();
        painter->translate(centre);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter->drawPixmap(m_pictureOffset, m_picture);
    painter->restore();
}
