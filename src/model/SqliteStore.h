#pragma once

#include "model/Record.h"

#include <QString>
#include <QSqlDatabase>

class ModelContext;
class SqliteStatement;
struct sqlite3;

// The changes of one save, in the order they are written.
struct SaveBatch
{
    std::vector<RecordPtr> deletes;
    std::vector<RecordPtr> updates;
    std::vector<RecordPtr> inserts;
};

// The library file: one SQLite database holding the four record tables and the schema version.
class SqliteStore
{
public:
    // Opens (creating when new) the library at `path`. A file that is not a library of this
    // schema is refused and left untouched.
    explicit SqliteStore(const QString& path);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Loads every record into the context, links included.
    void load(ModelContext& context);
    // Writes one batch in one transaction; throws StoreError and changes nothing on failure.
    void write(const SaveBatch& batch);
    // Why the library cannot be written (it opened read-only), or empty. A library made
    // writable since is opened again and then has no problem.
    QString writeProblem();

    QString path() const { return m_path; }

private:
    void holdTheFileAlone();
    void configureConnection();
    void createSchema();
    void checkSchema();
    sqlite3* handle() const;
    static void bindFields(SqliteStatement& statement, const Record& record);

    QString m_path;
    QString m_connectionName;
    QSqlDatabase m_db;
};
