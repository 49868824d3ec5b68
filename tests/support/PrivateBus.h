#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>

// A D-Bus daemon of the test's own, so a test that plays a desktop or system service never
// reaches the real ones. The connections made through connect() close, and the daemon ends, with
// the object.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // False when dbus-daemon is not installed or did not start.
    bool isRunning() const { return !m_address.isEmpty(); }
    // A new connection of its own to the bus.
    QDBusConnection connect();
    // Closes the connections made so far; the daemon keeps running.
    void disconnectAll();

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
