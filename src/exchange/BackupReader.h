#pragma once

#include "exchange/BackupRecords.h"
#include "exchange/JSONTextReader.h"

// The strict reader of backup files. Key order, whitespace and unknown keys do not matter; every
// required key must hold a value of its kind, optional keys may be missing or null. Anything else
// (not JSON, wrong kinds, integers beyond 64 bits, dates in another form or outside the years 1 to
// 9999 in UTC, nesting deeper than the JSON reader allows, more than maximumBackupBytes) throws
// DecodingError. Dates beyond DateBounds are read as they are.
class BackupReader
{
public:
    explicit BackupReader(const QByteArray& bytes);
    // Reads the file from `input` a piece at a time.
    explicit BackupReader(QIODevice& input);

    BackupExporter::Backup read();

private:
    [[noreturn]] void corrupted() const;
    [[noreturn]] static void missing();
    void check(bool ok);

    // Calls `member` with each key, the reader on its value; `member` reads or skips it.
    template <class Member>
    void readObject(Member&& member);
    template <class T, class Element>
    std::vector<T> readArray(Element&& element);
    // Consumes a null value; for required keys a null is missing.
    bool consumeNull();
    void requireValue();

    QString text();
    qint64 integer();
    bool flag();
    Instant instant();
    BusinessProfile profile();
    // A value of the kind of `value`; records and lists of them are read by their keys.
    template <class T>
    void readValue(T& value);
    template <class D>
    D record();

    QByteArray m_bytes;
    JSONTextReader m_json;
};
