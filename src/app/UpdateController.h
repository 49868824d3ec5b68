#pragma once

#include "app/Appcast.h"
#include "platform/Preferences.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class AtomicFile;
class QNetworkReply;

// The update machinery: reads the appcast feed, compares its newest release with this build,
// and offers the download (or, with automatic downloads on, fetches it into the Downloads
// folder). A started controller also checks by itself, shortly after start and once a day. Its
// automatic-download setting is kept in a settings file of its own.
class UpdateController : public QObject
{
    Q_OBJECT

public:
    UpdateController(const QString& feedURL, bool startUpdater, QObject* parent = nullptr);
    ~UpdateController() override;

    bool isStarted() const { return m_started; }
    bool automaticallyDownloadsUpdates() const;
    void setAutomaticallyDownloadsUpdates(bool value);
    // A check asked for by the user: every outcome is shown.
    void checkForUpdates();
    // A check that has not finished within this time is given up, so a server that trickles
    // bytes never blocks later checks.
    static constexpr int checkTimeLimitMs = 60'000;
    // Test seams: the time limit, the first scheduled check of a started controller after
    // `milliseconds` instead of a minute, and where messages go instead of a message box.
    void setCheckTimeLimit(int milliseconds) { m_checkTimeLimitMs = milliseconds; }
    void setFirstCheckDelay(int milliseconds);
    void setMessagePresenter(std::function<void(const QString&)> present) { m_present = std::move(present); }

private:
    void check(bool userInitiated);
    void feedFinished(QNetworkReply* reply, bool userInitiated);
    // With the reason an automatic download failed, when it did.
    void offer(const Appcast::Item& item, const QString& downloadFailure = {});
    void download(const Appcast::Item& item);
    void downloadFinished(const Appcast::Item& item);
    void tell(const QString& text);

    QString m_feedURL;
    bool m_started;
    Preferences m_settings;
    QNetworkAccessManager m_network;
    QTimer m_schedule;
    QPointer<QNetworkReply> m_pendingFeed;
    QPointer<QNetworkReply> m_pendingDownload;
    std::unique_ptr<AtomicFile> m_downloadFile;
    int m_checkTimeLimitMs = checkTimeLimitMs;
    std::function<void(const QString&)> m_present;
};
