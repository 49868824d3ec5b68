#include "ui/ScreenRoom.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int titleBarAllowance = 32;

} // namespace

QSize ScreenRoom::of(const QWidget& window)
{
    const QRect available = window.screen()->availableGeometry();
    QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = QMargins(0, titleBarAllowance, 0, 0);
    return available.marginsRemoved(frame).size();
}
