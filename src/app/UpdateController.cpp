/*
 * Drives update checks end to end. check() fetches the feed, and feedFinished() parses it and
 * picks the newest item. Then either offer() shows a dialog that opens the download link, or
 * download() streams the file into the Downloads folder and downloadFinished() commits it. One
 * feed request and one download at most are in flight, guarded by two QPointer replies that clear
 * themselves when the replies are deleted. Only user-started checks report failures and "no
 * update".
 */
#include "app/UpdateController.h"

#include "BuildInfo.h"
#include "platform/AtomicFile.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// The first scheduled check runs a minute after start; the timeout handler then sets the timer to
// one day, 86,400,000 ms, on each firing.
constexpr int firstCheckDelayMs = 60'000;
constexpr int checkIntervalMs = 86'400'000;
constexpr int transferTimeoutMs = 30'000;
// 2^30 bytes, 1 GiB; a download that would grow past this is aborted.
constexpr qint64 maximumDownloadBytes = qint64(1) << 30;
constexpr qsizetype maximumFileNameLength = 120;

// A plain file name from the link's last path segment: no folders, no control characters, no
// leading dot.
QString downloadFileName(const QUrl& url)
{
    // Example: a last segment of "..%5Cx.zip" decodes to "..\x.zip", becomes "..-x.zip", then
    // loses its leading dots: "-x.zip".
    QString name = url.fileName(QUrl::FullyDecoded);
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('-');
    }
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // The cut at 120 characters can drop an extension. A name left empty, as from a link ending in
    // a slash or one made only of dots, gets the fixed fallback.
    name.truncate(maximumFileNameLength);
    return name.isEmpty() ? QStringLiteral("Pellwick-update") : name;
}

} // namespace

UpdateController::UpdateController(const QString& feedURL, bool startUpdater, QObject* parent)
    : QObject(parent),
      m_feedURL(feedURL),
      m_started(startUpdater),
      m_settings(Preferences::namedFilePath(QStringLiteral("Updates")))
{
    m_network.setTransferTimeout(transferTimeoutMs);
    // Redirects are followed only when they don't go from https to http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // An unstarted controller never schedules checks; checkForUpdates still works.
    if (!m_started)
        return;
    connect(&m_schedule, &QTimer::timeout, this, [this] {
        m_schedule.setInterval(checkIntervalMs);
        check(false);
    });
    m_schedule.start(firstCheckDelayMs);
}

UpdateController::~UpdateController()
{
    // Nothing is offered or told while the controller goes away.
    if (m_pendingDownload) {
        // Disconnecting first keeps the abort's finished signal from reaching downloadFinished on
        // a controller being destroyed.
        m_pendingDownload->disconnect(this);
        m_pendingDownload->abort();
    }
}

void UpdateController::setFirstCheckDelay(int milliseconds)
{
    // Restarts the schedule with the new delay; after that firing the handler still switches to
    // the daily interval.
    if (m_started)
        m_schedule.start(milliseconds);
}

bool UpdateController::automaticallyDownloadsUpdates() const
{
    return m_settings.value(PreferenceKey::automaticallyDownloadsUpdates).toBool();
}

void UpdateController::setAutomaticallyDownloadsUpdates(bool value)
{
    m_settings.setValue(PreferenceKey::automaticallyDownloadsUpdates, value);
}

void UpdateController::checkForUpdates()
{
    check(true);
}

void UpdateController::check(bool userInitiated)
{
    // While a feed reply exists, finished or not yet deleted, this check is dropped, even a
    // user-started one.
    if (m_pendingFeed)
        return;
    const QUrl url(m_feedURL.trimmed(), QUrl::StrictMode);
    // Only http and https addresses are fetched; a malformed or scheme-less address stops here.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        if (userInitiated)
            tell(QStringLiteral("The update feed address is not valid."));
        return;
    }
    QNetworkRequest request(url);
    m_pendingFeed = m_network.get(request);
    QNetworkReply* reply = m_pendingFeed;
    // Aborts once the received bytes pass Appcast::maximumFeedBytes, so an oversized feed is never
    // read in full.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > Appcast::maximumFeedBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, userInitiated] { feedFinished(reply, userInitiated); });
    // The limit timer is tied to the reply and goes away with it. The timedOut mark lets
    // feedFinished tell a timeout from other aborts.
    QTimer::singleShot(m_checkTimeLimitMs, reply, [reply] {
        reply->setProperty("timedOut", true);
        reply->abort();
    });
}

