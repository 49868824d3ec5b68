#pragma once

#include "ui/SquareTile.h"

#include <QIcon>

class QSvgRenderer;

// The application's icon at `size` by `size`: the "AppIcon" image of the resources, or the
// application's window icon where there is none.
class AppMark : public SquareTile
{
    Q_OBJECT

public:
    explicit AppMark(double size, QWidget* parent = nullptr);

    // The "AppIcon" image as the icon of the program's windows and dialogs, at the sizes desktops
    // ask for; empty where there is no such image.
    static QIcon applicationIcon();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The image read once, not at every paint (the panel repaints the mark on every click).
    QSvgRenderer* m_renderer = nullptr;
};
