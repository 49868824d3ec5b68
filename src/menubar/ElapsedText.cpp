/*
 * Label that shows the timer's long elapsed text in a demibold font of the given pixel size,
 * re-read on each elapsedLongTextChanged.
 */
#include "menubar/ElapsedText.h"

#include "model/TimerService.h"

ElapsedText::ElapsedText(TimerService& timer, qreal size, QWidget* parent) : QLabel(parent), m_timer(timer)
{
    QFont font = this->font();
    font.setPixelSize(qRound(size));
    font.setWeight(QFont::DemiBold);
    setFont(font);
    connect(&m_timer, &TimerService::elapsedLongTextChanged, this, &ElapsedText::refresh);
    refresh();
}

void ElapsedText::refresh()
{
    const QString text = m_timer.elapsedLongText();
    // The timer gives an empty text while nothing runs.
    setText(text.isEmpty() ? QStringLiteral("0:00:00") : text);
}
