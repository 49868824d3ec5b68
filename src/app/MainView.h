#pragma once

#include "app/WelcomeView.h"
#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"
#include "common/SidebarItem.h"

#include <QPointer>
#include <QWidget>

class AppBackground;
class QSplitter;
class Sidebar;

// The main window's content: the sidebar and, beside it, the screen of the section stored under
// "mainSection" (the timesheet for any text that names no section). Whenever it comes on screen
// before the welcome pages were seen, it shows them; any way of closing them stores
// "didOnboard". Screens learn that they came into view through ScreenView::didAppear().
class MainView : public QWidget
{
    Q_OBJECT

public:
    explicit MainView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    Sidebar* sidebar() const { return m_sidebar; }
    QSplitter* splitter() const { return m_splitter; }
    // The section whose screen is shown, and the screen.
    SidebarItem shownSection() const { return m_shownSection; }
    ScreenView* screen() const { return m_screen; }
    // The welcome sheet while it is open.
    WelcomeView* welcomeSheet() const { return m_welcome; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleSectionSwitch();
    void showStoredSection();
    ScreenView* makeScreen(SidebarItem item);
    void presentWelcome();

    ScreenEnvironment m_environment;
    QSplitter* m_splitter;
    Sidebar* m_sidebar;
    AppBackground* m_detail;
    QPointer<ScreenView> m_screen;
    SidebarItem m_shownSection = SidebarItem::timesheet;
    bool m_switchPending = false;
    QPointer<WelcomeView> m_welcome;
};