void UpdateController::feedFinished(QNetworkReply* reply, bool userInitiated)
{
    // Deleted later, not now, because the reply is still read below; m_pendingFeed clears only
    // once it is gone.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        if (userInitiated)
            tell(QStringLiteral("The update feed could not be read: ") +
                 (reply->property("timedOut").toBool() ? QStringLiteral("the server took too long.")
                                                       : reply->errorString()));
        return;
    }
    QString error;
    // At most one byte past the feed limit is read.
    const QList<Appcast::Item> items = Appcast::parse(reply->read(Appcast::maximumFeedBytes + 1), &error);
    if (!error.isEmpty()) {
        if (userInitiated)
            tell(QStringLiteral("The update feed could not be read: ") + error);
        return;
    }
    // No result means the feed has nothing newer than this build's number.
    const auto update = Appcast::newestUpdate(items, QString::fromUtf8(BuildInfo::buildNumber));
    if (!update) {
        if (userInitiated)
            tell(QStringLiteral("Pellwick %1 is the newest version.").arg(QString::fromUtf8(BuildInfo::shortVersion)));
        return;
    }
    // Only scheduled checks download by themselves; a user-started check always offers first.
    if (!userInitiated && automaticallyDownloadsUpdates())
        download(*update);
    else
        offer(*update);
}

void UpdateController::offer(const Appcast::Item& item, const QString& downloadFailure)
{
    const QString version = item.shortVersion.isEmpty() ? item.version : item.shortVersion;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Pellwick"),
                    QStringLiteral("Pellwick %1 is available. You have %2.")
                        .arg(version, QString::fromUtf8(BuildInfo::shortVersion)));
    box.setTextFormat(Qt::PlainText);
    if (!downloadFailure.isEmpty())
        box.setInformativeText(QStringLiteral("The download failed: ") + downloadFailure);
    QPushButton* get = box.addButton(QStringLiteral("Download"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    box.exec();
    // Download only opens the item's link; nothing is fetched here.
    if (box.clickedButton() == get)
        QDesktopServices::openUrl(item.downloadURL);
}

void UpdateController::download(const Appcast::Item& item)
{
    // A second automatic download while one runs is dropped.
    if (m_pendingDownload)
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Without a Downloads location the home folder is used, and mkpath creates the folder if it is
    // missing.
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    m_downloadFile = std::make_unique<AtomicFile>(folder + QLatin1Char('/') + downloadFileName(item.downloadURL));
    // A file that can't be opened turns into the manual offer, with the reason shown.
    if (!m_downloadFile->open()) {
        const QString reason = m_downloadFile->errorString();
        m_downloadFile.reset();
        offer(item, reason);
        return;
    }
    m_pendingDownload = m_network.get(QNetworkRequest(item.downloadURL));
    QNetworkReply* reply = m_pendingDownload;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Each chunk is written as it arrives; the transfer stops when the file would pass 1 GiB
        // or a write fails.
        if (m_downloadFile->size() + reply->bytesAvailable() > maximumDownloadBytes ||
            !m_downloadFile->write(reply->readAll()))
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, item] { downloadFinished(item); });
}

void UpdateController::downloadFinished(const Appcast::Item& item)
{
    QNetworkReply* reply = m_pendingDownload;
    reply->deleteLater();
    // The member is empty from here on, so a later download opens its own file.
    const std::unique_ptr<AtomicFile> file = std::move(m_downloadFile);
    // A file already in the folder is never replaced: the download takes the next free name.
    if (reply->error() != QNetworkReply::NoError || !file->write(reply->readAll()) || !file->commitWithoutReplacing()) {
        // A write that failed aborted the transfer: its reason is the file's, not the network's.
        const QString reason = file->errorString().isEmpty() ? reply->errorString() : file->errorString();
        file->cancel();
        offer(item, reason);
        return;
    }
    // Success is told even for a scheduled check.
    tell(QStringLiteral("Pellwick %1 was downloaded to %2.")
             .arg(item.shortVersion.isEmpty() ? item.version : item.shortVersion, file->path()));
}

void UpdateController::tell(const QString& text)
{
    if (m_present) {
        m_present(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Pellwick"), text);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
