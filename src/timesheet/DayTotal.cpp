/*
 * Shows a day's tracked time as hours:minutes text inside a filled, outlined capsule. setEntries
 * sums each entry's seconds inside the day through totalSeconds and formats the sum. Only when the
 * text changes does it store the text, ask for a new layout and repaint. sizeHint and paintEvent
 * measure and draw that stored text with the same font and padding, so the capsule fits its text.
 */
#include "timesheet/DayTotal.h"

#include "model/Formatting.h"
#include "model/TimeValue.h"
#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Space between the capsule edge and its text (left, top, right, bottom). sizeHint adds it and
// paintEvent removes it, so the two must agree.
const QMarginsF padding(9, 3, 9, 3);

QFont totalFont()
{
    return Typography::font(13, Typography::Weight::semibold);
}

} // namespace

// Starts at zero hours so sizeHint has text to measure before any setEntries.
DayTotal::DayTotal(QWidget* parent) : QWidget(parent), m_text(formatHours(0))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double DayTotal::totalSeconds(const DateInterval& day, const std::vector<TimeEntryPtr>& entries, Instant now)
{
    double total = 0;
    for (const TimeEntryPtr& entry : entries)
        total += TimeValue::secondsInPeriod(*entry, day, now);
    return total;
}

void DayTotal::setEntries(const DateInterval& day, const std::vector<TimeEntryPtr>& entries, Instant now)
{
    const QString text = formatHours(totalSeconds(day, entries, now));
    // Equal text means the capsule's size and look are unchanged, so the layout and repaint are
    // skipped.
    if (text == m_text)
        return;
    m_text = text;
    // The new text can change the width that sizeHint reports, so the layout is told before the
    // repaint.
    updateGeometry();
    update();
}

QSize DayTotal::sizeHint() const
{
    const QFontMetricsF metrics(totalFont());
    return QSizeF(metrics.horizontalAdvance(m_text) + padding.left() + padding.right(),
                  metrics.height() + padding.top() + padding.bottom())
        .toSize();
}

void DayTotal::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KitPainter::fillShape(painter, QRectF(rect()), -1, Palette::surfaceRaised().resolved(),
                          Palette::hairline().resolved());
    painter.setFont(totalFont());
    painter.setPen(Palette::primaryLabel().resolved());
    painter.drawText(QRectF(rect()).marginsRemoved(padding), Qt::AlignCenter, m_text);
}
