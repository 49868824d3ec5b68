/*
 * Produces the same indented JSON as JSONTextWriter, but keeps all of it in `m_out` and leaves
 * growth to QByteArray. Commas and line breaks follow from `m_depth`, `m_empty` and `m_afterKey`.
 * A caller opens containers, gives a key before each object member and closes in reverse order;
 * `endObject` and `endArray` do not check that they match.
 */
#include "exchange/JsonTextWriter.h"

#include <algorithm>
#include <charconv>

void JsonTextWriter::newline()
{
    // Indent comes in blocks of 32 spaces, so depth 20 writes 32 and then 8.
    static const QByteArray spaces(2 * 16, ' ');
    m_out.append('\n');
    for (qsizetype left = 2 * m_depth; left > 0; left -= spaces.size())
        m_out.append(spaces.constData(), std::min(left, spaces.size()));
}

void JsonTextWriter::beforeValue()
{
    // The value after a key stays on the key's line.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_depth == 0)
        return;
    if (!m_empty)
        m_out.append(',');
    newline();
    m_empty = false;
}

void JsonTextWriter::key(const char* name)
{
    if (!m_empty)
        m_out.append(',');
    newline();
    m_empty = false;
    m_out.append('"');
    // `name` is copied without escaping, so it must hold no quote, backslash or control byte.
    m_out.append(name);
    m_out.append("\": ");
    m_afterKey = true;
}

void JsonTextWriter::beginObject()
{
    beforeValue();
    m_out.append('{');
    ++m_depth;
    m_empty = true;
}

void JsonTextWriter::endObject()
{
    --m_depth;
    if (!m_empty)
        newline();
    m_out.append('}');
    m_empty = false;
}

void JsonTextWriter::beginArray()
{
    beforeValue();
    m_out.append('[');
    ++m_depth;
    m_empty = true;
}

void JsonTextWriter::endArray()
{
    --m_depth;
    if (!m_empty)
        newline();
    m_out.append(']');
    m_empty = false;
}

void JsonTextWriter::value(const QString& text)
{
    beforeValue();
    appendString(text);
}

void JsonTextWriter::value(qint64 number)
{
    beforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(number));
    m_out.append(buffer, result.ptr - buffer);
}

void JsonTextWriter::value(bool flag)
{
    beforeValue();
    m_out.append(flag ? "true" : "false");
}

void JsonTextWriter::appendString(const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    m_out.append('"');
    // Runs without anything to escape are copied whole.
    qsizetype run = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Bytes of 0x80 and above (non-ASCII UTF-8) and ordinary printable bytes stay in the
        // current run.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(utf8.constData() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            m_out.append("\\\"", 2);
            break;
        case '\\':
            m_out.append("\\\\", 2);
            break;
        case '\n':
            m_out.append("\\n", 2);
            break;
        case '\r':
            m_out.append("\\r", 2);
            break;
        case '\t':
            m_out.append("\\t", 2);
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            m_out.append(escape, sizeof escape);
        }
        }
    }
    m_out.append(utf8.constData() + run, utf8.size() - run);
    m_out.append('"');
}

QByteArray JsonTextWriter::finish()
{
    // Adds the final line break and returns the whole text.
    m_out.append('\n');
    return m_out;
}
