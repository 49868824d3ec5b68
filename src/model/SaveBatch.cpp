/*
 * Records a save's rows as a stream of tags with the values kept in parallel vectors, so writeInto
 * can replay them later on another thread. Each tag says which vector holds its value: numbers
 * (the row's kind and entity, integers, and reals stored by their bits), texts or blobs, while a
 * null tag holds none. writeInto walks the tags in order and advances the matching cursor, so the
 * vectors stay in step only if every value is read back in the order it was bound. Values are
 * bound to the statement chosen by the latest row tag.
 */
#include "model/SaveBatch.h"

#include "model/SQLiteStatement.h"

#include <bit>

void SaveBatch::reserve(size_t rows)
{
    // A time entry's row: its start, 6 values and the id; 8 numbers at most, one text.
    m_tags.reserve(rows * 8);
    // Blobs are left unreserved because a time entry's row binds none.
    m_numbers.reserve(rows * 8);
    m_texts.reserve(rows);
}

void SaveBatch::beginRow(Kind kind, EntityKind entity)
{
    m_tags.push_back(Tag::row);
    m_numbers.push_back(static_cast<qint64>(kind));
    m_numbers.push_back(static_cast<qint64>(entity));
    ++m_rowCount;
}

void SaveBatch::bind(qint64 v)
{
    m_tags.push_back(Tag::integer);
    m_numbers.push_back(v);
}

void SaveBatch::bind(double v)
{
    m_tags.push_back(Tag::real);
    // bit_cast keeps every bit of the double, so the value read back in writeInto is exactly the
    // one bound.
    m_numbers.push_back(std::bit_cast<qint64>(v));
}

void SaveBatch::bind(const QString& v)
{
    m_tags.push_back(Tag::text);
    m_texts.push_back(v);
}

void SaveBatch::bind(const QByteArray& v)
{
    m_tags.push_back(Tag::blob);
    m_blobs.push_back(v);
}

void SaveBatch::writeInto(const std::function<SQLiteStatement&(Kind, EntityKind)>& statementFor) const
{
    auto number = m_numbers.begin();
    auto text = m_texts.begin();
    auto blob = m_blobs.begin();
    SQLiteStatement* statement = nullptr;
    for (const Tag tag : m_tags) {
        switch (tag) {
        case Tag::row: {
            // A row's statement runs only when the next row begins or the tags run out, because
            // until then more of its values may still follow.
            if (statement)
                statement->run();
            // The kind and the entity are the first two numbers of every row, in the same order
            // that beginRow pushed them.
            const auto kind = static_cast<Kind>(*number++);
            const auto entity = static_cast<EntityKind>(*number++);
            statement = &statementFor(kind, entity);
            break;
        }
        case Tag::integer:
            statement->bind(*number++);
            break;
        case Tag::real:
            statement->bind(std::bit_cast<double>(*number++));
            break;
        case Tag::text:
            statement->bind(*text++);
            break;
        case Tag::blob:
            statement->bind(*blob++);
            break;
        case Tag::null:
            statement->bindNull();
            break;
        }
    }
    // This runs the last row, which has no following row tag to trigger it; an empty batch runs
    // nothing.
    if (statement)
        statement->run();
}
