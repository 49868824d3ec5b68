#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One running program per user: a lock file in the runtime folder, and a local socket next to
// it through which a later launch asks the running one to show its main window.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    // `name` names the lock file and the socket inside `folder` (empty: the runtime folder).
    explicit SingleInstanceGuard(const QString& name, const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this process now holds the lock; it then answers later launches.
    bool acquire();
    // Asks the instance holding the lock to show itself; true once it confirmed.
    bool activateRunningInstance(int timeoutMilliseconds = 3000);

    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    // A later launch asked for the main window.
    void activationRequested();

private:
    void answerNextConnection();

    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
