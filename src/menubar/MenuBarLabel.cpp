#include "menubar/MenuBarLabel.h"

#include "model/TimerService.h"

MenuBarLabel::MenuBarLabel(TimerService& timer, QObject* parent) : QObject(parent), m_timer(timer)
{
    connect(&m_timer, &TimerService::runningChanged, this, &MenuBarLabel::changed);
    connect(&m_timer, &TimerService::elapsedTextChanged, this, &MenuBarLabel::changed);
}

QString MenuBarLabel::text() const
{
    return m_timer.elapsedText();
}

QString MenuBarLabel::symbolName() const
{
    return m_timer.running() ? QStringLiteral("record.circle") : QStringLiteral("clock");
}
