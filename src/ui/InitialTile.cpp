#include "ui/InitialTile.h"

#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <cmath>

InitialTile::InitialTile(const QString& text, const ColorList& colors, double size, QWidget* parent)
    : QWidget(parent), m_text(text), m_colors(colors), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void InitialTile::setText(const QString& text)
{
    m_text = text;
    update();
}

void InitialTile::setColors(const ColorList& colors)
{
    m_colors = colors;
    update();
}

QString InitialTile::initial() const
{
    if (m_text.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_text);
    const qsizetype end = graphemes.toNextBoundary();
    // A decomposed letter and its accent become one character again.
    return m_text.left(end > 0 ? end : 1).normalized(QString::NormalizationForm_C).toUpper();
}

QSize InitialTile::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void InitialTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor tint = Palette::firstColor(m_colors, Palette::violet());
    QColor fill = tint;
    fill.setAlphaF(0.16f);
    const QRectF frame(QPointF((width() - m_size) / 2, (height() - m_size) / 2), QSizeF(m_size, m_size));
    KitPainter::fillShape(painter, frame, m_size * 0.3, fill);
    painter.setFont(Typography::font(m_size * 0.44, Typography::Weight::Semibold));
    painter.setPen(legibleTint(tint).resolved());
    painter.drawText(frame, Qt::AlignCenter, initial());
}
