#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// A 7-point dot marking a running timer, with a ring of its colour that grows to 2.4 times its
// size and fades out, again every 1.2 s, from each time the dot is shown. The dot alone takes
// room in a layout: the ring is drawn over what lies around it.
class PulseDot : public QWidget
{
    Q_OBJECT

public:
    explicit PulseDot(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isPulsing() const { return m_pulse.state() == QAbstractAnimation::Running; }
    // The ring's growth, from the dot (0) to its largest (1), over and over.
    QVariantAnimation& pulse() { return m_pulse; }
    // The ring now, in the dot's coordinates, and how opaque it is.
    QRectF ringRect() const;
    double ringOpacity() const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double progress() const;

    QColor m_color;
    QVariantAnimation m_pulse;
};
