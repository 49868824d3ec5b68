/*
 * Paints a fixed-size button holding one symbol. It draws a filled, outlined shape whose fill
 * thickens while pressed, the symbol centred in a box sized from the symbol font size, and a focus
 * ring when focus should show.
 */
#include "menubar/FooterIconButton.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QPainter>

namespace {

constexpr int side = 30;
constexpr double symbolFontSize = 12;

} // namespace

FooterIconButton::FooterIconButton(const QString& symbolName, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_symbolName(symbolName)
{
    setAccessibleName(label);
    setToolTip(label);
    setCursor(Qt::PointingHandCursor);
    // Fixed to the hint, so layouts never stretch it beyond 30 by 30.
    setFixedSize(sizeHint());
}

QSize FooterIconButton::sizeHint() const
{
    return {side, side};
}

void FooterIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Palette::primaryLabel().resolved();
    // Alpha 0.12 while held down, 0.07 otherwise.
    fill.setAlphaF(isDown() ? 0.12f : 0.07f);
    KitPainter::fillShape(painter, QRectF(rect()), -1, fill, Palette::hairline().resolved());
    const double box = Symbols::boxSize(symbolFontSize);
    // Centred on both axes: the offset is (30 − box) / 2.
    const QRectF symbol((width() - box) / 2, (height() - box) / 2, box, box);
    Symbols::paint(painter, symbol, m_symbolName, Palette::secondaryLabel().resolved(), Typography::Weight::semibold);
    if (KitPainter::showsFocus(this))
        KitPainter::focusRing(painter, QRectF(rect()), -1);
}
