#pragma once

#include "common/ScreenEnvironment.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class MenuBarLabel;
class MenuBarPanel;
class QSystemTrayIcon;
class QWidget;

// The tray item: its icon and tooltip come from MenuBarLabel, and a click opens or closes a
// frameless popup window holding MenuBarPanel. Where the desktop has no tray it does nothing.
class MenuBarExtra : public QObject
{
    Q_OBJECT

public:
    explicit MenuBarExtra(const ScreenEnvironment& environment, QObject* parent = nullptr);
    ~MenuBarExtra() override;

    bool isAvailable() const;
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    MenuBarLabel* label() const { return m_label; }
    // The popup window, made on first use.
    QWidget* panelWindow();
    MenuBarPanel* panel() const { return m_panel; }
    // Opens the panel under the tray item, or closes it when it is open.
    void togglePanel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followLabel();
    void placePanel();

    ScreenEnvironment m_environment;
    MenuBarLabel* m_label;
    QSystemTrayIcon* m_tray = nullptr;
    QPointer<QWidget> m_window;
    MenuBarPanel* m_panel = nullptr;
    QElapsedTimer m_sinceClosed;
};
