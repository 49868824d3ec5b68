#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <sys/fsuid.h>
#include <unistd.h>

// A temporary folder in which file modes count. When the test runs as root, whom modes do not
// stop, this thread's file accesses are checked as an unprivileged account's while the object
// lives, and the folder and the files made in it belong to that account. For anyone else it is a
// temporary folder.
class UnprivilegedFolder
{
public:
    static constexpr uid_t nobody = 65534;

    UnprivilegedFolder()
    {
        if (!m_dir.isValid() || ::geteuid() != 0) {
            m_works = m_dir.isValid();
            return;
        }
        if (::chown(QFile::encodeName(m_dir.path()).constData(), nobody, nobody) != 0)
            return;
        m_previous = ::setfsuid(nobody);
        m_switched = true;
        m_works = int(::setfsuid(nobody)) == int(nobody);
    }
    ~UnprivilegedFolder()
    {
        if (m_switched)
            ::setfsuid(m_previous);
    }
    UnprivilegedFolder(const UnprivilegedFolder&) = delete;
    UnprivilegedFolder& operator=(const UnprivilegedFolder&) = delete;

    // False where root could not give up its file privileges.
    bool works() const { return m_works; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    // Under /tmp: the test's own temporary folder is closed to other accounts.
    QTemporaryDir m_dir{QStringLiteral("/tmp/pellwick-modes-XXXXXX")};
    uid_t m_previous = 0;
    bool m_switched = false;
    bool m_works = false;
};
