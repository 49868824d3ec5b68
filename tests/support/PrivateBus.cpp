/*
 * Runs a session dbus-daemon of the test's own, reads the address it prints, and hands out named
 * connections to it, which are closed before the daemon is terminated.
 */
#include "PrivateBus.h"

#include <QStandardPaths>

PrivateBus::PrivateBus()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // Every early return leaves m_address empty, which isRunning() reports as false.
    if (program.isEmpty())
        return;
    m_daemon.start(program,
                   {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    if (!m_daemon.waitForStarted())
        return;
    // With --print-address the address is the first line of output; each read waits up to 10
    // seconds until a whole line has arrived.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(10000))
            return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    disconnectAll();
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
}

QDBusConnection PrivateBus::connect()
{
    // Connection names are global to the process: one series for every bus a test starts.
    static int serial = 0;
    m_connections << QStringLiteral("private-bus-%1").arg(++serial);
    return QDBusConnection::connectToBus(m_address, m_connections.last());
}

void PrivateBus::disconnectAll()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_connections.clear();
}
