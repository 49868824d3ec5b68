#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// A 7-point dot marking a running timer, with a ring of its colour that grows to 2.4 times its
// size and fades out, again every 1.2 s, from each time the dot is shown.
class PulseDot : public QWidget
{
    Q_OBJECT

public:
    explicit PulseDot(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isPulsing() const { return m_pulse.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    QVariantAnimation m_pulse;
};
