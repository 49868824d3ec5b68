/*
 * A pull parser that validates JSON as the caller walks it. `peek` classifies the value at the
 * cursor by its first byte. beginObject/nextKey and beginArray/nextElement track nesting in
 * `m_depth`, and one bit per level in `m_started` records whether a comma is due. Leaf reads and
 * skips go through scanNumber, scanString and literal, which all fetch bytes only through `has`.
 * With a device, `has` pulls pieces of about a megabyte, and dropRead discards consumed text
 * between values; offsets are kept rather than pointers, because `m_text` can move. Every error
 * goes through `fail`, and every entry point checks `m_failed`, so one bad byte stops the whole
 * walk.
 */
#include "exchange/JSONTextReader.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives -1 for anything that is not a hex digit, which makes `hex4` reject the escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Encodes one scalar value as UTF-8 into `out`; for example, U+20AC gives E2 82 AC. Callers pass
// only values up to U+10FFFF that are not surrogates.
void appendUtf8(QByteArray& out, char32_t scalar)
{
    if (scalar < 0x80) {
        out.append(static_cast<char>(scalar));
    } else if (scalar < 0x800) {
        out.append(static_cast<char>(0xC0 | (scalar >> 6)));
        out.append(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        out.append(static_cast<char>(0xE0 | (scalar >> 12)));
        out.append(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (scalar >> 18)));
        out.append(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (scalar & 0x3F)));
    }
}

