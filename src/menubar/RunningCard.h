#pragma once

#include "common/RunningNotesField.h"
#include "model/TimeEntry.h"
#include "ui/GlassCard.h"

class BudgetChip;
class Chip;
class KitText;
class PulseDot;
class QPushButton;
class TimerService;

// What is being tracked: the project with its budget and client, the running time, the timer
// banners, the entry's notes edited in place and the Stop button. Shown while an entry runs; a
// new running entry takes over the card.
class RunningCard : public GlassCard
{
    Q_OBJECT

public:
    RunningCard(TimerService& timer, const TimeEntryPtr& entry, QWidget* parent = nullptr);

    TimeEntryPtr entry() const { return m_entry; }
    // Shows `entry` instead.
    void setEntry(const TimeEntryPtr& entry);
    QLineEdit* notesField() const { return m_notes; }
    QPushButton* stopButton() const { return m_stop; }
    QString projectLine() const;
    Chip* clientChip() const { return m_client; }
    BudgetChip* budgetChip() const { return m_budget; }
    QColor dotColor() const;

    // Follows changes of the entry's project, client, budget and notes.
    void refresh();
    // Return in the notes field: stores the notes typed so far.
    void saveRunningNotes();
    // The Stop button: stores the notes, then stops the timer.
    void stopFromCard();

private:
    bool isInStore() const;

    TimerService& m_timer;
    TimeEntryPtr m_entry;
    PulseDot* m_dot;
    BudgetChip* m_budget;
    Chip* m_client;
    KitText* m_name;
    RunningNotesField* m_notes;
    QPushButton* m_stop;
};
