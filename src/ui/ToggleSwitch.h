#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track, accent-filled while on, with a white knob. Its colours are
// resolved at every paint, so it follows the appearance.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
