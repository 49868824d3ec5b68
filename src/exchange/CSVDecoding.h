#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Bytes of an imported CSV file as text.
namespace CSVDecoding {
// Strict UTF-8; none when the bytes are not valid UTF-8. A leading byte-order mark stays in the
// text.
std::optional<QString> utf8(const QByteArray& bytes);
// The first encoding that reads every byte: UTF-8, UTF-16 (only after its byte-order mark, so
// 8-bit text never turns into UTF-16), Windows-1252, then Mac Roman, which reads any bytes.
QString decode(const QByteArray& bytes);
} // namespace CSVDecoding
