/*
 * Saves and opens backup files as byte streams. `write` opens an AtomicFile and lets the caller's
 * function push bytes through a callback that throws BackupFileError on a failed write; it commits
 * only when that function answers true. `read` checks the size against
 * BackupExporter::maximumBackupBytes before handing the caller the open file to read as it goes.
 * After the caller's read, it checks the device for an error, so a read that stopped half-way is
 * reported as a file error rather than as bad text.
 */
#include "exchange/JSONFileDocument.h"

#include "exchange/BackupExporter.h"
#include "exchange/BackupFileError.h"
#include "exchange/DecodingError.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

bool JSONFileDocument::write(const QString& path, const std::function<bool(const Write& write)>& contents)
{
    AtomicFile file(path);
    if (!file.open())
        throw BackupFileError(file.errorString());
    // A failed write throws out of `contents` at once, so the commit below is never reached.
    const bool complete = contents([&file](const QByteArray& bytes) {
        if (!file.write(bytes))
            throw BackupFileError(file.errorString());
    });
    // Answering false skips the commit, which keeps the file at `path` as it was.
    if (!complete)
        return false;
    if (!file.commit())
        throw BackupFileError(file.errorString());
    return true;
}

void JSONFileDocument::read(const QString& path, const std::function<void(QIODevice& contents)>& contents)
{
    // A folder has no regular contents.
    if (QFileInfo(path).isDir()) {
        // An empty open buffer gives the caller zero bytes, as an empty file would.
        QBuffer none;
        none.open(QIODevice::ReadOnly);
        contents(none);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupFileError(file.errorString());
    // Checked before any byte is read, so an oversized file costs no parsing.
    if (file.size() > BackupExporter::maximumBackupBytes)
        throw BackupExporter::DecodingError(BackupExporter::DecodingError::Reason::tooLarge);
    // A read that fails half-way ends the text early; the reason is the file's, not the text's.
    try {
        contents(file);
    } catch (const BackupExporter::DecodingError&) {
        // The text probably looks malformed only because the read stopped, so the device error
        // wins over the decoding error.
        if (file.error() != QFileDevice::NoError)
            throw BackupFileError(file.errorString());
        throw;
    }
    // The caller may finish without noticing a failed read, for example after stopping early, and
    // that read error must still surface.
    if (file.error() != QFileDevice::NoError)
        throw BackupFileError(file.errorString());
}
