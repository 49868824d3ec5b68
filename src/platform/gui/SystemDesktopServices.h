#pragma once

#include "platform/gui/DesktopServices.h"
#include "platform/gui/FileDialogFolders.h"

#include <QDBusConnection>
#include <QUrl>
#include <functional>

// The running desktop: the file manager over its session-bus interface, QDesktopServices,
// the clipboard and QFileDialog.
class SystemDesktopServices : public DesktopServices
{
public:
    // Hands an address to the desktop's program for it; false when none took it.
    using URLOpener = std::function<bool(const QUrl& url)>;

    // Tests give a bus of their own and an opener that starts nothing.
    explicit SystemDesktopServices(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   URLOpener openUrl = defaultOpener());

    bool openFile(const QString& path) override;
    void revealInFileManager(const QString& path, QObject* context, std::function<void(bool shown)> done) override;
    void copyToClipboard(const QString& text) override;
    QString askSavePath(QWidget* parent, FileKind kind, const QString& proposedName,
                        const QStringList& nameFilters) override;
    QString askOpenPath(QWidget* parent, FileKind kind, const QString& message,
                        const QStringList& nameFilters) override;

private:
    static URLOpener defaultOpener();

    QDBusConnection m_bus;
    URLOpener m_openUrl;
    FileDialogFolders m_folders;
};
