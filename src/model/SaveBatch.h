#pragma once

#include "model/PersistentIdentifier.h"
#include "model/Record.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class SQLiteStatement;

// The rows of one save with their values copied out of the records, so the store can write them
// on another thread while the records go on changing. Rows are written in the order added.
class SaveBatch
{
public:
    enum class Kind : quint8 { remove, update, insert };

    // Starts a row; its values follow in column order, the row id last.
    void beginRow(Kind kind, EntityKind entity);
    void bind(qint64 v);
    void bind(double v);
    void bind(bool v) { bind(qint64(v ? 1 : 0)); }
    void bind(const QString& v);
    void bind(const QByteArray& v);
    void bindNull() { m_tags.push_back(Tag::null); }
    template <class V>
    void bind(const std::optional<V>& v)
    {
        if (v)
            bind(*v);
        else
            bindNull();
    }
    void bind(const RecordPtr& link)
    {
        if (link)
            bind(link->persistentModelID().rowId);
        else
            bindNull();
    }

    qsizetype rowCount() const { return m_rowCount; }
    // Room for `rows` rows of time entries, the most numerous: growing a large batch step by
    // step would copy it again and again.
    void reserve(size_t rows);

    // Runs every row through the statement `statementFor` picks for it, its values bound.
    void writeInto(const std::function<SQLiteStatement&(Kind, EntityKind)>& statementFor) const;

private:
    enum class Tag : quint8 { row, integer, real, text, blob, null };

    std::vector<Tag> m_tags;
    // The kind and entity of each row, then every number (reals by their bits).
    std::vector<qint64> m_numbers;
    std::vector<QString> m_texts;
    std::vector<QByteArray> m_blobs;
    qsizetype m_rowCount = 0;
};
