#pragma once

#include "app/MiniTimerCard.h"
#include "common/SidebarItem.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class PendingRefresh;
class Preferences;
class QVBoxLayout;
class SidebarRow;
class TimerService;

// The main window's left column: the product header, one row per section and, while something
// is tracked, the mini timer card at the bottom. The selection is the text stored under
// "mainSection"; unknown text selects the timesheet. Tab reaches the selected row, and Up and
// Down select the row above or below.
class Sidebar : public QWidget
{
    Q_OBJECT

public:
    Sidebar(TimerService& timer, Preferences& preferences, QWidget* parent = nullptr);

    SidebarItem selection() const;
    // Stores the section's text under "mainSection".
    void setSelection(SidebarItem item);
    SidebarRow* row(SidebarItem item) const { return m_rows.value(item); }
    // The card while something runs, else none.
    MiniTimerCard* miniTimerCard() const { return m_card; }

protected:
    // Up and Down in a row select the row above or below.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followSelection();
    void followRunning();

    TimerService& m_timer;
    Preferences& m_preferences;
    QMap<SidebarItem, SidebarRow*> m_rows;
    QVBoxLayout* m_cardSlot;
    QPointer<MiniTimerCard> m_card;
    // Seen at the end of the turn, a change of entry is one change, not a card leaving while
    // another arrives.
    PendingRefresh* m_followRunning;
};
