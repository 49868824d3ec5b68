/*
 * Draws the application icon from the SVG in the resources, and builds the windows' icon from the
 * same image. The painted mark reads the image into a renderer on its first paint and keeps it.
 * When the image cannot be read, it draws the application's window icon instead.
 */
#include "ui/AppMark.h"

#include "ui/Symbols.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

const QString appIconPath = QStringLiteral(":/AppIcon.svg");

} // namespace

AppMark::AppMark(double size, QWidget* parent) : SquareTile(size, parent) {}

QIcon AppMark::applicationIcon()
{
    // The resources are ensured before the path is read, here and in paintEvent.
    Symbols::ensureResources();
    QIcon icon;
    QSvgRenderer renderer(appIconPath);
    if (!renderer.isValid())
        return icon;
    // Each desktop size is rendered from the vector image, so every size gets its own sharp pixmap
    // instead of a scaled one.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, size, size));
        // The painter is ended before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void AppMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame = tileFrame();
    if (!m_renderer) {
        Symbols::ensureResources();
        // Parented to the mark, so the renderer is deleted with it.
        m_renderer = new QSvgRenderer(appIconPath, this);
    }
    if (m_renderer->isValid()) {
        m_renderer->render(&painter, frame);
        return;
    }
    QApplication::windowIcon().paint(&painter, frame.toAlignedRect());
}
