#pragma once

#include "model/TimeEntry.h"
#include "ui/ListRow.h"

class Chip;
class KitText;
class QPushButton;
class TimerService;

// One entry in a day card: the project's colour bar, project and client, the notes, a continue
// button while the pointer is over a finished entry, "Billed" or "Live", the times and the
// duration. Selected and hovered looks are drawn here; what clicks do is the card's.
class EntryRow : public ListRow
{
    Q_OBJECT

public:
    EntryRow(TimerService& timer, const TimeEntryPtr& entry, bool selected, Instant now, QWidget* parent = nullptr);

    TimeEntryPtr entry() const { return m_entry; }
    QColor barColor() const;
    QString projectText() const;
    QString clientText() const;
    QString notesText() const;
    QString timeText() const;
    QString durationText() const;
    QPushButton* continueButton() const { return m_continue; }
    Chip* billedChip() const { return m_billed; }
    Chip* liveChip() const { return m_live; }

    // Follows the entry's fields; a running entry's duration at `now` when the timer has no text.
    void refresh(Instant now);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateContinueButton();

    TimerService& m_timer;
    TimeEntryPtr m_entry;
    bool m_hovering = false;
    QWidget* m_bar;
    KitText* m_project;
    KitText* m_client;
    KitText* m_notes;
    QPushButton* m_continue;
    Chip* m_billed;
    Chip* m_live;
    KitText* m_time;
    KitText* m_duration;
};
