#pragma once

#include "timesheet/TimesheetStats.h"

#include <QLocale>
#include <QWidget>
#include <array>

class StatCard;

// The three statistic cards under the timesheet's header: "Tracked", "Billable value" and
// "Unbilled", for the shown entries and the range.
class StatsRow : public QWidget
{
    Q_OBJECT

public:
    struct CardText
    {
        QString value;
        QString detail;
        bool operator==(const CardText&) const = default;
    };

    explicit StatsRow(QWidget* parent = nullptr);

    void setStats(const TimesheetStats& stats);
    // The value and detail of each card, in order.
    const std::array<CardText, 3>& texts() const { return m_texts; }

    static std::array<CardText, 3> cardTexts(const TimesheetStats& stats, const QLocale& locale);

private:
    std::array<StatCard*, 3> m_cards;
    std::array<CardText, 3> m_texts;
};
