#pragma once

#include "model/LoadedRecords.h"
#include "model/Record.h"
#include "model/SaveBatch.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class SQLiteStatement;
struct sqlite3;

// The library file: one SQLite database holding the four record tables and the schema version.
// A store is used on the thread that opened it; only write and makeCopy may be called from
// another, one at a time.
class SQLiteStore
{
public:
    enum class Contents { everything, withoutEntries };

    // Opens (creating when new) the library at `path`. A file that is not a library of this
    // schema is refused and left untouched. Copies a killed process left beside the library are
    // removed once it is held.
    explicit SQLiteStore(const QString& path);
    ~SQLiteStore();
    SQLiteStore(const SQLiteStore&) = delete;
    SQLiteStore& operator=(const SQLiteStore&) = delete;

    // Reads every record, links included; without entries, only what they link to.
    LoadedRecords load(Contents contents = Contents::everything) const;
    // Adds the record's row to a batch, its values copied.
    static void addRow(SaveBatch& batch, SaveBatch::Kind kind, const Record& record);
    // Writes the batches `next` hands out, until an empty one, in one transaction; throws
    // StoreError and changes nothing on failure. Ask writeProblem first, on the store's own
    // thread.
    void write(const std::function<SaveBatch()>& next);
    // Why the library cannot be written (it opened read-only), or empty. A library made
    // writable since is opened again and then has no problem.
    QString writeProblem();

    // A private copy of the library as saved, for reading on another thread: made from any
    // thread while this store goes on saving (a save waits for at most one short step of the
    // copy), and indexed for reading the entries project by project. Its file goes with it.
    // Throws StoreError.
    std::unique_ptr<SQLiteStore> makeCopy() const;
    qint64 entryCount() const;
    // The entries of `project`, or with none those whose project is not in the library, oldest
    // first (row order among equal starts), while `visit` answers true. Each is read as load
    // reads it into one record used for every row, linked (one way) to the records of `linked`,
    // which load(Contents::withoutEntries) gave.
    void forEachEntry(std::optional<qint64> project, const LoadedRecords& linked,
                      const std::function<bool(const TimeEntry&)>& visit) const;

    QString path() const { return m_path; }

private:
    enum class Role { library, copy };
    SQLiteStore(const QString& path, Role role);
    void removeCopiesLeftBehind() const;
    void holdTheFileAlone();
    void configureConnection();
    void createSchema();
    void checkSchema();
    sqlite3* handle() const;
    QString readOnlyProblem() const;
    static void bindFields(SaveBatch& batch, const Record& record);
    class RowReader;
    template <class R>
    static void loadTable(sqlite3* db, RowReader& reader, std::vector<std::shared_ptr<R>>& into);
    static void joinInverseLists(LoadedRecords& loaded, const RowReader& reader);

    QString m_path;
    QString m_connectionName;
    QSqlDatabase m_db;
    // Held by every use of the connection that may meet a copy made on another thread.
    // Recursive: a save asks writeProblem under it.
    mutable std::recursive_mutex m_connectionLock;
    // Copies reading through the connection; it is not opened again while there are any.
    mutable int m_copying = 0;
    bool m_removeWhenClosed = false;
};
