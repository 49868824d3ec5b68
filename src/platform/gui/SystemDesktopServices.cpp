/*
 * Carries out the desktop requests on the running system. Files open through the injected URL
 * opener. A reveal asks the file manager's ShowItems method on the given bus, and opens the folder
 * itself when that fails. The save and open panels start where FileDialogFolders says and hand the
 * chosen path back to it, so the next panel of that kind starts in the same folder.
 */
#include "platform/gui/SystemDesktopServices.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

namespace {

// How long a file manager that is still starting may take to answer.
constexpr int showItemsTimeoutMilliseconds = 5000;

} // namespace

SystemDesktopServices::SystemDesktopServices(QDBusConnection bus, URLOpener openUrl)
    : m_bus(std::move(bus)), m_openUrl(std::move(openUrl))
{
}

SystemDesktopServices::URLOpener SystemDesktopServices::defaultOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool SystemDesktopServices::openFile(const QString& path)
{
    return m_openUrl(QUrl::fromLocalFile(path));
}

void SystemDesktopServices::revealInFileManager(const QString& path, QObject* context,
                                                std::function<void(bool shown)> done)
{
    const QFileInfo info(path);
    // The fallback opens a folder itself, or the folder that contains a file.
    const QUrl folder = QUrl::fromLocalFile(info.isDir() ? path : info.absolutePath());
    // The opener is captured by value and not through `this`, so the late reply needs nothing from
    // this object; the QPointer turns null once `context` is deleted, and `done` is then skipped.
    auto finish = [openUrl = m_openUrl, folder, told = QPointer<QObject>(context), done = std::move(done)](bool shown) {
        // Without a file manager on the bus the folder itself is the next best thing.
        if (!shown)
            shown = openUrl(folder);
        if (told && done)
            done(shown);
    };
    if (!m_bus.isConnected()) {
        finish(false);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id, which is sent empty here.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // The answer comes back through the event loop: a file manager slow to start never holds up
    // the window.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, showItemsTimeoutMilliseconds));
    // The watcher is the connection's context, so the connection ends when the watcher is deleted.
    // An error reply, a timeout after five seconds included, counts as not shown and falls back to
    // opening the folder.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, finish] {
        watcher->deleteLater();
        finish(!watcher->isError());
    });
}

void SystemDesktopServices::copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString SystemDesktopServices::askSavePath(QWidget* parent, FileKind kind, const QString& proposedName,
                                           const QStringList& nameFilters)
{
    // The proposed name is joined to the start folder, so the panel opens in that folder with the
    // name filled in, e.g. a documents folder and report.csv.
    const QString start = QDir(m_folders.startFolder(kind, true)).filePath(proposedName);
    // The filters are joined with ";;", the separator QFileDialog expects between them.
    const QString path = QFileDialog::getSaveFileName(parent, QString(), start, nameFilters.join(QStringLiteral(";;")));
    m_folders.remember(kind, path);
    return path;
}

QString SystemDesktopServices::askOpenPath(QWidget* parent, FileKind kind, const QString& message,
                                           const QStringList& nameFilters)
{
    const QString path = QFileDialog::getOpenFileName(parent, message, m_folders.startFolder(kind, false),
                                                      nameFilters.join(QStringLiteral(";;")));
    m_folders.remember(kind, path);
    return path;
}
