#include "common/ElapsedText.h"

#include "model/Formatting.h"
#include "model/TimerService.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

// Keeps a semibold readout in step with the timer's long elapsed text, or fixed at the length of
// an entry that has ended.
ElapsedText::ElapsedText(TimerService& timer, qreal size, QWidget* parent)
    : KitText(QString(), Typography::font(size, Typography::Weight::semibold), Palette::primaryLabel(), parent),
      m_timer(timer)
{
    setRollsOnChange(true);
    connect(&m_timer, &TimerService::elapsedLongTextChanged, this, &ElapsedText::refresh);
    refresh();
}

void ElapsedText::setEntry(const TimeEntryPtr& entry)
{
    m_entry = entry;
    refresh();
}

void ElapsedText::refresh()
{
    // An ended entry shows its own end minus start, ignoring the timer: a start at 1000 and an end
    // at 4725 show 3725 seconds.
    if (const auto end = m_entry ? m_entry->end() : std::nullopt) {
        setText(formatHoursMinutesSeconds(*end - m_entry->start()));
        return;
    }
    const QString text = m_timer.elapsedLongText();
    setText(text.isEmpty() ? QStringLiteral("0:00:00") : text);
}
