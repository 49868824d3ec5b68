#include "ui/SymbolImage.h"

#include "ui/Symbols.h"

#include <QPainter>
#include <cmath>

SymbolImage::SymbolImage(const QString& name, double fontSize, Typography::Weight weight, const AppColor& color,
                         QWidget* parent)
    : QWidget(parent), m_name(name), m_fontSize(fontSize), m_weight(weight), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolImage::setName(const QString& name)
{
    m_name = name;
    update();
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

QSize SymbolImage::sizeHint() const
{
    const int side = int(std::ceil(Symbols::boxSize(m_fontSize)));
    return {side, side};
}

void SymbolImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double side = Symbols::boxSize(m_fontSize);
    const QRectF box(QPointF(0, 0), QSizeF(side, side));
    Symbols::paint(painter, box.translated(rect().center() - box.center()), m_name, m_color.resolved(), m_weight);
}