// Length of the well-formed UTF-8 sequence at `p` (lead byte 0x80 or above), or 0.
int utf8SequenceLength(const unsigned char* p, qsizetype available)
{
    // Leads C0, C1 and F5 or above could only start overlong or out-of-range forms, so they give
    // 0. For E0, ED, F0 and F4, the second byte's range is narrowed: E0 80 80 is refused, while E0
    // A0 80 (U+0800) gives 3.
    const unsigned char lead = p[0];
    int length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed.
    if (available < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

// `m_input` stays null, so `fill` never reads and the whole text is in hand from the start.
JSONTextReader::JSONTextReader(const QByteArray& text) : m_text(text), m_data(m_text.constData()), m_size(m_text.size())
{
}

// Starts with no text; every byte arrives through `fill` when `has` asks for it.
JSONTextReader::JSONTextReader(QIODevice& input, qint64 maximumBytes)
    : m_input(&input), m_streaming(true), m_maximumBytes(maximumBytes), m_data(m_text.constData())
{
}

bool JSONTextReader::fill(qsizetype end)
{
    // Reads no more than `room` bytes, counting what has already been dropped. For example, with a
    // limit of 100 and 90 bytes seen, it reads at most 11, and reaching 101 marks the text too
    // long.
    while (m_input && m_size < end) {
        // One byte past the limit tells a text that is too long from one that just fits.
        const qint64 room = m_maximumBytes + 1 - (m_dropped + m_size);
        const QByteArray piece = m_input->read(std::min<qint64>(pieceSize, room));
        // An empty read, whether from the end of input or an error, stops reading for good, and
        // `has` answers false from then on.
        if (piece.isEmpty()) {
            m_input = nullptr;
            break;
        }
        m_text.append(piece);
        // Appending can move the buffer, so the raw pointer is taken again after every piece.
        m_data = m_text.constData();
        m_size = m_text.size();
        if (m_dropped + m_size > m_maximumBytes) {
            m_tooLong = true;
            m_input = nullptr;
            // Failing here makes every later call stop, even though the caller was only asking for
            // more bytes.
            fail();
        }
    }
    return end <= m_size;
}

void JSONTextReader::dropRead()
{
    // Called between values only: no position inside the text is held then.
    if (!m_streaming || m_pos < pieceSize)
        return;
    m_text.remove(0, m_pos);
    m_dropped += m_pos;
    m_pos = 0;
    m_data = m_text.constData();
    m_size = m_text.size();
}

bool JSONTextReader::fail()
{
    m_failed = true;
    return false;
}

void JSONTextReader::skipWhitespace()
{
    while (has(m_pos + 1)) {
        const char c = m_data[m_pos];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return;
        ++m_pos;
    }
}

bool JSONTextReader::expect(char c)
{
    if (has(m_pos + 1) && m_data[m_pos] == c) {
        ++m_pos;
        return true;
    }
    return fail();
}

bool JSONTextReader::literal(const char* word)
{
    const auto length = static_cast<qsizetype>(std::strlen(word));
    // `has` first makes sure every byte of `word` is loaded before they are compared.
    if (!has(m_pos + length) || std::memcmp(m_data + m_pos, word, static_cast<size_t>(length)) != 0)
        return fail();
    m_pos += length;
    return true;
}

JSONTextReader::Kind JSONTextReader::peek()
{
    if (m_failed)
        return Kind::invalid;
    skipWhitespace();
    if (!has(m_pos + 1))
        return Kind::invalid;
    // Decides from one byte only: "tx" peeks as a boolean and "-" as a number, and the later read
    // checks the full grammar.
    switch (m_data[m_pos]) {
    case '{':
        return Kind::object;
    case '[':
        return Kind::array;
    case '"':
        return Kind::string;
    case 't':
    case 'f':
        return Kind::boolean;
    case 'n':
        return Kind::null;
    default:
        return m_data[m_pos] == '-' || isDigit(m_data[m_pos]) ? Kind::number : Kind::invalid;
    }
}

bool JSONTextReader::enter()
{
    // `maximumDepth` is 64, so the levels fit the 64 bits of `m_started`. The new level's bit is
    // cleared, so its first member needs no comma.
    if (m_depth >= maximumDepth)
        return fail();
    m_started &= ~(quint64(1) << m_depth);
    ++m_depth;
    return true;
}

bool JSONTextReader::beginObject()
{
    if (peek() != Kind::object)
        return fail();
    ++m_pos;
    return enter();
}

std::optional<QString> JSONTextReader::nextKey()
{
    if (m_failed || m_depth == 0)
        return std::nullopt;
    dropRead();
    skipWhitespace();
    // The bit for the innermost open container records whether it already had a member.
    const quint64 bit = quint64(1) << (m_depth - 1);
    if (has(m_pos + 1) && m_data[m_pos] == '}') {
        ++m_pos;
        --m_depth;
        return std::nullopt;
    }
    // After the first member, a comma must come before each key. In {"a":1,"b":2}, the first call
    // sets the bit and the second expects the comma.
    if (m_started & bit) {
        if (!expect(','))
            return std::nullopt;
        skipWhitespace();
    }
    m_started |= bit;
    QString key;
    // A trailing comma, as in {"a":1,}, fails here, because '}' is not the opening quote of a key.
    if (!scanString(&key))
        return std::nullopt;
    skipWhitespace();
    if (!expect(':'))
        return std::nullopt;
    return key;
}

bool JSONTextReader::beginArray()
{
    if (peek() != Kind::array)
        return fail();
    ++m_pos;
    return enter();
}

bool JSONTextReader::nextElement()
{
    if (m_failed || m_depth == 0)
        return false;
    dropRead();
    skipWhitespace();
    const quint64 bit = quint64(1) << (m_depth - 1);
    if (has(m_pos + 1) && m_data[m_pos] == ']') {
        ++m_pos;
        --m_depth;
        return false;
    }
    if (m_started & bit) {
        if (!expect(','))
            return false;
        // A value must follow the comma; the caller's read checks it.
        skipWhitespace();
        if (has(m_pos + 1) && m_data[m_pos] == ']')
            return fail();
    }
    m_started |= bit;
    return true;
}

bool JSONTextReader::scanNumber(qsizetype& begin, qsizetype& end, bool& integralSyntax)
{
    // Follows the JSON number grammar. A 0 ends the integer part, so in "01" the 1 is left for the
    // next step, which rejects it. A '.' or an exponent clears `integralSyntax`.
    begin = m_pos;
    integralSyntax = true;
    qsizetype p = m_pos;
    if (has(p + 1) && m_data[p] == '-')
        ++p;
    if (!has(p + 1) || !isDigit(m_data[p]))
        return fail();
    if (m_data[p] == '0') {
        ++p;
    } else {
        while (has(p + 1) && isDigit(m_data[p]))
            ++p;
    }
    if (has(p + 1) && m_data[p] == '.') {
        integralSyntax = false;
        ++p;
        if (!has(p + 1) || !isDigit(m_data[p]))
            return fail();
        while (has(p + 1) && isDigit(m_data[p]))
            ++p;
    }
    if (has(p + 1) && (m_data[p] == 'e' || m_data[p] == 'E')) {
        integralSyntax = false;
        ++p;
        if (has(p + 1) && (m_data[p] == '+' || m_data[p] == '-'))
            ++p;
        if (!has(p + 1) || !isDigit(m_data[p]))
            return fail();
        while (has(p + 1) && isDigit(m_data[p]))
            ++p;
    }
    end = p;
    m_pos = p;
    return true;
}

std::optional<qint64> JSONTextReader::readInteger()
{
    if (peek() != Kind::number) {
        fail();
        return std::nullopt;
    }
    qsizetype begin, end;
    bool integralSyntax;
    if (!scanNumber(begin, end, integralSyntax))
        return std::nullopt;
    const char* first = m_data + begin;
    const char* last = m_data + end;
    // A plain integer must fit in a long long; a value out of range makes from_chars report an
    // error, and the read fails.
    if (integralSyntax) {
        long long value = 0;
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc() || result.ptr != last) {
            fail();
            return std::nullopt;
        }
        return static_cast<qint64>(value);
    }
    // Numbers with a fraction or exponent go through double: "1.2e1" gives 12, while "12.5" fails
    // the trunc test. The range allows -2^63 but not +2^63.
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    // 2^63 is exact as a double; every integral double below it in magnitude converts exactly.
    constexpr double limit = 9223372036854775808.0;
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value) || value != std::trunc(value) ||
        value >= limit || value < -limit) {
        fail();
        return std::nullopt;
    }
    return static_cast<qint64>(value);
}

