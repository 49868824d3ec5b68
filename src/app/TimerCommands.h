#pragma once

#include <QMenu>

class TimerService;

// The "Timer" menu: "Stop Timer" while something runs, "Resume Last Entry" while nothing does.
class TimerCommands : public QMenu
{
    Q_OBJECT

public:
    explicit TimerCommands(TimerService& timer, QWidget* parent = nullptr);

    QAction* stopAction() const { return m_stop; }
    QAction* resumeAction() const { return m_resume; }

private:
    void followRunning();
    void resumeLastEntry();

    TimerService& m_timer;
    QAction* m_stop;
    QAction* m_resume;
};
