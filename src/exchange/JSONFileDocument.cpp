#include "exchange/JSONFileDocument.h"

#include "exchange/BackupExporter.h"
#include "exchange/BackupFileError.h"
#include "exchange/DecodingError.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

JSONFileDocument JSONFileDocument::read(const QString& path)
{
    // A folder has no regular contents.
    if (QFileInfo(path).isDir())
        return JSONFileDocument();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupFileError(file.errorString());
    if (file.size() > BackupExporter::maximumBackupBytes)
        throw BackupExporter::DecodingError(BackupExporter::DecodingError::Reason::tooLarge);
    const QByteArray data = file.read(BackupExporter::maximumBackupBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw BackupFileError(file.errorString());
    return JSONFileDocument(data);
}

void JSONFileDocument::write(const QString& path) const
{
    QString error;
    if (!AtomicFile::writeFile(path, m_data, &error))
        throw BackupFileError(error);
}
