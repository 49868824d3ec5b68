/*
 * Paints a capsule label sized from the text's natural size, fixed paddings and, when an icon is
 * set, the icon box and its gap. textLeft is shared by sizing, eliding and painting, so all three
 * agree on where the text starts. When eliding is on, shownText cuts the text to the width the
 * layout gave, and capsule shrinks the painted fill to that text, anchored at the right edge.
 */
#include "ui/Chip.h"

#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

constexpr double horizontalPadding = 7;
constexpr double verticalPadding = 2.5;
constexpr double iconSpacing = 3;
constexpr double iconFontSize = 8.5;

QFont chipFont()
{
    return Typography::font(10.5, Typography::Weight::medium);
}

} // namespace

Chip::Chip(const QString& text, const QColor& color, const std::optional<QString>& icon, QWidget* parent)
    : Chip(text, AppColor(color), icon, parent)
{
}

Chip::Chip(const QString& text, const AppColor& color, const std::optional<QString>& icon, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color), m_icon(icon)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Chip::setText(const QString& text)
{
    // Refreshed with the same text on every change of the store: that costs no layout pass.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void Chip::setColor(const QColor& color)
{
    setColor(AppColor(color));
}

void Chip::setColor(const AppColor& color)
{
    m_color = color;
    update();
}

void Chip::setIcon(const std::optional<QString>& icon)
{
    m_icon = icon;
    updateGeometry();
    update();
}

QSize Chip::sizeHint() const
{
    const QSizeF text = KitText::naturalSize(m_text, chipFont());
    // Example without an icon: text 40 wide gives 7 + 40 + 7 = 54, rounded up to whole pixels.
    const double width = textLeft() + text.width() + horizontalPadding;
    return {int(std::ceil(width)), int(std::ceil(text.height() + 2 * verticalPadding))};
}

void Chip::setElides(bool elides)
{
    m_elides = elides;
    // Preferred lets a layout shrink the chip down to minimumSizeHint; Fixed pins it to sizeHint.
    setSizePolicy(elides ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QSize Chip::minimumSizeHint() const
{
    QSize size = sizeHint();
    if (m_elides) {
        const double ellipsis = KitText::naturalSize(QStringLiteral("\u2026"), chipFont()).width();
        // The floor leaves room for the ellipsis alone, and std::min keeps it from exceeding the
        // full size.
        size.setWidth(std::min(size.width(), int(std::ceil(textLeft() + ellipsis + horizontalPadding))));
    }
    return size;
}

double Chip::textLeft() const
{
    return horizontalPadding + (m_icon ? Symbols::boxSize(iconFontSize) + iconSpacing : 0);
}

QString Chip::shownText() const
{
    // This is the width between the text's start and the right padding. The full text is returned
    // whenever it fits there.
    const double room = width() - textLeft() - horizontalPadding;
    if (KitText::naturalSize(m_text, chipFont()).width() <= room)
        return m_text;
    return KitText::elidedAtWords(m_text, QFontMetricsF(chipFont()), room);
}

QRectF Chip::capsule() const
{
    QRectF frame(rect());
    if (m_elides) {
        // Example: a chip 100 wide whose shown text needs 60 gets a capsule from x 40 to 100, so
        // the unused width lies on the left.
        const double needed =
            std::ceil(textLeft() + KitText::naturalSize(shownText(), chipFont()).width() + horizontalPadding);
        if (needed < frame.width())
            frame.setLeft(frame.right() - needed);
    }
    return frame;
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor color = m_color.resolved();
    QColor fill = color;
    // The fill is the resolved colour at 13 % alpha. The icon and text use legibleTint so they
    // stay readable over it.
    fill.setAlphaF(0.13f);
    const QRectF frame = capsule();
    KitPainter::fillShape(painter, frame, -1, fill);
    const QColor foreground = legibleTint(color).resolved();
    if (m_icon) {
        const double box = Symbols::boxSize(iconFontSize);
        // The icon sits one padding inside the capsule's left edge and is centred vertically in
        // the chip.
        Symbols::paint(painter, QRectF(frame.left() + horizontalPadding, (height() - box) / 2, box, box), *m_icon,
                       foreground, Typography::Weight::bold);
    }
    const double x = frame.left() + textLeft();
    painter.setFont(chipFont());
    painter.setPen(foreground);
    painter.drawText(QRectF(x, 0, frame.right() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     shownText());
}
