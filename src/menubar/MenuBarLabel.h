#pragma once

#include <QObject>
#include <QString>

class TimerService;

// What the tray item shows: a text (the tray's tooltip) and a symbol (its icon).
class MenuBarLabel : public QObject
{
    Q_OBJECT

public:
    explicit MenuBarLabel(TimerService& timer, QObject* parent = nullptr);

    QString text() const;
    QString symbolName() const;

Q_SIGNALS:
    void changed();

private:
    TimerService& m_timer;
};
