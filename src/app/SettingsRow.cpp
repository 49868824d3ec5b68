/*
 * A settings row with a minimum height of 36 that can draw a separator rule above itself.
 */
#include "app/SettingsRow.h"

#include "ui/Palette.h"

#include <QPainter>

SettingsRow::SettingsRow(bool separated, QWidget* parent) : QWidget(parent), m_separated(separated)
{
    setMinimumHeight(36);
}

void SettingsRow::setSeparated(bool separated)
{
    m_separated = separated;
    update();
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    if (!m_separated)
        return;
    QPainter painter(this);
    // The rule is one pixel tall at the top, running from the left margin to the right edge.
    painter.fillRect(QRectF(margins().left(), 0, width() - margins().left(), 1), Palette::hairline().resolved());
}
