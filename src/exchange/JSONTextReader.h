#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// A strict pull reader over JSON text (RFC 8259, UTF-8, no byte-order mark). It never builds a
// tree: callers walk objects and arrays themselves and skip what they do not need, so memory stays
// proportional to what they keep. Nesting deeper than `maximumDepth` is refused. Every failure
// reports false (or none) and leaves the reader failed for good.
class JSONTextReader
{
public:
    enum class Kind { object, array, string, number, boolean, null, invalid };

    static constexpr int maximumDepth = 64;

    explicit JSONTextReader(const QByteArray& text);

    // The kind of the value at the cursor (after skipping whitespace).
    Kind peek();
    bool failed() const { return m_failed; }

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
    bool fail();
    void skipWhitespace();
    bool expect(char c);
    bool literal(const char* word);
    bool scanNumber(qsizetype& begin, qsizetype& end, bool& integralSyntax);
    bool scanString(QString* out);
    bool skipValueAt(int depth);
    bool enter();

    QByteArray m_text;
    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    int m_depth = 0;
    // Per open container: whether its first member was read already.
    quint64 m_started = 0;
    bool m_failed = false;
};
