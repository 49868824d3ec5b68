#pragma once

#include <QString>
#include <stdexcept>

// A backup or snapshot file, or its folder, could not be read or written.
class BackupFileError : public std::runtime_error
{
public:
    explicit BackupFileError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};