std::optional<bool> JSONTextReader::readBool()
{
    if (peek() != Kind::boolean) {
        fail();
        return std::nullopt;
    }
    // `peek` checked only the first letter; `literal` demands the whole word.
    if (m_data[m_pos] == 't')
        return literal("true") ? std::optional<bool>(true) : std::nullopt;
    return literal("false") ? std::optional<bool>(false) : std::nullopt;
}

bool JSONTextReader::readNull()
{
    if (peek() != Kind::null)
        return fail();
    return literal("null");
}

std::optional<QString> JSONTextReader::readString()
{
    if (peek() != Kind::string) {
        fail();
        return std::nullopt;
    }
    QString text;
    if (!scanString(&text))
        return std::nullopt;
    return text;
}

bool JSONTextReader::scanString(QString* out)
{
    if (!expect('"'))
        return false;
    // While no escape has been seen, the string is decoded straight from the text. After an
    // escape, plain runs from `runStart` and decoded escapes are collected in `unescaped`.
    const qsizetype begin = m_pos;
    QByteArray unescaped;
    bool escaped = false;
    qsizetype runStart = begin;
    while (true) {
        if (!has(m_pos + 1))
            return fail();
        const auto c = static_cast<unsigned char>(m_data[m_pos]);
        if (c == '"')
            break;
        if (c < 0x20)
            return fail();
        if (c >= 0x80) {
            // Loads up to four more bytes, so that a sequence split across two pieces is whole.
            // The result is not needed, because utf8SequenceLength checks what is available.
            has(m_pos + 4);
            const int length =
                utf8SequenceLength(reinterpret_cast<const unsigned char*>(m_data + m_pos), m_size - m_pos);
            if (length == 0)
                return fail();
            m_pos += length;
            continue;
        }
        if (c != '\\') {
            ++m_pos;
            continue;
        }
        // With no `out`, the string is only checked, which is how skipValueAt and keys being
        // skipped use it.
        if (out) {
            if (!escaped)
                unescaped.reserve(m_pos - begin + 16);
            unescaped.append(m_data + runStart, m_pos - runStart);
        }
        escaped = true;
        ++m_pos;
        if (!has(m_pos + 1))
            return fail();
        const char e = m_data[m_pos++];
        char32_t scalar = 0;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            scalar = static_cast<char32_t>(e);
            break;
        case 'b':
            scalar = '\b';
            break;
        case 'f':
            scalar = '\f';
            break;
        case 'n':
            scalar = '\n';
            break;
        case 'r':
            scalar = '\r';
            break;
        case 't':
            scalar = '\t';
            break;
        case 'u': {
            auto hex4 = [this](char32_t& unit) {
                if (!has(m_pos + 4))
                    return false;
                unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int v = hexValue(m_data[m_pos + i]);
                    if (v < 0)
                        return false;
                    unit = unit * 16 + static_cast<char32_t>(v);
                }
                m_pos += 4;
                return true;
            };
            if (!hex4(scalar))
                return fail();
            // Surrogates only as a complete pair: a lone half is not text.
            if (scalar >= 0xDC00 && scalar <= 0xDFFF)
                return fail();
            if (scalar >= 0xD800 && scalar <= 0xDBFF) {
                char32_t low = 0;
                if (!has(m_pos + 2) || m_data[m_pos] != '\\' || m_data[m_pos + 1] != 'u')
                    return fail();
                m_pos += 2;
                if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return fail();
                scalar = 0x10000 + ((scalar - 0xD800) << 10) + (low - 0xDC00);
            }
            break;
        }
        default:
            return fail();
        }
        if (out)
            appendUtf8(unescaped, scalar);
        runStart = m_pos;
    }
    if (out) {
        // On the path without escapes, the text between the quotes is decoded in one call, without
        // copying it first.
        if (escaped) {
            unescaped.append(m_data + runStart, m_pos - runStart);
            *out = QString::fromUtf8(unescaped);
        } else {
            *out = QString::fromUtf8(m_data + begin, m_pos - begin);
        }
    }
    ++m_pos; // the closing quote
    return true;
}

