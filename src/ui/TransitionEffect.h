#pragma once

#include <QGraphicsEffect>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QPointer>

// Draws its widget from one picture, faded and scaled about the widget's centre and cut to the
// widget's rectangle, while a transition runs: a frame paints the picture, not the widget and its
// children, and a widget that shrinks meanwhile shows its picture cut rather than squeezed. The
// picture is the one given, or the widget as first drawn. At the end of the transition the
// effect goes and the widget is drawn directly again.
class TransitionEffect : public QGraphicsEffect
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(double scale READ scale WRITE setScale)

public:
    // Takes the place of a transition still under way on `widget`; runs over `milliseconds` once
    // started, eased out.
    TransitionEffect(QWidget* widget, int milliseconds, const QPixmap& picture = QPixmap());
    ~TransitionEffect() override;

    // `widget` fades in while it grows from `scale` times its size to its own.
    static TransitionEffect* comeIn(QWidget* widget, double scale, int milliseconds);
    // A picture of `widget` stays in its place, above its siblings and letting clicks through,
    // and fades out, then goes; the widget itself may hide at once.
    static TransitionEffect* fadeOutPicture(QWidget* widget, int milliseconds);

    QWidget* widget() const { return m_widget; }
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    double scale() const { return m_scale; }
    void setScale(double scale);

    // Animates `property` of `target` (the effect, or the widget) from `from` to `to` alongside.
    void animate(QObject* target, const QByteArray& property, const QVariant& from, const QVariant& to);
    void start();
    // Every animation of the transition.
    QParallelAnimationGroup* animation() const { return m_animation; }

Q_SIGNALS:
    // The transition ran to its end; the effect goes right after.
    void finished();

protected:
    void draw(QPainter* painter) override;

private:
    QWidget* m_widget;
    int m_milliseconds;
    QPixmap m_picture;
    QPoint m_pictureOffset;
    double m_opacity = 1;
    double m_scale = 1;
    // The widget's: the effect goes in the group's own signal.
    QPointer<QParallelAnimationGroup> m_animation;
};
