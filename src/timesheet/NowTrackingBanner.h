#pragma once

#include "common/ScreenEnvironment.h"
#include "model/TimeEntry.h"

#include <QWidget>

class IconBadge;
class KitText;
class QPushButton;
class RunningNotesField;
class TimerService;

// The wide card at the top of the timesheet while an entry runs: the project with a pulsing
// "Now tracking", the entry's notes typed straight into the record, the running time and Stop.
class NowTrackingBanner : public QWidget
{
    Q_OBJECT

public:
    NowTrackingBanner(const ScreenEnvironment& environment, const TimeEntryPtr& entry, QWidget* parent = nullptr);

    TimeEntryPtr entry() const { return m_entry; }
    QString projectLine() const;
    QColor badgeColor() const;
    RunningNotesField* notesField() const { return m_notes; }
    QPushButton* stopButton() const { return m_stop; }

    // Follows changes of the entry's project and notes.
    void refresh();
    // Shows another running entry.
    void setEntry(const TimeEntryPtr& entry);
    // Stores the notes typed so far, then stops the timer.
    void stop();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimerService& m_timer;
    TimeEntryPtr m_entry;
    IconBadge* m_badge;
    KitText* m_name;
    RunningNotesField* m_notes;
    QPushButton* m_stop;
};
