/*
 * Reveals a file by asking the desktop's file manager, over the session D-Bus, to select it, and
 * falls back to opening `path` itself with the desktop's default handler when there is no bus or
 * the call does not succeed.
 */
#include "app/FileManager.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QUrl>

namespace FileManager {

void showItem(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusInterface manager(QStringLiteral("org.freedesktop.FileManager1"),
                               QStringLiteral("/org/freedesktop/FileManager1"),
                               QStringLiteral("org.freedesktop.FileManager1"), bus);
        // The call blocks, so this caps how long an unresponsive service delays the fallback: a
        // timeout comes back as an error and ends in openUrl.
        manager.setTimeout(5000);
        // The empty second argument is the startup id, which ShowItems takes after the list of
        // URIs.
        const QDBusMessage reply = manager.call(QStringLiteral("ShowItems"), QStringList{url.toString()}, QString());
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(url);
}

} // namespace FileManager
