#pragma once

#include <QByteArray>
#include <QString>

// The file the backup export saves and the restore opens: JSON bytes, written and read whole.
class JSONFileDocument
{
public:
    explicit JSONFileDocument(const QByteArray& data = {}) : m_data(data) {}

    // The regular contents of the file at `path`, empty when it has none. A file larger than the
    // largest backup throws DecodingError (too large) unread; from a stream no more than one byte
    // past it is read, for the reader to refuse. Throws BackupFileError when the file cannot be
    // read.
    static JSONFileDocument read(const QString& path);

    // Writes exactly `data` to `path` atomically: the file is either as before or complete.
    // Throws BackupFileError when it cannot be written.
    void write(const QString& path) const;

    QByteArray data() const { return m_data; }

private:
    QByteArray m_data;
};
