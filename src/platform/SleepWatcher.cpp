#include "platform/SleepWatcher.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString service = QStringLiteral("org.freedesktop.login1");
const QString path = QStringLiteral("/org/freedesktop/login1");
const QString interface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

SleepWatcher::SleepWatcher(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_active =
        m_bus.connect(service, path, interface, QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    if (m_active)
        takeInhibitor();
}

void SleepWatcher::takeInhibitor()
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Pellwick")
         << QStringLiteral("Recording the time away from the running entry") << QStringLiteral("delay");
    // Asynchronous: logind may be slow to answer, and the start-up must not wait for it.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &SleepWatcher::inhibitorReplied);
}

void SleepWatcher::inhibitorReplied(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
    if (reply.isError()) {
        // No logind on this bus: nothing will ever announce a sleep. Other refusals (a policy
        // forbidding the lock) still leave the signal worth following.
        const QDBusError error = reply.error();
        if (error.type() == QDBusError::ServiceUnknown ||
            error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            deactivate();
        return;
    }
    // A lock granted while already going to sleep would only hold the sleep up.
    if (!m_sleeping)
        m_lock = reply.value();
}

void SleepWatcher::deactivate()
{
    m_bus.disconnect(service, path, interface, QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    m_active = false;
}

void SleepWatcher::prepareForSleep(bool start)
{
    if (start) {
        m_sleeping = true;
        Q_EMIT willSleep();
        // Handled: let the machine go.
        m_lock = QDBusUnixFileDescriptor();
    } else {
        m_sleeping = false;
        Q_EMIT didWake();
        if (!m_lock.isValid())
            takeInhibitor();
    }
}
