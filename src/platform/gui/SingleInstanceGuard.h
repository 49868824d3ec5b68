#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One running program per library: a lock file beside the library, so two logins or two runtime
// folders never run two programs on one file, and a local socket in the runtime folder through
// which a later launch asks the running one to show its main window.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    // `name` names the lock file in `lockFolder` and the socket in `socketFolder` (each the
    // runtime folder when empty).
    SingleInstanceGuard(const QString& name, const QString& lockFolder, const QString& socketFolder = {},
                        QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this process now holds the lock; it then answers later launches.
    bool acquire();
    // After a failed acquire: true when another running process holds the lock, false when the
    // lock file could not be made (or a stale one replaced).
    bool isHeldElsewhere() const;
    // After a failed acquire that is not held elsewhere: why the lock file could not be made,
    // as the user reads it (a full disk, else the system's reason).
    QString creationProblem() const;
    // Asks the instance holding the lock to show itself; true once it confirmed.
    bool activateRunningInstance(int timeoutMilliseconds = 3000);

    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    // A later launch asked for the main window.
    void activationRequested();

private:
    void answerNextConnection();

    QString m_socketPath;
    QString m_lockPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
