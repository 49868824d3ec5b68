#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class Preferences;
class TimerService;

// What the tray item shows: a symbol (its icon) and a text (its tooltip, since trays show no text
// beside the icon). Idle: the clock alone; while an entry runs, per the stored "menuBarStyle".
class MenuBarLabel : public QObject
{
    Q_OBJECT

public:
    MenuBarLabel(TimerService& timer, Preferences& preferences, QObject* parent = nullptr);

    QString symbolName() const;
    // The symbol as the tray icon.
    QIcon icon() const;
    QString text() const;
    // The tray item's tooltip: the program's name and what the label says, or that nothing is
    // tracked ("Pellwick — not tracking", "Pellwick — 1:05 · Website").
    QString toolTip() const;

    // The running entry's project name, cut to 17 characters and "…" from 19 characters on.
    static QString menuBarProjectName(const TimerService& timer);

Q_SIGNALS:
    // The symbol or the text may have changed: at a start or stop, once a minute while running,
    // and when the style changes.
    void changed();

private:
    TimerService& m_timer;
    Preferences& m_preferences;
};
