/*
 * Reads a regular file whole and decodes it as UTF-8; a missing, unreadable or undecodable file
 * yields an empty document.
 */
#include "exchange/CSVDocument.h"

#include "exchange/CSVDecoding.h"

#include <QFile>
#include <QFileInfo>

CSVDocument CSVDocument::open(const QString& filePath)
{
    if (!QFileInfo(filePath).isFile())
        return CSVDocument();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return CSVDocument();
    return CSVDocument(CSVDecoding::utf8(file.readAll()).value_or(QString()));
}
