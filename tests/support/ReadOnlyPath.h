#pragma once

#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// While alive, the file or folder at the path cannot be written by this process: a read-only
// bind mount of it for root (whom permission bits do not stop), else its write bits cleared.
class ReadOnlyPath
{
public:
    explicit ReadOnlyPath(const QString& path) : m_path(QFile::encodeName(path))
    {
        if (::geteuid() == 0) {
            m_mounted = ::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0;
            if (m_mounted &&
                ::mount(nullptr, m_path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                ::umount(m_path.constData());
                m_mounted = false;
            }
            m_works = m_mounted;
            return;
        }
        struct stat info
        {
        };
        if (::stat(m_path.constData(), &info) == 0) {
            m_mode = info.st_mode & 07777;
            m_works = ::chmod(m_path.constData(), m_mode & ~mode_t(0222)) == 0;
        }
    }
    ~ReadOnlyPath() { release(); }
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    // False where the path could not be made read-only (no mount rights as root).
    bool works() const { return m_works; }
    // Makes the path writable again.
    void release()
    {
        // Detached, as files on it may still be open.
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        else if (m_works)
            ::chmod(m_path.constData(), m_mode);
        m_mounted = false;
        m_works = false;
    }

private:
    QByteArray m_path;
    bool m_mounted = false;
    bool m_works = false;
    mode_t m_mode = 0;
};
