#include "ui/AppMark.h"

#include "ui/Symbols.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace {

const QString appIconPath = QStringLiteral(":/AppIcon.svg");

} // namespace

AppMark::AppMark(double size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AppMark::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void AppMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame(QPointF((width() - m_size) / 2, (height() - m_size) / 2), QSizeF(m_size, m_size));
    Symbols::ensureResources();
    if (QFile::exists(appIconPath)) {
        QSvgRenderer(appIconPath).render(&painter, frame);
        return;
    }
    QApplication::windowIcon().paint(&painter, frame.toAlignedRect());
}
