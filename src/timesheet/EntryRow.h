#pragma once

#include "model/TimeEntry.h"
#include "ui/ListRow.h"

class Chip;
class KitText;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class TimerService;

// One entry in a day card: the project's colour bar, project and client, the notes, a continue
// button while the pointer is over a finished entry, "Billed" or "Live", the times and the
// duration. Selected and hovered looks are drawn here; what clicks do is the card's. To assistive
// technology the row is one button named by its texts.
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
    // Made when first needed: none before the pointer first rests on a row that offers it.
    QPushButton* continueButton() const { return m_continue; }
    // Made for billed and running entries only.
    Chip* billedChip() const { return m_billed; }
    Chip* liveChip() const { return m_live; }

    // Project, client, notes, "Billed" or "Live", the times and the duration.
    QStringList accessibleTexts() const override;

    // The height of every row; those not built yet are assumed this tall.
    static int standardHeight();

    // Follows the entry's fields; a running entry's duration at `now` when the timer has no text.
    void refresh(Instant now);
    // Shows another entry: a day card hands a row that left the view to one coming into it.
    void setEntry(const TimeEntryPtr& entry, bool selected, Instant now);

protected:
    void hoverChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateContinueButton();
    // Inserts `item` in the row just before `before` (or before the times when it is none).
    void insertBefore(QWidget* item, QWidget* before);

    TimerService& m_timer;
    TimeEntryPtr m_entry;
    QHBoxLayout* m_layout;
    QSpacerItem* m_bar;
    KitText* m_project;
    KitText* m_client;
    KitText* m_notes;
    QPushButton* m_continue = nullptr;
    Chip* m_billed = nullptr;
    Chip* m_live = nullptr;
    KitText* m_time;
    KitText* m_duration;
};
