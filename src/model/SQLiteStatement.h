#pragma once

#include "model/StoreError.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sqlite3.h>

// One prepared statement of the raw connection; the Qt driver's binding is far slower for the
// many rows of a load or a large save.
class SQLiteStatement
{
public:
    SQLiteStatement(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw StoreError(QStringLiteral("Could not prepare a statement: ") + errorText());
    }
    ~SQLiteStatement() { sqlite3_finalize(m_statement); }
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    bool next()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw StoreError(errorText());
        return false;
    }
    void run()
    {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            throw StoreError(errorText());
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        m_index = 0;
    }

    // Binding, in column order.
    void bind(qint64 v) { sqlite3_bind_int64(m_statement, ++m_index, v); }
    void bind(double v) { sqlite3_bind_double(m_statement, ++m_index, v); }
    void bind(const QString& v)
    {
        sqlite3_bind_text16(m_statement, ++m_index, v.utf16(), static_cast<int>(v.size() * 2), SQLITE_TRANSIENT);
    }
    void bind(const QByteArray& v)
    {
        sqlite3_bind_blob(m_statement, ++m_index, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bindNull() { sqlite3_bind_null(m_statement, ++m_index); }

    // Reading the current row.
    bool isNull(int c) const { return sqlite3_column_type(m_statement, c) == SQLITE_NULL; }
    qint64 integer(int c) const { return sqlite3_column_int64(m_statement, c); }
    double real(int c) const { return sqlite3_column_double(m_statement, c); }
    QString text(int c) const
    {
        const void* data = sqlite3_column_text16(m_statement, c);
        const int bytes = sqlite3_column_bytes16(m_statement, c);
        return data ? QString(reinterpret_cast<const QChar*>(data), bytes / 2) : QStringLiteral("");
    }
    QByteArray blob(int c) const
    {
        const void* data = sqlite3_column_blob(m_statement, c);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_statement, c));
    }
    // The column as a value, for reading many rows: each read of it skips the statement's own
    // checks. Valid until the next step; only while no other thread uses the connection.
    sqlite3_value* value(int c) const { return sqlite3_column_value(m_statement, c); }
    std::optional<qint64> optionalInteger(int c) const
    {
        return isNull(c) ? std::nullopt : std::optional<qint64>(integer(c));
    }
    std::optional<double> optionalReal(int c) const
    {
        return isNull(c) ? std::nullopt : std::optional<double>(real(c));
    }

private:
    QString errorText() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    int m_index = 0;
};
