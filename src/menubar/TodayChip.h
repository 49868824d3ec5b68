#pragma once

#include "model/Calendar.h"

#include <functional>

#include <QTimer>
#include <QWidget>

class KitText;
class PendingRefresh;
class TimerService;

// "Today" and the time tracked today, in a capsule. Recomputed when the running time's minute
// changes, at a start or stop, and every 60 s while shown (so midnight resets it while idle),
// in the calendar of that moment.
class TodayChip : public QWidget
{
    Q_OBJECT

public:
    TodayChip(TimerService& timer, std::function<Calendar()> calendar, QWidget* parent = nullptr);

    QString valueText() const;
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TimerService& m_timer;
    std::function<Calendar()> m_calendar;
    KitText* m_value;
    QTimer m_timeline;
    PendingRefresh* m_refresh;
};
