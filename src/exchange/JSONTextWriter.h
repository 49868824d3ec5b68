#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

// Writes pretty-printed JSON text in exactly the order of the calls: one member or element per
// line, two spaces per level, "key": value. The caller gives the key order; nothing is sorted.
class JSONTextWriter
{
public:
    // Reserves room for about `expectedSize` bytes up front.
    explicit JSONTextWriter(qsizetype expectedSize = 0);
    // Hands the text to `sink` in pieces of about a megabyte instead of keeping it.
    explicit JSONTextWriter(std::function<void(const QByteArray&)> sink);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member of the current object.
    void key(const char* name);
    void value(const QString& text);
    void value(qint64 number);
    void value(bool flag);

    // The text written so far, followed by a line break; with a sink, the rest goes there and
    // the result is empty.
    QByteArray finish();

private:
    void beforeValue();
    void newline();
    void appendString(const QString& text);
    // Appends with geometric growth, so a large file stays linear to write.
    void append(const char* data, qsizetype size);
    void append(char c) { append(&c, 1); }

    QByteArray m_out;
    std::function<void(const QByteArray&)> m_sink;
    int m_depth = 0;
    // The container just opened has no member yet.
    bool m_empty = false;
    // A key was written and its value comes next on the same line.
    bool m_afterKey = false;
};
