#include "ui/AppMark.h"

#include "ui/Symbols.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

namespace {

const QString appIconPath = QStringLiteral(":/AppIcon.svg");

} // namespace

AppMark::AppMark(double size, QWidget* parent) : SquareTile(size, parent)
{
}

void AppMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame = tileFrame();
    Symbols::ensureResources();
    if (QFile::exists(appIconPath)) {
        QSvgRenderer(appIconPath).render(&painter, frame);
        return;
    }
    QApplication::windowIcon().paint(&painter, frame.toAlignedRect());
}
