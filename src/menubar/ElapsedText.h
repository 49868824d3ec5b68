#pragma once

#include <QLabel>

class TimerService;

// The running entry's time as hours:minutes:seconds ("0:00:00" while nothing runs), at a given
// font size; it advances with the timer's ticker.
class ElapsedText : public QLabel
{
    Q_OBJECT

public:
    ElapsedText(TimerService& timer, qreal size, QWidget* parent = nullptr);

private:
    void refresh();

    TimerService& m_timer;
};
