#pragma once

#include "model/Calendar.h"

#include <QTimer>
#include <QWidget>

class KitText;
class TimerService;

// "Today" and the time tracked today, in a capsule. Recomputed when the running time's minute
// changes, at a start or stop, and every 60 s while shown (so midnight resets it while idle).
class TodayChip : public QWidget
{
    Q_OBJECT

public:
    TodayChip(TimerService& timer, const Calendar& calendar, QWidget* parent = nullptr);

    QString valueText() const;
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TimerService& m_timer;
    Calendar m_calendar;
    KitText* m_value;
    QTimer m_timeline;
};
