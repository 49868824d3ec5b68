/*
 * Shows a text's first grapheme, uppercased, on a translucent tile tinted by the first colour of a
 * list.
 */
#include "ui/InitialTile.h"

#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"

#include <QPainter>
#include <QTextBoundaryFinder>

InitialTile::InitialTile(const QString& text, const ColorList& colors, double size, QWidget* parent)
    : SquareTile(size, parent), m_text(text), m_colors(colors)
{
}

QString InitialTile::initial() const
{
    if (m_text.isEmpty())
        return {};
    // Grapheme boundaries keep a base letter together with its combining marks or a surrogate
    // pair.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_text);
    // toNextBoundary gives -1 when no boundary is found; one code unit is then taken.
    const qsizetype end = graphemes.toNextBoundary();
    // A decomposed letter and its accent become one character again.
    return m_text.left(end > 0 ? end : 1).normalized(QString::NormalizationForm_C).toUpper();
}

void InitialTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor tint = Palette::firstColor(m_colors, Palette::violet());
    QColor fill = tint;
    // The tint at 16 % opacity for the fill.
    fill.setAlphaF(0.16f);
    const QRectF frame = tileFrame();
    // No border colour is given, so only the fill is drawn.
    KitPainter::fillShape(painter, frame, tileSize() * 0.3, fill);
    painter.setFont(Typography::font(tileSize() * 0.44, Typography::Weight::semibold));
    painter.setPen(legibleTint(tint).resolved());
    painter.drawText(frame, Qt::AlignCenter, initial());
}
