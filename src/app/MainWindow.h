#pragma once

#include "common/ScreenEnvironment.h"

#include <QMainWindow>

class MainView;
class NavigationCommands;
class SaveFailureNotice;
class TimerCommands;

// The window with the identifier "main": "Pellwick", 1080 by 720 at first, showing MainView,
// with the application menu ("Check for Updates…" after "About Pellwick"), "Go" and "Timer".
// Closing it only hides it; the program lives on in the tray.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    MainView* mainView() const { return m_mainView; }
    SaveFailureNotice* saveFailureNotice() const { return m_saveFailureNotice; }
    QAction* checkForUpdatesAction() const { return m_checkForUpdates; }
    NavigationCommands* navigationCommands() const { return m_navigation; }
    TimerCommands* timerCommands() const { return m_timerCommands; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAbout();

    MainView* m_mainView;
    SaveFailureNotice* m_saveFailureNotice;
    QWidget* m_noticeRow;
    QAction* m_checkForUpdates;
    NavigationCommands* m_navigation;
    TimerCommands* m_timerCommands;
    bool m_fitted = false;
};
