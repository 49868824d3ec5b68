#pragma once

#include "model/TimeEntry.h"
#include "ui/GlassCard.h"

class ElapsedText;
class KitText;
class PulseDot;
class QAbstractButton;
class TimerService;

// The sidebar's card for the running entry: a pulsing dot in the project's colour, the project's
// name, the running time and a stop button. It follows its entry: a renamed or recoloured
// project, or another entry when tracking switches.
class MiniTimerCard : public GlassCard
{
    Q_OBJECT

public:
    MiniTimerCard(TimeEntryPtr entry, TimerService& timer, QWidget* parent = nullptr);

    TimeEntryPtr entry() const { return m_entry; }
    void setEntry(const TimeEntryPtr& entry);
    QString title() const;
    QColor dotColor() const;
    QAbstractButton* stopButton() const { return m_stop; }

private:
    void refresh();

    TimeEntryPtr m_entry;
    TimerService& m_timer;
    PulseDot* m_dot;
    KitText* m_title;
    ElapsedText* m_elapsed;
    QAbstractButton* m_stop;
};
