/*
 * Paints a project chip: a capsule filled with the primary label colour at 5 % opacity, a 6-point
 * dot in the project's colour, and the name beside it, elided to the room left. The size hints use
 * the same font and paddings, so the preferred width fits the whole name and the minimum width
 * fits "W…".
 */
#include "clients/ProjectChip.h"

#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

constexpr double dotSize = 6;
constexpr double spacing = 4;
constexpr double horizontalPadding = 7;
constexpr double verticalPadding = 3;
constexpr float fillOpacity = 0.05f;

QFont chipFont()
{
    return Typography::font(11, Typography::Weight::medium);
}

} // namespace

ProjectChip::ProjectChip(const QString& name, const QString& colorHex, QWidget* parent)
    : QWidget(parent), m_name(name), m_color(colorFromHex(colorHex))
{
    // Preferred horizontally, so a layout may shrink the chip down to minimumSizeHint, where the
    // name elides.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(name);
}

QSize ProjectChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    const double width = 2 * horizontalPadding + dotSize + spacing + metrics.horizontalAdvance(m_name);
    return {int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * verticalPadding))};
}

QSize ProjectChip::minimumSizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    // The minimum keeps room for a wide letter and the ellipsis, so a squeezed chip still shows
    // the start of its name.
    const double width = 2 * horizontalPadding + dotSize + spacing + metrics.horizontalAdvance(QStringLiteral("W…"));
    return {int(std::ceil(width)), sizeHint().height()};
}

void ProjectChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    QColor fill = Palette::primaryLabel().resolved();
    fill.setAlphaF(fillOpacity);
    KitPainter::fillShape(painter, frame, -1, fill);

    const double x = frame.left() + horizontalPadding;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // The dot is centred vertically, starting right after the left padding.
    painter.drawEllipse(QRectF(x, frame.center().y() - dotSize / 2, dotSize, dotSize));

    const QFont font = chipFont();
    // The text runs from after the dot and gap to the right padding. For example, a 100-point chip
    // starts its text at 7 + 6 + 4 = 17 and ends it at 93, leaving 76 points.
    const QRectF textArea(x + dotSize + spacing, frame.top(),
                          frame.right() - horizontalPadding - (x + dotSize + spacing), frame.height());
    painter.setFont(font);
    painter.setPen(Palette::primaryLabel().resolved());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(m_name, Qt::ElideRight, textArea.width()));
}
