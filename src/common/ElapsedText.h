#pragma once

#include "model/TimeEntry.h"
#include "ui/KitText.h"

class TimerService;

// The running entry's time as hours:minutes:seconds ("0:00:00" before the first tick and while
// nothing runs), semibold at `size`; it advances with the timer's ticker, its digits rolling.
class ElapsedText : public KitText
{
    Q_OBJECT

public:
    ElapsedText(TimerService& timer, qreal size, QWidget* parent = nullptr);

    // Once `entry` has ended, the readout shows its length rather than "0:00:00": one that
    // leaves with its entry keeps the final time.
    void setEntry(const TimeEntryPtr& entry);

private:
    void refresh();

    TimerService& m_timer;
    TimeEntryPtr m_entry;
};
