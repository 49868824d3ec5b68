#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int maximumNameAttempts = 1000;
// Bytes read at a time when copying.
constexpr qint64 copyPieceBytes = 1 << 20;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Makes the rename itself durable; file systems that cannot sync a folder are left be.
void syncFolder(const QString& folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Renames only when nothing has the name yet; EEXIST otherwise.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without that rename still refuse a hard link over an existing name.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path)
{
    // Saving through a link replaces the file it names, not the link.
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        m_path = info.canonicalFilePath();
}

AtomicFile::~AtomicFile()
{
    cancel();
}

bool AtomicFile::open()
{
    if (m_fd >= 0 || m_failed)
        return !m_failed;
    const QFileInfo target(m_path);
    if (target.isDir())
        return fail(QStringLiteral("a folder has that name"));
    // The bytes go into a file without a name until they are complete, so a write cut short,
    // even by SIGKILL, leaves nothing in the folder. It gets its name in finishWriting. File
    // systems without such files (or no /proc to name one through) get a hidden named one.
    // 0666 lets the umask decide the mode of a new file, as for any other file written.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(encoded(target.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(errno);
    }
    return placeUnderHiddenName([this](const QByteArray& candidate) {
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        m_fd = fd;
        return 0;
    });
}

bool AtomicFile::placeUnderHiddenName(const std::function<int(const QByteArray&)>& place)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    for (int attempt = 0; attempt < maximumNameAttempts; ++attempt) {
        const QString candidate = folder + QStringLiteral("/.pellwick-") +
                                  QString::number(QRandomGenerator::global()->generate64(), 16) +
                                  QStringLiteral(".tmp");
        const int error = place(encoded(candidate));
        if (error == 0) {
            m_temporaryPath = candidate;
            return true;
        }
        if (error != EEXIST)
            return fail(error);
    }
    return fail(EEXIST);
}

bool AtomicFile::write(const QByteArray& data)
{
    if (m_failed || (m_fd < 0 && !open()))
        return false;
    const char* bytes = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, bytes, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        bytes += written;
        left -= written;
        m_size += written;
    }
    return true;
}

bool AtomicFile::finishWriting()
{
    if (m_failed || (m_fd < 0 && !open()))
        return false;
    // A replaced file keeps its permissions.
    struct stat existing
    {
    };
    if (::stat(encoded(m_path).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(m_fd, existing.st_mode & 07777);
    if (::fsync(m_fd) != 0)
        return fail(errno);
    // Complete: the file without a name gets a hidden one, to be renamed to the target.
    if (m_temporaryPath.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        const bool named = placeUnderHiddenName([&self](const QByteArray& candidate) {
            return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0
                       ? 0
                       : errno;
        });
        if (!named)
            return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    return true;
}

bool AtomicFile::commit()
{
    if (!finishWriting())
        return false;
    if (::rename(encoded(m_temporaryPath).constData(), encoded(m_path).constData()) != 0)
        return fail(errno);
    m_temporaryPath.clear();
    syncFolder(QFileInfo(m_path).absolutePath());
    return true;
}

bool AtomicFile::commitWithoutReplacing()
{
    if (!finishWriting())
        return false;
    const QFileInfo target(m_path);
    QString base = target.completeBaseName();
    QString suffix = target.suffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
    // "Pellwick-1.2.tar.gz" numbers as "Pellwick-1.2 (2).tar.gz": the archive keeps its extension.
    static const QString archive = QStringLiteral(".tar");
    if (!suffix.isEmpty() && base.endsWith(archive, Qt::CaseInsensitive) && base.size() > archive.size()) {
        suffix.prepend(base.right(archive.size()));
        base.chop(archive.size());
    }
    const QString stem = target.absolutePath() + QLatin1Char('/') + base;
    for (int n = 1; n <= maximumNameAttempts; ++n) {
        const QString candidate = n == 1 ? m_path : stem + QStringLiteral(" (%1)").arg(n) + suffix;
        const int error = renameWithoutReplacing(encoded(m_temporaryPath), encoded(candidate));
        if (error == 0) {
            m_path = candidate;
            m_temporaryPath.clear();
            syncFolder(target.absolutePath());
            return true;
        }
        if (error != EEXIST)
            return fail(error);
    }
    return fail(EEXIST);
}

void AtomicFile::cancel()
{
    removeTemporary();
}

void AtomicFile::removeTemporary()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryPath.isEmpty()) {
        ::unlink(encoded(m_temporaryPath).constData());
        m_temporaryPath.clear();
    }
}

bool AtomicFile::fail(const QString& reason)
{
    if (!m_failed) {
        m_failed = true;
        m_error = QStringLiteral("Couldn't save \u201c%1\u201d: %2.").arg(QFileInfo(m_path).fileName(), reason);
    }
    removeTemporary();
    return false;
}

bool AtomicFile::fail(int error)
{
    return fail(qt_error_string(error));
}

bool AtomicFile::writeFile(const QString& path, const QByteArray& data, QString* errorString)
{
    AtomicFile file(path);
    const bool written = file.open() && file.write(data) && file.commit();
    if (!written && errorString)
        *errorString = file.errorString();
    return written;
}

bool AtomicFile::copyFile(const QString& source, const QString& path, QString* errorString)
{
    AtomicFile file(path);
    QFile from(source);
    bool copied = file.open() && (from.open(QIODevice::ReadOnly) || file.fail(from.errorString()));
    while (copied) {
        const QByteArray piece = from.read(copyPieceBytes);
        if (from.error() != QFileDevice::NoError)
            copied = file.fail(from.errorString());
        else if (piece.isEmpty())
            break;
        else
            copied = file.write(piece);
    }
    copied = copied && file.commit();
    if (!copied && errorString)
        *errorString = file.errorString();
    return copied;
}
