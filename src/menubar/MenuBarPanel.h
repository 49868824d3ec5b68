#pragma once

#include "common/ScreenEnvironment.h"
#include "model/LiveQuery.h"
#include "model/Project.h"
#include "ui/AppBackground.h"

#include <vector>

class ContinueRow;
class KitText;
class PendingRefresh;
class ProjectStartRow;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RunningCard;
class SearchField;
class SearchQuery;
class SectionLabel;
class TimerService;
class TodayChip;
class WeeklyGoalBar;

// The tray's panel, the main tracking surface: today's total and the weekly goal, the running
// entry or the entry to continue, the projects to start with one click or Ctrl+1..6, and the
// way to the main window, the settings and quitting. Everything is derived afresh from the timer,
// the store and the preferences; the panel keeps only the search text.
class MenuBarPanel : public AppBackground
{
    Q_OBJECT

public:
    // The environment's calendar is asked at every redraw, so a change of time zone is followed
    // while the program runs.
    explicit MenuBarPanel(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    // The projects the list shows, and the caption above it.
    std::vector<ProjectPtr> visibleProjects() const;
    QString sectionTitle() const;

    void startProject(const ProjectPtr& project);
    void continueLastEntry();
    // Shows `section` in the main window, then asks for the main window.
    void openMainWindow(SidebarItem section);
    // Shortens the project list, down to half a row, so the panel is at most `height` tall where
    // it can be; the list scrolls the rows it leaves out. Kept for every later change.
    void fitToHeight(int height);

    // The parts as shown (none when hidden), for the tray window and for tests.
    RunningCard* runningCard() const;
    ContinueRow* continueRow() const;
    const std::vector<ProjectStartRow*>& rows() const { return m_rows; }
    SearchField* searchField() const { return m_searchField; }
    SectionLabel* caption() const { return m_caption; }
    KitText* noMatches() const { return m_noMatches; }
    QScrollArea* projectList() const { return m_scroll; }
    QWidget* projectSection() const { return m_projectSection; }
    QWidget* emptyState() const { return m_emptyState; }
    TodayChip* todayChip() const { return m_today; }
    WeeklyGoalBar* weeklyGoalBar() const { return m_goal; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* createProjectButton() const { return m_createProject; }

Q_SIGNALS:
    // The main window should come to the front (its section is already stored).
    void openMainWindowRequested();
    void openSettingsRequested();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SearchQuery searchQuery() const;
    // Follows a start, a stop or a change in the store, once for all the signals of one change.
    void refreshContent();
    void refreshTracking();
    // Whether a change shows with a transition: while the panel is open, not as it opens.
    bool animates() const;
    // The card for the running entry, or the row to continue the last one.
    void showCard(const TimeEntryPtr& running);
    void showContinueRow();
    void rebuildList();
    // The list's height: what its rows need, at most 250, less what the height limit asks.
    void sizeList();
    void retire(QWidget* widget);
    // Hides the running card or the continue row; it is kept for the next entry.
    static void putAway(QWidget* widget);
    // Shows the running card or the continue row, painted with the rest of the panel.
    static void showNow(QWidget* widget);
    QWidget* makeEmptyState();
    QWidget* makeFooter();
    // Tab follows the panel from top to bottom, also through widgets made after it: called
    // when one is made.
    void orderTabs();

    ScreenEnvironment m_environment;
    TimerService& m_timer;
    LiveQuery<Project> m_projects;
    QString m_search;
    bool m_stale = false;
    bool m_opening = false;
    int m_heightLimit = QWIDGETSIZE_MAX;
    PendingRefresh* m_refresh;

    TodayChip* m_today;
    WeeklyGoalBar* m_goal;
    QVBoxLayout* m_trackingSlot;
    RunningCard* m_card = nullptr;
    ContinueRow* m_continue = nullptr;
    QWidget* m_projectSection;
    SectionLabel* m_caption;
    SearchField* m_searchField;
    QScrollArea* m_scroll;
    QVBoxLayout* m_list;
    KitText* m_noMatches;
    std::vector<ProjectStartRow*> m_rows;
    QWidget* m_emptyState = nullptr;
    QPushButton* m_createProject = nullptr;
    QPushButton* m_open = nullptr;
    QWidget* m_footer = nullptr;
};
