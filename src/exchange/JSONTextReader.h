#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

class QIODevice;

// A strict pull reader over JSON text (RFC 8259, UTF-8, no byte-order mark). It never builds a
// tree: callers walk objects and arrays themselves and skip what they do not need, so memory stays
// proportional to what they keep; text read from a device is held only from the value being read
// on. Nesting deeper than `maximumDepth` is refused. Every failure reports false (or none) and
// leaves the reader failed for good.
class JSONTextReader
{
public:
    enum class Kind { object, array, string, number, boolean, null, invalid };

    static constexpr int maximumDepth = 64;

    explicit JSONTextReader(const QByteArray& text);
    // Reads `input` a piece at a time as the walk goes on; more than `maximumBytes` fails the
    // reader (see tooLong()), and no more than one byte past them is read. A read error ends the
    // text there.
    JSONTextReader(QIODevice& input, qint64 maximumBytes);

    // The kind of the value at the cursor (after skipping whitespace).
    Kind peek();
    bool failed() const { return m_failed; }
    // The input went on past its limit.
    bool tooLong() const { return m_tooLong; }

    // Enters the object at the cursor.
    bool beginObject();
    // The next key of the current object, the cursor then on its value; none at the closing brace
    // (which is consumed) or on a failure (see failed()).
    std::optional<QString> nextKey();

    // Enters the array at the cursor.
    bool beginArray();
    // True when another element follows (the cursor on it); false at the closing bracket (which is
    // consumed) or on a failure.
    bool nextElement();

    std::optional<QString> readString();
    // A number with an integral value that fits in 64 bits ("12", "-3", also "12.0" or "1.2e1").
    std::optional<qint64> readInteger();
    std::optional<bool> readBool();
    bool readNull();
    // Skips one value of any kind, checking its grammar.
    bool skipValue();
    // Skips one value and gives its text.
    std::optional<QByteArray> rawValue();

    // True when only whitespace follows.
    bool atEnd();

private:
    static constexpr qsizetype pieceSize = 1 << 20;

    // Whether the text reaches `end`, reading more of the input when it does not yet.
    bool has(qsizetype end) { return end <= m_size || fill(end); }
    bool fill(qsizetype end);
    // Lets go of the text read before the cursor.
    void dropRead();
    bool fail();
    void skipWhitespace();
    bool expect(char c);
    bool literal(const char* word);
    bool scanNumber(qsizetype& begin, qsizetype& end, bool& integralSyntax);
    bool scanString(QString* out);
    bool skipValueAt(int depth);
    bool enter();

    QIODevice* m_input = nullptr;
    bool m_streaming = false;
    qint64 m_maximumBytes = 0;
    // Bytes of the input dropped before the start of m_text.
    qint64 m_dropped = 0;
    bool m_tooLong = false;
    QByteArray m_text;
    const char* m_data;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    int m_depth = 0;
    // Per open container: whether its first member was read already.
    quint64 m_started = 0;
    bool m_failed = false;
};
