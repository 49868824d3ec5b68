#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

class QDBusPendingCallWatcher;

// The machine's sleep and wake as logind announces them (PrepareForSleep on the system bus).
// While awake it holds a "delay" inhibitor lock, so logind waits for willSleep() to be handled
// before the machine sleeps; the lock is released right after and taken again on wake. Without
// a bus or without logind it stays quietly inactive.
class SleepWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SleepWatcher(const QDBusConnection& bus, QObject* parent = nullptr);

    // Listening to logind.
    bool isActive() const { return m_active; }
    bool holdsInhibitor() const { return m_lock.isValid(); }

Q_SIGNALS:
    void willSleep();
    void didWake();

private Q_SLOTS:
    void prepareForSleep(bool start);

private:
    void takeInhibitor();
    void inhibitorReplied(QDBusPendingCallWatcher* call);
    void deactivate();

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_lock;
    bool m_active = false;
    bool m_sleeping = false;
};
