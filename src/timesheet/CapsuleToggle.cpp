/*
 * Paints a checkable capsule button. sizeHint adds the left padding, the symbol's box and a gap
 * when there is a symbol, the title's advance and the right padding. paintEvent places the same
 * pieces in the same order, so the title gets the width that was asked for. The state picks the
 * look: dimmed when disabled or pressed, a raised fill with a primary-coloured border when
 * checked, and a violet ring when focused.
 */
#include "timesheet/CapsuleToggle.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

// The gap after the symbol; sizeHint and paintEvent must use the same value, or the title is cut
// short.
constexpr double spacing = 6;
constexpr float onBorderOpacity = 0.6f;

} // namespace

CapsuleToggle::CapsuleToggle(const QString& title, const std::optional<QString>& symbol, const QFont& font,
                             const QMarginsF& padding, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_padding(padding)
{
    setText(title);
    setFont(font);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CapsuleToggle::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Example: padding of 10 on each side, a 14-wide symbol box and a title 50 wide give 10 + 14 +
    // 6 + 50 + 10 = 90.
    const double symbol = m_symbol ? Symbols::boxSize(Typography::designSize(font())) + spacing : 0;
    const double width = m_padding.left() + symbol + metrics.horizontalAdvance(text()) + m_padding.right();
    // Rounded up, so the whole-pixel size is never smaller than the measured one.
    return {int(std::ceil(width)), int(std::ceil(m_padding.top() + metrics.height() + m_padding.bottom()))};
}

void CapsuleToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    else if (isDown())
        painter.setOpacity(0.8);

    const QRectF frame(rect());
    const QColor primary = Palette::primaryLabel().resolved();
    QColor border = Palette::hairline().resolved();
    if (isChecked()) {
        border = primary;
        border.setAlphaF(onBorderOpacity);
    }
    KitPainter::fillShape(painter, frame, -1, (isChecked() ? Palette::surfaceRaised() : Palette::surface()).resolved(),
                          border);
    if (hasFocus()) {
        painter.setPen(QPen(Palette::violet(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by half of its 1.5 pen width, so the whole stroke stays inside the
        // widget.
        painter.drawPath(KitPainter::capsule(frame.adjusted(0.75, 0.75, -0.75, -0.75)));
    }

    const QRectF content = frame.marginsRemoved(m_padding);
    double x = content.left();
    if (m_symbol) {
        const double box = Symbols::boxSize(Typography::designSize(font()));
        Symbols::paint(painter, QRectF(x, content.center().y() - box / 2, box, box), *m_symbol, primary);
        x += box + spacing;
    }
    painter.setFont(font());
    painter.setPen(primary);
    // The title gets whatever content width is left after the symbol, on a single line.
    painter.drawText(QRectF(x, content.top(), content.right() - x, content.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
