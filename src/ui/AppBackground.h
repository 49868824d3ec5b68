#pragma once

#include <QWidget>

// The window background: a vertical gradient from `canvasTop` to `canvasBottom`. Lay the
// content out on it like on any widget.
class AppBackground : public QWidget
{
    Q_OBJECT

public:
    explicit AppBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
