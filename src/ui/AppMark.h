#pragma once

#include "ui/SquareTile.h"

// The application's icon at `size` by `size`: the "AppIcon" image of the resources, or the
// application's window icon where there is none.
class AppMark : public SquareTile
{
    Q_OBJECT

public:
    explicit AppMark(double size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
