#include "clients/ProjectCardSlice.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"

#include <QPainter>

namespace {

constexpr double corner = 16;
constexpr int padding = 6;
constexpr int rowSpacing = 4;

} // namespace

ProjectCardSlice::ProjectCardSlice(QWidget* row, bool first, bool last, QWidget* parent)
    : KitContainer(parent), m_first(first), m_last(last)
{
    setContentMargins({padding, first ? padding : 0, padding, last ? padding : rowSpacing});
    setContent(row);
}

void ProjectCardSlice::paintEvent(QPaintEvent*)
{
    // The whole card's shape, reaching beyond the slice where the card goes on, cut to the slice.
    QRectF shape(rect());
    if (!m_first)
        shape.setTop(-2 * corner);
    if (!m_last)
        shape.setBottom(height() + 2 * corner);
    QPainter painter(this);
    painter.setClipRect(rect());
    KitPainter::fillShape(painter, shape, corner, Palette::surface().resolved(), Palette::hairline().resolved());
}
