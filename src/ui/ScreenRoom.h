#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The room a top-level window has on its screen: the screen's available geometry (without panels
// and trays) less the window manager's frame, which is known only once the window is framed; a
// title bar's worth is assumed until then.
class ScreenRoom
{
public:
    static QSize of(const QWidget& window);
    // The window manager's frame around the window, or the assumed title bar.
    static QMargins frame(const QWidget& window);
    // The screen's available geometry, in the desktop's coordinates.
    static QRect available(const QWidget& window);
};
