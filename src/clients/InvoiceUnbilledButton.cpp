/*
 * Paints the card's invoice button itself. A faint mint rounded fill holds a symbol at each end of
 * the padded content, with the label between them, elided when the button is narrower than its
 * text. The size hints use the same constants, font and symbol box as painting, so the preferred
 * size leaves exactly the room paintEvent lays out.
 */
#include "clients/InvoiceUnbilledButton.h"

#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

constexpr double corner = 10;
constexpr double horizontalPadding = 12;
constexpr double verticalPadding = 7;
constexpr double spacing = 8;
constexpr double fontSize = 12;
constexpr float fillOpacity = 0.12f;

QFont labelFont()
{
    return Typography::font(fontSize, Typography::Weight::semibold);
}

} // namespace

InvoiceUnbilledButton::InvoiceUnbilledButton(const QString& amount, QWidget* parent) : QAbstractButton(parent)
{
    setText(u"Invoice " + amount);
    setToolTip(QStringLiteral("Create an invoice for this client's unbilled time"));
    setCursor(Qt::PointingHandCursor);
    // Grows with the layout horizontally and keeps its hinted height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize InvoiceUnbilledButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    const double symbol = Symbols::boxSize(fontSize);
    // The width is two paddings, two symbols each with its 8-point gap, and the label. With a
    // symbol box s, that is 24 + 2(s + 8) + the text width.
    const double width = 2 * horizontalPadding + 2 * (symbol + spacing) + metrics.horizontalAdvance(text());
    // The height is the taller of the text line and the symbol box, plus 7 points above and below.
    return {int(std::ceil(width)), int(std::ceil(std::max(metrics.height(), symbol) + 2 * verticalPadding))};
}

QSize InvoiceUnbilledButton::minimumSizeHint() const
{
    // The minimum keeps both symbols, their gaps and the paddings but no text, so at that width
    // the label elides away entirely.
    return {int(std::ceil(2 * horizontalPadding + 2 * (Symbols::boxSize(fontSize) + spacing))), sizeHint().height()};
}

void InvoiceUnbilledButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.8);
    const QColor mint = Palette::mintTeal().first();
    QColor fill = mint;
    fill.setAlphaF(fillOpacity);
    const QRectF frame(rect());
    KitPainter::fillShape(painter, frame, corner, fill);
    if (hasFocus())
        KitPainter::fillShape(painter, frame, corner, Qt::transparent, Palette::violet());

    // The symbols and text share one ink, taken from legibleTint of the mint so they read on the
    // mint fill.
    const QColor ink = legibleTint(mint).resolved();
    const QRectF content = frame.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const double symbol = Symbols::boxSize(fontSize);
    const double symbolTop = content.center().y() - symbol / 2;
    Symbols::paint(painter, QRectF(content.left(), symbolTop, symbol, symbol), QStringLiteral("doc.text.fill"), ink,
                   Typography::Weight::semibold);
    Symbols::paint(painter, QRectF(content.right() - symbol, symbolTop, symbol, symbol), QStringLiteral("arrow.right"),
                   ink, Typography::Weight::semibold);
    const QFont font = labelFont();
    // The text starts after the left symbol and its gap, and its width loses one symbol plus gap
    // at each end.
    const QRectF textArea(content.left() + symbol + spacing, content.top(), content.width() - 2 * (symbol + spacing),
                          content.height());
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text(), Qt::ElideRight, textArea.width()));
}
