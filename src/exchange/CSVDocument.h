#pragma once

#include <QByteArray>
#include <QString>

// A CSV file as the save dialog writes it: the text in UTF-8 without a byte-order mark.
class CSVDocument
{
public:
    explicit CSVDocument(QString text = {}) : text(std::move(text)) {}

    // The text of a regular file; empty when the file is no regular file or not valid UTF-8.
    static CSVDocument open(const QString& filePath);

    QByteArray data() const { return text.toUtf8(); }
    // Writes atomically: on failure the file at `filePath` is as it was. `errorString` gets the
    // reason.
    bool write(const QString& filePath, QString* errorString = nullptr) const;

    QString text;
};
