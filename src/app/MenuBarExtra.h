#pragma once

#include "common/ScreenEnvironment.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <memory>

class MenuBarLabel;
class MenuBarPanel;
class MenuBarWindow;
class QMenu;
class QSystemTrayIcon;

// The tray item: its icon and tooltip come from MenuBarLabel, a click opens or closes the popup
// window holding MenuBarPanel, and its menu reaches the main window, the settings and Quit on
// trays that only show a menu. Where the desktop has no tray it shows nothing.
class MenuBarExtra : public QObject
{
    Q_OBJECT

public:
    explicit MenuBarExtra(const ScreenEnvironment& environment, QObject* parent = nullptr);
    ~MenuBarExtra() override;

    bool isAvailable() const;
    MenuBarLabel* label() const { return m_label; }
    // The icon given to the tray.
    QIcon icon() const { return m_icon; }
    QMenu* contextMenu() const { return m_menu.get(); }
    // The popup window, made on first use.
    MenuBarWindow* panelWindow();
    MenuBarPanel* panel() const;
    // Opens the panel beside the tray item, or closes it when it is open.
    void togglePanel();

    // `symbol` in white on a disc of `disc`, as plain pixmaps. The tray's colour is not known (a
    // light desktop often has a dark panel): a disc of middle lightness stands out from light and
    // dark panels alike. No icon name goes with them: trays that look names up in the icon theme
    // would draw another picture.
    static QIcon markIcon(const QString& symbol, const QColor& disc);
    // The disc while idle (the program's violet, a shade deeper) and while tracking (crimson).
    static QColor markColor(bool running);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followLabel();
    void buildMenu();

    ScreenEnvironment m_environment;
    MenuBarLabel* m_label;
    QSystemTrayIcon* m_tray = nullptr;
    std::unique_ptr<QMenu> m_menu;
    QIcon m_icon;
    // What the icon shows.
    QString m_iconSymbol;
    bool m_iconRunning = false;
    QPointer<MenuBarWindow> m_window;
    QElapsedTimer m_sinceClosed;
};
