#include "exchange/CSVDocument.h"

#include "exchange/CSVDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

CSVDocument CSVDocument::open(const QString& filePath)
{
    if (!QFileInfo(filePath).isFile())
        return CSVDocument();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return CSVDocument();
    return CSVDocument(CSVDecoding::utf8(file.readAll()).value_or(QString()));
}

bool CSVDocument::write(const QString& filePath, QString* errorString) const
{
    QSaveFile file(filePath);
    const QByteArray bytes = data();
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written && errorString)
        *errorString = file.errorString();
    return written;
}
