#include "platform/gui/SingleInstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <sys/statvfs.h>

namespace {

const QByteArray activateRequest = QByteArrayLiteral("activate\n");
const QByteArray activateReply = QByteArrayLiteral("ok\n");

QString guardFolder(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& name, const QString& lockFolder, const QString& socketFolder,
                                         QObject* parent)
    : QObject(parent),
      m_socketPath(guardFolder(socketFolder) + QLatin1Char('/') + name + QStringLiteral(".socket")),
      m_lockPath(guardFolder(lockFolder) + QLatin1Char('/') + name + QStringLiteral(".lock")),
      m_lock(m_lockPath)
{
    // A lock left by a crashed process is recognised by its dead process id, never by age.
    m_lock.setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire()
{
    if (!m_lock.tryLock(0))
        return false;
    // The lock is ours, so any socket file left behind belongs to a process that is gone.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(4);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstanceGuard::answerNextConnection);
    m_server->listen(m_socketPath);
    return true;
}

bool SingleInstanceGuard::isHeldElsewhere() const
{
    if (m_lock.error() != QLockFile::LockFailedError)
        return false;
    // A lock left by a process that is gone holds nothing: it stays only because it could not be
    // replaced, for the reason creationProblem finds.
    qint64 pid = 0;
    QString host;
    if (!m_lock.getLockInfo(&pid, &host, nullptr) || pid <= 0)
        return true;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

QString SingleInstanceGuard::creationProblem() const
{
    const QString lock = QDir::toNativeSeparators(m_lockPath);
    const QString folder = QFileInfo(m_lockPath).absolutePath();
    // The lock does not say why it failed; a disk without a free block or file slot is why.
    struct statvfs disk
    {
    };
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 &&
        (disk.f_bavail == 0 || (disk.f_files > 0 && disk.f_favail == 0)))
        return QStringLiteral("Pellwick can't create its lock file %1: the disk is full. "
                              "Free some space, then start Pellwick again.")
            .arg(lock);
    // Else the system's own reason, met by writing a file of a lock's size beside it.
    QTemporaryFile probe(folder + QStringLiteral("/.Pellwick-lock-XXXXXX"));
    if (!probe.open() || probe.write(QByteArray(256, '\n')) != 256 || !probe.flush())
        return QStringLiteral("Pellwick can't create its lock file %1: %2.").arg(lock, probe.errorString());
    return QStringLiteral("Pellwick can't create its lock file %1. Check that the folder can be written.").arg(lock);
}

void SingleInstanceGuard::answerNextConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one fixed request is understood; anything longer ends the conversation.
            if (socket->bytesAvailable() < activateRequest.size())
                return;
            const QByteArray request = socket->read(activateRequest.size());
            if (request == activateRequest) {
                socket->write(activateReply);
                socket->flush();
                Q_EMIT activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstanceGuard::activateRunningInstance(int timeoutMilliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    socket.write(activateRequest);
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return false;
    while (socket.bytesAvailable() < activateReply.size()) {
        if (!socket.waitForReadyRead(timeoutMilliseconds))
            return false;
    }
    return socket.read(activateReply.size()) == activateReply;
}
