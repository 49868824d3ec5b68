/*
 * Wraps a line edit in a painted rounded frame. The constructor strips the edit's own frame and
 * text margins and places it in a padded row. The edit's palette is made transparent and
 * re-resolved on each appearance change, so the frame's fill shows beneath the text.
 */
#include "menubar/FieldFrame.h"

#include "ui/Appearance.h"
#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr double corner = 9;
constexpr float fillOpacity = 0.06f;

} // namespace

FieldFrame::FieldFrame(QLineEdit* field, const QMargins& padding, QWidget* parent)
    : QWidget(parent), m_field(field), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(padding);
    m_row->setSpacing(6);
    m_field->setFont(Typography::callout());
    m_field->setFrame(false);
    m_field->setTextMargins(0, 0, 0, 0);
    // Stretch 1 gives the field whatever width is left by widgets callers add to row() later.
    m_row->addWidget(m_field, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Palette colours are resolved once per call, so a theme switch must push them into the field
    // again.
    connect(&Appearance::shared(), &Appearance::changed, this, &FieldFrame::updateFieldColors);
    updateFieldColors();
}

void FieldFrame::updateFieldColors()
{
    // The field draws no background of its own; the frame shows through.
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Palette::primaryLabel().resolved());
    palette.setColor(QPalette::PlaceholderText, Palette::tertiaryLabel().resolved());
    m_field->setPalette(palette);
}

void FieldFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Palette::primaryLabel().resolved();
    // The fill is the label colour at low alpha, so it stays a faint tint of the foreground in
    // either appearance.
    fill.setAlphaF(fillOpacity);
    KitPainter::fillShape(painter, QRectF(rect()), corner, fill, Palette::hairline().resolved());
}
