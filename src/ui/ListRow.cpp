/*
 * Colours for HoverCard: selected rows are raised with a strong hairline, the others fade in the
 * surface colour with hover.
 */
#include "ui/ListRow.h"

#include "ui/Palette.h"

ListRow::ListRow(double corner, bool selected, bool hoverAnimated, QWidget* parent)
    : HoverCard(corner, selected, parent)
{
    setHoverAnimated(hoverAnimated);
}

QColor ListRow::fillColor() const
{
    if (isSelected())
        return Palette::surfaceRaised().resolved();
    QColor fill = Palette::surface().resolved();
    // The alpha scales with hover progress: 0 is clear, 0.5 half of surface's alpha.
    fill.setAlphaF(float(fill.alphaF() * hoverProgress()));
    return fill;
}

QColor ListRow::borderColor() const
{
    return isSelected() ? Palette::hairlineStrong().resolved() : QColor();
}
