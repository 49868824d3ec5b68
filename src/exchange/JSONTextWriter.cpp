/*
 * Emits indented JSON in call order through one `append`. State lives in `m_depth`, `m_empty` (no
 * member yet at this level) and `m_afterKey` (value on the key's line), which together decide
 * where commas and line breaks go. For example, beginObject, key("a"), value(1), endObject and
 * finish give "{\n  \"a\": 1\n}\n". With a sink, the buffer is handed off once it reaches a
 * megabyte, so memory stays bounded however long the output.
 */
#include "exchange/JSONTextWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr qsizetype sinkPieceSize = 1 << 20;

} // namespace

JSONTextWriter::JSONTextWriter(qsizetype expectedSize)
{
    m_out.reserve(expectedSize);
}

JSONTextWriter::JSONTextWriter(std::function<void(const QByteArray&)> sink) : m_sink(std::move(sink))
{
    // Room for a full piece plus a quarter, so the appends that cross the megabyte mark rarely
    // reallocate.
    m_out.reserve(sinkPieceSize + sinkPieceSize / 4);
}

void JSONTextWriter::append(const char* data, qsizetype size)
{
    // The hand-off happens before the next append, so a piece is at least a megabyte, plus
    // whatever the last append added.
    if (m_sink && m_out.size() >= sinkPieceSize) {
        m_sink(m_out);
        m_out.resize(0);
    }
    if (m_out.capacity() - m_out.size() < size)
        m_out.reserve(2 * (m_out.size() + size));
    m_out.append(data, size);
}

void JSONTextWriter::newline()
{
    static const char spaces[] = "                                ";
    append('\n');
    // Writes the indent in blocks of 32 spaces; depth 20 gives 40 spaces, written as 32 and then
    // 8.
    for (qsizetype left = 2 * m_depth; left > 0; left -= qsizetype(sizeof spaces) - 1)
        append(spaces, std::min(left, qsizetype(sizeof spaces) - 1));
}

void JSONTextWriter::beforeValue()
{
    // The value that follows a key already has its place on that key's line.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_depth == 0)
        return;
    if (!m_empty)
        append(',');
    newline();
    m_empty = false;
}

void JSONTextWriter::key(const char* name)
{
    if (!m_empty)
        append(',');
    newline();
    m_empty = false;
    append('"');
    // `name` is copied without escaping, so it must hold no quote, backslash or control byte.
    append(name, qsizetype(std::strlen(name)));
    append("\": ", 3);
    m_afterKey = true;
}

void JSONTextWriter::beginObject()
{
    beforeValue();
    append('{');
    ++m_depth;
    m_empty = true;
}

void JSONTextWriter::endObject()
{
    --m_depth;
    if (!m_empty)
        newline();
    append('}');
    m_empty = false;
}

void JSONTextWriter::beginArray()
{
    beforeValue();
    append('[');
    ++m_depth;
    m_empty = true;
}

void JSONTextWriter::endArray()
{
    --m_depth;
    if (!m_empty)
        newline();
    append(']');
    m_empty = false;
}

void JSONTextWriter::value(const QString& text)
{
    beforeValue();
    appendString(text);
}

void JSONTextWriter::value(qint64 number)
{
    beforeValue();
    char buffer[24];
    // 24 bytes hold the longest form, "-9223372036854775808" (20 characters).
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(number));
    append(buffer, result.ptr - buffer);
}

void JSONTextWriter::value(bool flag)
{
    beforeValue();
    if (flag)
        append("true", 4);
    else
        append("false", 5);
}

void JSONTextWriter::appendString(const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    append('"');
    // Runs without anything to escape are copied whole.
    qsizetype run = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Bytes of 0x80 and above, which are UTF-8 for non-ASCII characters, pass through as they
        // are.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        append(utf8.constData() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            append("\\\"", 2);
            break;
        case '\\':
            append("\\\\", 2);
            break;
        case '\n':
            append("\\n", 2);
            break;
        case '\r':
            append("\\r", 2);
            break;
        case '\t':
            append("\\t", 2);
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            append(escape, sizeof escape);
        }
        }
    }
    append(utf8.constData() + run, utf8.size() - run);
    append('"');
}

QByteArray JSONTextWriter::finish()
{
    append('\n');
    // Without a sink, the whole text is returned. With one, the final piece, including this line
    // break, goes to the sink.
    if (!m_sink)
        return m_out;
    m_sink(m_out);
    m_out.resize(0);
    return {};
}
