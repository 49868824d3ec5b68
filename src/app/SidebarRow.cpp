/*
 * Draws one sidebar row as a button and animates its hover highlight. Selection comes from outside
 * through setSelected. Hovering comes from the pointer's enter and leave events, which drive a
 * short animation whose value paintEvent uses to fade the unselected highlight in and out.
 */
#include "app/SidebarRow.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double fontSize = 13;
constexpr double symbolFrame = 20;
constexpr double spacing = 10;
constexpr double horizontalPadding = 10;
constexpr double verticalPadding = 7;
constexpr double cornerRadius = 10;

QFont titleFont(bool selected)
{
    return Typography::font(fontSize, selected ? Typography::Weight::semibold : Typography::Weight::regular);
}
} // namespace

SidebarRow::SidebarRow(SidebarItem item, QWidget* parent) : QAbstractButton(parent), m_item(item)
{
    setText(rawValue(item));
    setAccessibleName(rawValue(item));
    setCursor(Qt::PointingHandCursor);
    // The sidebar gives the Tab stop to the selected row; arrows move between the rows.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hover.setDuration(120);
    m_hover.setEasingCurve(QEasingCurve::OutCubic);
    m_hover.setStartValue(0.0);
    m_hover.setEndValue(1.0);
    // Each animation step repaints the row; qOverload picks the update() that takes no arguments.
    connect(&m_hover, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void SidebarRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize SidebarRow::sizeHint() const
{
    // Measured in the semibold font whatever the selection, so the row's size doesn't change when
    // it becomes selected.
    const QFontMetricsF metrics(titleFont(true));
    // The taller of the text line and the symbol box, plus 7 above and 7 below.
    const double height = std::max(metrics.height(), Symbols::boxSize(fontSize)) + 2 * verticalPadding;
    // Width: 10 padding on each side, the 20-point symbol frame, 10 spacing, then the text's
    // advance.
    const double width = 2 * horizontalPadding + symbolFrame + spacing + metrics.horizontalAdvance(text());
    return QSizeF(width, height).toSize();
}

void SidebarRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void SidebarRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void SidebarRow::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    // Reversing a running animation turns it back from its current value, so leaving soon after
    // entering fades out from part way instead of jumping.
    m_hover.setDirection(hovering ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    // Started only when stopped, since a running animation already follows the new direction.
    if (m_hover.state() != QAbstractAnimation::Running)
        m_hover.start();
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());

    QColor fill = Qt::transparent;
    if (m_selected) {
        fill = Palette::surfaceRaised().resolved();
    } else {
        // A stopped animation's value is not used; the hover flag alone gives full or no
        // highlight.
        const double amount = m_hover.state() == QAbstractAnimation::Running ? m_hover.currentValue().toDouble()
                                                                             : (m_hovering ? 1.0 : 0.0);
        fill = Palette::surface().resolved();
        // The surface colour's own alpha is scaled, so half-way through the hover the highlight is
        // half as opaque as its full form.
        fill.setAlphaF(fill.alphaF() * amount);
    }
    // A fully transparent fill is skipped rather than painted.
    if (fill.alpha() > 0) {
        QPainterPath shape;
        shape.addRoundedRect(box, cornerRadius, cornerRadius);
        painter.fillPath(shape, fill);
    }

    const QColor foreground = (m_selected ? Palette::primaryLabel() : Palette::secondaryLabel()).resolved();
    const QRectF content = box.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const double symbolSide = Symbols::boxSize(fontSize);
    // The symbol is centred in the 20-point frame: a box of side 16 would start 2 points in, at
    // the content's vertical middle.
    const QRectF symbolBox(content.left() + (symbolFrame - symbolSide) / 2, content.center().y() - symbolSide / 2,
                           symbolSide, symbolSide);
    Symbols::paint(painter, symbolBox, symbolName(m_item), foreground, Typography::Weight::medium);

    painter.setFont(titleFont(m_selected));
    painter.setPen(foreground);
    // The text starts past the symbol frame and the spacing, 30 points into the content.
    const QRectF textBox = content.adjusted(symbolFrame + spacing, 0, 0, 0);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());

    // The focus ring follows the row's rounded shape.
    if (KitPainter::showsFocus(this))
        KitPainter::focusRing(painter, box, cornerRadius);
}
