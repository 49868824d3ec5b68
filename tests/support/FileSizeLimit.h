#pragma once

#include <QString>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

// While alive, no regular file of this process can grow past `bytes`: writes beyond fail with
// EFBIG as they would on a full disk, without root and without touching other processes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // The system's words for the failure, in the locale the test runs under ("File too large").
    static QString message() { return qt_error_string(EFBIG); }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};
