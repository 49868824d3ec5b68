/*
 * Builds the Timer menu's two actions and wires them to the timer service. On every running
 * change, and once at construction, it enables exactly one of them, depending on whether an entry
 * is running.
 */
#include "app/TimerCommands.h"

#include "model/TimerService.h"

TimerCommands::TimerCommands(TimerService& timer, QWidget* parent)
    : QMenu(QStringLiteral("Timer"), parent), m_timer(timer)
{
    m_stop = addAction(QStringLiteral("Stop Timer"));
    m_stop->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Period));
    connect(m_stop, &QAction::triggered, &m_timer, &TimerService::stopTracking);

    m_resume = addAction(QStringLiteral("Resume Last Entry"));
    m_resume->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    connect(m_resume, &QAction::triggered, this, &TimerCommands::resumeLastEntry);

    connect(&m_timer, &TimerService::runningChanged, this, &TimerCommands::followRunning);
    followRunning();
}

void TimerCommands::followRunning()
{
    const bool running = m_timer.running() != nullptr;
    m_stop->setEnabled(running);
    m_resume->setEnabled(!running);
}

void TimerCommands::resumeLastEntry()
{
    // With no stopped entry to resume, the action does nothing.
    if (const TimeEntryPtr entry = m_timer.lastStoppedEntry())
        m_timer.continueTracking(entry);
}
