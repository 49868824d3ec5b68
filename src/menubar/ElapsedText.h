#pragma once

#include "ui/KitText.h"

class TimerService;

// The running entry's time as hours:minutes:seconds ("0:00:00" while nothing runs) at a given
// size, semibold with tabular digits; each new second rolls in like a counter.
class ElapsedText : public KitText
{
    Q_OBJECT

public:
    ElapsedText(TimerService& timer, double size, QWidget* parent = nullptr);

private:
    void refresh();

    TimerService& m_timer;
};
