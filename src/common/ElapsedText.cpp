#include "common/ElapsedText.h"

#include "model/TimerService.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

ElapsedText::ElapsedText(TimerService& timer, qreal size, QWidget* parent)
    : KitText(QString(), Typography::font(size, Typography::Weight::semibold), Palette::primaryLabel(), parent),
      m_timer(timer)
{
    setRollsOnChange(true);
    connect(&m_timer, &TimerService::elapsedLongTextChanged, this, &ElapsedText::refresh);
    refresh();
}

void ElapsedText::refresh()
{
    const QString text = m_timer.elapsedLongText();
    setText(text.isEmpty() ? QStringLiteral("0:00:00") : text);
}
