/*
 * Paints the window backdrop as a top-to-bottom gradient. Both colours are resolved at each paint,
 * so a repaint picks up the current appearance.
 */
#include "ui/AppBackground.h"

#include "ui/Palette.h"

#include <QLinearGradient>
#include <QPainter>

AppBackground::AppBackground(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills every pixel of rect(), so Qt need not erase the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AppBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Palette::canvasTop().resolved());
    gradient.setColorAt(1, Palette::canvasBottom().resolved());
    painter.fillRect(rect(), gradient);
}
