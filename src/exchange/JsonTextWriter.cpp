#include "exchange/JsonTextWriter.h"

#include <charconv>

void JsonTextWriter::newline()
{
    m_out.append('\n');
    m_out.append(2 * m_depth, ' ');
}

void JsonTextWriter::beforeValue()
{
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
    for (const char c : utf8) {
        switch (c) {
        case '"':
            m_out.append("\\\"");
            break;
        case '\\':
            m_out.append("\\\\");
            break;
        case '\n':
            m_out.append("\\n");
            break;
        case '\r':
            m_out.append("\\r");
            break;
        case '\t':
            m_out.append("\\t");
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                m_out.append("\\u00");
                m_out.append(hex[(c >> 4) & 0xF]);
                m_out.append(hex[c & 0xF]);
            } else {
                m_out.append(c);
            }
        }
    }
    m_out.append('"');
}

QByteArray JsonTextWriter::finish()
{
    m_out.append('\n');
    return m_out;
}
