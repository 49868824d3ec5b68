#include "ui/SymbolImage.h"

#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

SymbolImage::SymbolImage(const QString& name, double fontSize, Typography::Weight weight, const AppColor& color,
                         QWidget* parent)
    : QWidget(parent), m_name(name), m_fontSize(fontSize), m_weight(weight), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolImage::setColor(const AppColor& color)
{
    m_color = color;
    update();
}

void SymbolImage::setFontSize(double fontSize)
{
    m_fontSize = fontSize;
    updateGeometry();
    update();
}

// As tall as a line of text of the font size, so it lines up with text beside it.
QSize SymbolImage::sizeHint() const
{
    const double side = Symbols::boxSize(m_fontSize);
    const double line = QFontMetricsF(Typography::font(m_fontSize)).height();
    return {int(std::ceil(side)), int(std::ceil(std::max(side, line)))};
}

void SymbolImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double side = Symbols::boxSize(m_fontSize);
    // Centred on the capital letters of a text line centred in the same height, as symbols in
    // text are.
    const QFontMetricsF metrics(Typography::font(m_fontSize));
    const double centerY = (height() - metrics.height()) / 2 + metrics.ascent() - metrics.capHeight() / 2;
    const QRectF box(QPointF((width() - side) / 2, centerY - side / 2), QSizeF(side, side));
    Symbols::paint(painter, box, m_name, m_color.resolved(), m_weight);
}
