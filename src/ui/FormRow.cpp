/*
 * Paints a separated row's one-pixel hairline along its top, from its left margin to its right
 * edge.
 */
#include "ui/FormRow.h"

#include "ui/Palette.h"

#include <QPainter>

FormRow::FormRow(bool separated, QWidget* parent) : QWidget(parent), m_separated(separated)
{
    setMinimumHeight(36);
}

void FormRow::setSeparated(bool separated)
{
    m_separated = separated;
    // Repaints so the rule appears or disappears at once.
    update();
}

void FormRow::paintEvent(QPaintEvent*)
{
    if (!m_separated)
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(margins().left(), 0, width() - margins().left(), 1), Palette::hairline().resolved());
}
