#pragma once

#include <QString>

// The text of a CSV file in UTF-8 without a byte-order mark (writeCSV writes one).
class CSVDocument
{
public:
    explicit CSVDocument(QString text = {}) : text(std::move(text)) {}

    // The text of a regular file; empty when the file is no regular file or not valid UTF-8.
    static CSVDocument open(const QString& filePath);

    QString text;
};
