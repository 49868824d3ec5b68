#pragma once

#include "app/MiniTimerCard.h"
#include "app/SidebarItem.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class SidebarRow;
class TimerService;

// The main window's left column: the product header, one row per section and, while something
// is tracked, the mini timer card at the bottom. The selection is the text stored under
// "mainSection"; unknown text selects the timesheet.
class Sidebar : public QWidget
{
    Q_OBJECT

public:
    explicit Sidebar(TimerService& timer, QWidget* parent = nullptr);

    SidebarItem selection() const;
    // Stores the section's text under "mainSection".
    void setSelection(SidebarItem item);
    SidebarRow* row(SidebarItem item) const { return m_rows.value(item); }
    // The card while something runs, else none.
    MiniTimerCard* miniTimerCard() const { return m_card; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followSelection();
    void followRunning();

    TimerService& m_timer;
    QMap<SidebarItem, SidebarRow*> m_rows;
    QVBoxLayout* m_cardSlot;
    QPointer<MiniTimerCard> m_card;
};
