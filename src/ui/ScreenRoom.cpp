#include "ui/ScreenRoom.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int titleBarAllowance = 32;

} // namespace

QSize ScreenRoom::of(const QWidget& window)
{
    return available(window).marginsRemoved(frame(window)).size();
}

QMargins ScreenRoom::frame(const QWidget& window)
{
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    // Before the window manager has framed the window there are no margins, or on X11 margins
    // worked out against the unframed window itself, some of them negative.
    const bool framed =
        !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return framed ? frame : QMargins(0, titleBarAllowance, 0, 0);
}

QRect ScreenRoom::available(const QWidget& window)
{
    return window.screen()->availableGeometry();
}