bool JSONTextReader::skipValueAt(int depth)
{
    // Checks and passes over one value without touching `m_depth` or `m_started`. `depth` counts
    // levels from the current nesting, so the 64-level limit also bounds the recursion. Keys,
    // colons and commas get the same checks as in nextKey.
    switch (peek()) {
    case Kind::object: {
        if (depth >= maximumDepth)
            return fail();
        ++m_pos;
        skipWhitespace();
        if (has(m_pos + 1) && m_data[m_pos] == '}') {
            ++m_pos;
            return true;
        }
        // Empty members, as in {,} or {"a":1,}, fail at scanString, because a quote is required
        // there.
        while (true) {
            skipWhitespace();
            if (!scanString(nullptr))
                return false;
            skipWhitespace();
            if (!expect(':') || !skipValueAt(depth + 1))
                return false;
            skipWhitespace();
            if (has(m_pos + 1) && m_data[m_pos] == '}') {
                ++m_pos;
                return true;
            }
            if (!expect(','))
                return false;
        }
    }
    case Kind::array: {
        if (depth >= maximumDepth)
            return fail();
        ++m_pos;
        skipWhitespace();
        if (has(m_pos + 1) && m_data[m_pos] == ']') {
            ++m_pos;
            return true;
        }
        while (true) {
            if (!skipValueAt(depth + 1))
                return false;
            skipWhitespace();
            if (has(m_pos + 1) && m_data[m_pos] == ']') {
                ++m_pos;
                return true;
            }
            if (!expect(','))
                return false;
        }
    }
    case Kind::string:
        return scanString(nullptr);
    case Kind::number: {
        qsizetype begin, end;
        bool integralSyntax;
        return scanNumber(begin, end, integralSyntax);
    }
    case Kind::boolean:
        return m_data[m_pos] == 't' ? literal("true") : literal("false");
    case Kind::null:
        return literal("null");
    case Kind::invalid:
        break;
    }
    return fail();
}

bool JSONTextReader::skipValue()
{
    return skipValueAt(m_depth);
}

std::optional<QByteArray> JSONTextReader::rawValue()
{
    skipWhitespace();
    // Only an offset is kept, because `fill` may move the buffer during the skip; `m_data` is read
    // again afterwards.
    const qsizetype begin = m_pos;
    if (!skipValue())
        return std::nullopt;
    return QByteArray(m_data + begin, m_pos - begin);
}

bool JSONTextReader::atEnd()
{
    if (m_failed)
        return false;
    skipWhitespace();
    // Skipping whitespace can call `fill`, which may find the text too long, so `m_failed` is
    // checked again.
    return !has(m_pos + 1) && !m_failed;
}
