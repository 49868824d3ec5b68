#include "platform/gui/SystemDesktopServices.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

bool SystemDesktopServices::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool SystemDesktopServices::revealInFileManager(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusInterface manager(QStringLiteral("org.freedesktop.FileManager1"),
                               QStringLiteral("/org/freedesktop/FileManager1"),
                               QStringLiteral("org.freedesktop.FileManager1"), bus);
        manager.setTimeout(5000);
        const QDBusMessage reply = manager.call(QStringLiteral("ShowItems"),
                                                QStringList{QUrl::fromLocalFile(path).toString()}, QString());
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    // Without a file manager on the bus the folder itself is the next best thing.
    const QFileInfo info(path);
    const QString folder = info.isDir() ? path : info.absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void SystemDesktopServices::copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString SystemDesktopServices::askSavePath(QWidget* parent, const QString& proposedName, const QStringList& nameFilters)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileDialog::getSaveFileName(parent, QString(), QDir(folder).filePath(proposedName),
                                        nameFilters.join(QStringLiteral(";;")));
}

QString SystemDesktopServices::askOpenPath(QWidget* parent, const QString& message, const QStringList& nameFilters)
{
    return QFileDialog::getOpenFileName(parent, message, QString(), nameFilters.join(QStringLiteral(";;")));
}
