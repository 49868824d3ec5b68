#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// The file the backup export saves and the restore opens: JSON bytes, written as they are made and
// read as they are used, so a backup of a million entries is never whole in memory.
class JSONFileDocument
{
public:
    using Write = std::function<void(const QByteArray& bytes)>;

    // Writes to `path` what `contents` hands to the function it gets, atomically: the file is
    // either as before or holds exactly those bytes. False, the file as before, when `contents`
    // answers false. Throws BackupFileError when the file cannot be written, and what `contents`
    // throws.
    static bool write(const QString& path, const std::function<bool(const Write& write)>& contents);

    // Hands `contents` the regular contents of the file at `path` to read as it goes, none for a
    // folder. A file larger than the largest backup throws DecodingError (too large) unread.
    // Throws BackupFileError when the file cannot be read, also when reading fails half-way.
    static void read(const QString& path, const std::function<void(QIODevice& contents)>& contents);
};
