/*
 * Supplies PressableButtonStyle with a size and a painting for the capsule button. buttonSize
 * measures the label with the base class's labelWidth and adds the padding. paintButton fills the
 * frame and draws the label inside that same padding. The font, padding and colours all come from
 * the prominent flag and the colour list. apply and makeButton are the only ways to create the
 * style, because the constructor is private.
 */
#include "ui/GlowButtonStyle.h"

#include "ui/KitPainter.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QStyleOptionButton>
#include <cmath>

namespace {

constexpr double fontSize = 13;

QFont labelFont()
{
    return Typography::font(fontSize, Typography::Weight::medium);
}

} // namespace

GlowButtonStyle* GlowButtonStyle::apply(QPushButton* button, bool prominent, const ColorList& colors, bool expands)
{
    return new GlowButtonStyle(button, prominent, colors, expands);
}

QPushButton* GlowButtonStyle::makeButton(const QString& title, const QString& symbol, bool prominent)
{
    // An empty symbol gives a null icon, so the button shows its title alone.
    auto* button = new QPushButton(symbol.isEmpty() ? QIcon() : Symbols::icon(symbol), title);
    apply(button, prominent);
    return button;
}

GlowButtonStyle::GlowButtonStyle(QPushButton* button, bool prominent, const ColorList& colors, bool expands)
    : PressableButtonStyle(button, 0.98, 0.45), m_prominent(prominent), m_colors(colors), m_expands(expands)
{
    button->setFont(labelFont());
    // An expanding button's width floor is only its horizontal padding: 32 when prominent and 26
    // when quiet, each rounded up.
    button->setSizePolicy(expands ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (expands) {
        const QMarginsF pad = padding();
        button->setMinimumWidth(int(std::ceil(pad.left() + pad.right())));
    }
}

QMarginsF GlowButtonStyle::padding() const
{
    return m_prominent ? QMarginsF(16, 8, 16, 8) : QMarginsF(13, 7, 13, 7);
}

QColor GlowButtonStyle::fillColor() const
{
    if (!m_prominent)
        return Palette::surfaceRaised().resolved();
    // An empty list falls back to ink; otherwise only the list's first colour is used.
    return m_colors.isEmpty() ? Palette::ink().resolved() : m_colors.first();
}

QColor GlowButtonStyle::labelColor() const
{
    if (!m_prominent)
        return Palette::primaryLabel().resolved();
    // The label is white over a colour from the list, and inkInverse over the ink fallback.
    return m_colors.isEmpty() ? Palette::inkInverse().resolved() : QColor(Qt::white);
}

QSize GlowButtonStyle::buttonSize(const QStyleOptionButton& option) const
{
    const QMarginsF pad = padding();
    const QFont font = labelFont();
    const double width = labelWidth(option, font, Symbols::boxSize(fontSize)) + pad.left() + pad.right();
    // Worked example: a line height of 15.6 rounds up to 16, giving a prominent button a height of
    // 16 + 8 + 8 = 32.
    const double height = std::ceil(QFontMetricsF(font).height()) + pad.top() + pad.bottom();
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void GlowButtonStyle::paintButton(QPainter& painter, const QStyleOptionButton& option, const QRectF& frame) const
{
    // Only quiet buttons get a border colour; prominent ones pass an invalid QColor.
    const QColor border = m_prominent ? QColor() : Palette::hairlineStrong().resolved();
    KitPainter::fillShape(painter, frame, -1, fillColor(), border);
    drawLabel(painter, option, frame.marginsRemoved(padding()), labelColor(), labelFont(), Symbols::boxSize(fontSize),
              Typography::Weight::medium);
}
