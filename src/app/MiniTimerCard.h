#pragma once

#include "model/TimeEntry.h"
#include "ui/GlassCard.h"

class ElapsedText;
class QAbstractButton;
class TimerService;

// The sidebar's card for the running entry: a pulsing dot in the project's colour, the project's
// name, the running time and a stop button.
class MiniTimerCard : public GlassCard
{
    Q_OBJECT

public:
    MiniTimerCard(TimeEntryPtr entry, TimerService& timer, QWidget* parent = nullptr);

    TimeEntryPtr entry() const { return m_entry; }
    QString title() const;
    QColor dotColor() const;
    QAbstractButton* stopButton() const { return m_stop; }

private:
    TimeEntryPtr m_entry;
    TimerService& m_timer;
    QAbstractButton* m_stop;
};
