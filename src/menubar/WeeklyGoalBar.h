#pragma once

#include "model/Calendar.h"

#include <functional>

#include <QWidget>

class KitText;
class PendingRefresh;
class Preferences;
class TimerService;

// This week's tracked time against the weekly goal ("weeklyGoalHours"): the total, " of ", the
// goal and a bar filled by the share reached, the week taken from the calendar of the moment.
// Hidden, taking no room, while no goal is set.
class WeeklyGoalBar : public QWidget
{
    Q_OBJECT

public:
    WeeklyGoalBar(TimerService& timer, Preferences& preferences, std::function<Calendar()> calendar,
                  QWidget* parent = nullptr);

    // The stored goal in whole hours (below 1: no goal).
    qint64 goal() const;
    // The week's total over the goal, at most 1; 0 without a goal.
    double fraction() const { return m_fraction; }
    QString valueText() const;
    // The bar's fill colours, and the fill's width for a track of `trackWidth`.
    bool reachedGoal() const { return m_fraction >= 1.0; }
    static double fillWidth(double trackWidth, double fraction);

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimerService& m_timer;
    Preferences& m_preferences;
    std::function<Calendar()> m_calendar;
    KitText* m_value;
    QWidget* m_track;
    double m_fraction = 0;
    PendingRefresh* m_refresh;
};
