/*
 * Wraps one field in a painted inset frame: the constructor strips the field's own frame for its
 * kind, puts it in the row, and gives it a transparent base with label colours. It watches the
 * field's focus so paintEvent can add the focus ring. updateFieldColors runs once at construction
 * and again on each Appearance::changed, because the palette holds resolved colours rather than
 * live ones.
 */
#include "ui/FieldFrame.h"

#include "ui/Appearance.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

FieldFrame::FieldFrame(QWidget* field, const QMargins& padding, double corner, double fillOpacity, QWidget* parent)
    : QWidget(parent), m_field(field), m_row(new QHBoxLayout(this)), m_corner(corner), m_fillOpacity(fillOpacity)
{
    m_row->setContentsMargins(padding);
    m_row->setSpacing(6);
    m_field->setFont(Typography::callout());
    // Only the first matching kind is adjusted. GrowingTextEdit is tested before QFrame because it
    // is a QFrame too; tested later, it would only lose its frame shape and keep drawing its
    // outline inside this frame.
    if (auto* line = qobject_cast<QLineEdit*>(m_field)) {
        line->setFrame(false);
        line->setTextMargins(0, 0, 0, 0);
    } else if (auto* text = qobject_cast<GrowingTextEdit*>(m_field)) {
        text->setOutlined(false);
    } else if (auto* frame = qobject_cast<QFrame*>(m_field)) {
        frame->setFrameShape(QFrame::NoFrame);
    }
    m_row->addWidget(m_field, 1);
    // A fixed vertical policy keeps the frame at its hinted height, so the field never stretches
    // taller inside it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&Appearance::shared(), &Appearance::changed, this, &FieldFrame::updateFieldColors);
    updateFieldColors();
    // The filter goes on the field, not the frame, because the field is the widget that gains and
    // loses focus.
    m_field->installEventFilter(this);
}

bool FieldFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus changes repaint, so the ring comes and goes with the field's focus. Every event
    // still passes on unfiltered.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::eventFilter(watched, event);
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
    // With the default opacity of 0.06, the fill is the primary label colour at 6 %.
    fill.setAlphaF(float(m_fillOpacity));
    KitPainter::fillShape(painter, QRectF(rect()), m_corner, fill, Palette::hairline().resolved());
    if (m_field->hasFocus())
        KitPainter::focusRing(painter, QRectF(rect()), m_corner);
}
