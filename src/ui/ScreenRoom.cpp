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
    return frame.isNull() ? QMargins(0, titleBarAllowance, 0, 0) : frame;
}

QRect ScreenRoom::available(const QWidget& window)
{
    return window.screen()->availableGeometry();
}
