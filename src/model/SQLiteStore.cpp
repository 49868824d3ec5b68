#include "model/SQLiteStore.h"

#include "model/HugePages.h"
#include "model/ModelSchema.h"
#include "model/SQLiteStatement.h"
#include "model/StoredColumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unordered_map>

namespace {

const QString metaTable = QStringLiteral("pellwick_meta");
// A copy's file, hidden beside the library, and the journals SQLite may leave with it.
const QString copyTemplate = QStringLiteral(".Pellwick-copy-XXXXXX.sqlite");
const QRegularExpression
    copyFileName(QStringLiteral("^\\.Pellwick-copy-[A-Za-z0-9]{6}\\.sqlite(-journal|-wal|-shm)?$"));

// A copy moves 1 MB under the lock, then lets a waiting save go first.
constexpr int copyPagesPerStep = 256;
constexpr auto pauseBetweenCopySteps = std::chrono::milliseconds(1);

template <class V>
constexpr bool isLink = false;
template <class T>
constexpr bool isLink<std::shared_ptr<T>> = true;

// A column's definition: its SQL type follows from the value it holds.
template <class Column>
QByteArray definition(const Column& column)
{
    using V = typename Column::Value;
    QByteArray type;
    if constexpr (std::is_same_v<V, QString>)
        type = "TEXT NOT NULL";
    else if constexpr (std::is_same_v<V, qint64> || std::is_same_v<V, bool>)
        type = "INTEGER NOT NULL";
    else if constexpr (std::is_same_v<V, double>)
        type = "REAL NOT NULL";
    else if constexpr (std::is_same_v<V, std::optional<qint64>> || isLink<V>)
        type = "INTEGER";
    else if constexpr (std::is_same_v<V, std::optional<double>>)
        type = "REAL";
    else if constexpr (std::is_same_v<V, std::optional<QByteArray>>)
        type = "BLOB";
    else
        static_assert(sizeof(V) == 0, "a column type the store cannot hold");
    if (column.constraint)
        type += QByteArray(" ") + column.constraint;
    return QByteArray(column.name) + ' ' + type;
}

// The column names (or `name = ?` for an update) of a record's table, joined by commas.
template <class R>
QByteArray columnList(const char* suffix)
{
    QByteArray list;
    std::apply([&](const auto&... column) { ((list += QByteArray(column.name) + suffix + ", "), ...); },
               StoredColumns<R>::columns);
    list.chop(2);
    return list;
}

struct TableStatements
{
    QByteArray create;
    QByteArray insert;
    QByteArray update;
    QByteArray remove;
    QByteArray select;
};

template <class R>
TableStatements statementsOf()
{
    const QByteArray table = StoredColumns<R>::table;
    QByteArray definitions;
    std::apply([&](const auto&... column) { ((definitions += ", " + definition(column)), ...); },
               StoredColumns<R>::columns);
    QByteArray marks;
    for (size_t i = 0; i < std::tuple_size_v<decltype(StoredColumns<R>::columns)>; ++i)
        marks += "?, ";
    return {"CREATE TABLE " + table + " (id INTEGER PRIMARY KEY" + definitions + ")",
            "INSERT INTO " + table + " (" + columnList<R>("") + ", id) VALUES (" + marks + "?)",
            "UPDATE " + table + " SET " + columnList<R>(" = ?") + " WHERE id = ?",
            "DELETE FROM " + table + " WHERE id = ?",
            "SELECT id, " + columnList<R>("") + " FROM " + table + " ORDER BY id"};
}

// By EntityKind.
const std::array<TableStatements, 4>& tableStatements()
{
    static const std::array<TableStatements, 4> all{statementsOf<Client>(), statementsOf<Project>(),
                                                    statementsOf<TimeEntry>(), statementsOf<Invoice>()};
    return all;
}

void execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw StoreError(text);
    }
}

// The database and the journal files SQLite keeps beside it.
void removeDatabaseFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// SQLite makes the -wal and -shm files with the library's mode at the time, and a connection
// opened later cannot write through files that are read-only. A library opened while it was
// read-only leaves them so; once the library may be written again, they follow it.
void letJournalFilesFollowTheLibrary(const QString& path)
{
    struct stat library
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &library) != 0)
        return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray journal = QFile::encodeName(path + QLatin1String(suffix));
        struct stat info
        {
        };
        if (::stat(journal.constData(), &info) == 0 && (library.st_mode & ~info.st_mode & 0222) != 0)
            ::chmod(journal.constData(), library.st_mode & 07777);
    }
}

[[noreturn]] void fail(const QString& what, const QSqlError& error)
{
    throw StoreError(what + QStringLiteral(": ") + error.text());
}

// What a failed write means to the user, read before anything resets the connection's error.
QString writeFailureReason(sqlite3* db, const QString& message)
{
    switch (sqlite3_errcode(db)) {
    case SQLITE_FULL:
        return QStringLiteral("the disk is full.");
    case SQLITE_READONLY:
        return QStringLiteral("the library file is read-only.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("another program is using the library file.");
    default:
        return QStringLiteral("the library could not be written (%1).").arg(message);
    }
}

template <class R>
constexpr EntityKind entityOf()
{
    if constexpr (std::is_same_v<R, Client>)
        return EntityKind::client;
    else if constexpr (std::is_same_v<R, Project>)
        return EntityKind::project;
    else if constexpr (std::is_same_v<R, TimeEntry>)
        return EntityKind::timeEntry;
    else
        return EntityKind::invoice;
}

} // namespace

// Reads rows of the record tables into records, links resolved to the records read before.
class SQLiteStore::RowReader
{
public:
    // Whether equal texts of the records read share one string: worth it only for records kept.
    explicit RowReader(bool sharesTexts = true) : m_sharesTexts(sharesTexts) {}

    template <class R>
    std::shared_ptr<R> read(const SQLiteStatement& row)
    {
        std::shared_ptr<R> record = make<R>();
        readInto(*record, row);
        return record;
    }

    // A row selected as "id, " and the table's columns.
    template <class R>
    void readInto(R& record, const SQLiteStatement& row)
    {
        std::apply(
            [&](const auto&... column) {
                int c = 0;
                (readColumn(record, column, row.value(++c)), ...);
            },
            StoredColumns<R>::columns);
        record.m_rowId = sqlite3_value_int64(row.value(0));
    }

    template <class R>
    void remember(const std::shared_ptr<R>& record)
    {
        if constexpr (std::is_same_v<R, Client>)
            m_clients.emplace(record->persistentModelID().rowId, record);
        else if constexpr (std::is_same_v<R, Project>)
            m_projects.emplace(record->persistentModelID().rowId, LinkedProject{record});
        else if constexpr (std::is_same_v<R, Invoice>)
            m_invoices.emplace(record->persistentModelID().rowId, record);
    }

    // Rows read later link to these.
    void remember(const LoadedRecords& records)
    {
        for (const ClientPtr& client : records.clients)
            remember(client);
        for (const ProjectPtr& project : records.projects)
            remember(project);
        for (const InvoicePtr& invoice : records.invoices)
            remember(invoice);
    }

    // How many of the entries read link to each project.
    template <class Visit>
    void forEachProjectUse(Visit&& visit) const
    {
        for (const auto& [id, linked] : m_projects)
            visit(linked.project, linked.uses);
    }

private:
    struct LinkedProject
    {
        ProjectPtr project;
        size_t uses = 0;
    };

    template <class R>
    static std::shared_ptr<R> make()
    {
        if constexpr (std::is_same_v<R, TimeEntry>)
            return TimeEntry::create();
        else
            return std::shared_ptr<R>(new R);
    }

    static bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

    template <class R, class Column>
    void readColumn(R& record, const Column& column, sqlite3_value* v)
    {
        using V = typename Column::Value;
        if constexpr (std::is_same_v<V, QString>)
            column.set(record, column.repeats && m_sharesTexts ? sharedText(v) : text(v));
        else if constexpr (std::is_same_v<V, qint64>)
            column.set(record, sqlite3_value_int64(v));
        else if constexpr (std::is_same_v<V, bool>)
            column.set(record, sqlite3_value_int64(v) != 0);
        else if constexpr (std::is_same_v<V, double>)
            column.set(record, sqlite3_value_double(v));
        else if constexpr (std::is_same_v<V, std::optional<qint64>>)
            column.set(record, isNull(v) ? V() : V(sqlite3_value_int64(v)));
        else if constexpr (std::is_same_v<V, std::optional<double>>)
            column.set(record, isNull(v) ? V() : V(sqlite3_value_double(v)));
        else if constexpr (std::is_same_v<V, std::optional<QByteArray>>)
            column.set(record, isNull(v) ? V()
                                         : V(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)),
                                                        sqlite3_value_bytes(v))));
        else if constexpr (isLink<V>)
            column.set(record, isNull(v) ? V() : linked<typename V::element_type>(sqlite3_value_int64(v)));
    }

    static QString text(sqlite3_value* v)
    {
        const void* data = sqlite3_value_text16(v);
        const int bytes = sqlite3_value_bytes16(v);
        return data ? QString(reinterpret_cast<const QChar*>(data), bytes / 2) : QStringLiteral("");
    }

    // Notes repeat ("Meeting", "Code review"): equal ones share one string. Only the first
    // distinct ones are remembered, so a library of unique notes costs no more than before.
    QString sharedText(sqlite3_value* v)
    {
        constexpr qsizetype sharedLimit = 4096;
        const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const QByteArrayView bytes(data, sqlite3_value_bytes(v));
        if (const auto it = m_shared.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            it != m_shared.constEnd())
            return *it;
        QString value = QString::fromUtf8(bytes);
        if (m_shared.size() < sharedLimit)
            m_shared.insert(bytes.toByteArray(), value);
        return value;
    }

    // A row pointing at a record the file lacks links to none.
    template <class T>
    std::shared_ptr<T> linked(qint64 id)
    {
        if constexpr (std::is_same_v<T, Client>) {
            const auto it = m_clients.find(id);
            return it == m_clients.end() ? nullptr : it->second;
        } else if constexpr (std::is_same_v<T, Project>) {
            const auto it = m_projects.find(id);
            if (it == m_projects.end())
                return nullptr;
            ++it->second.uses;
            return it->second.project;
        } else {
            const auto it = m_invoices.find(id);
            return it == m_invoices.end() ? nullptr : it->second;
        }
    }

    std::unordered_map<qint64, ClientPtr> m_clients;
    std::unordered_map<qint64, LinkedProject> m_projects;
    std::unordered_map<qint64, InvoicePtr> m_invoices;
    QHash<QByteArray, QString> m_shared;
    bool m_sharesTexts;
};

template <class R>
void SQLiteStore::loadTable(sqlite3* db, RowReader& reader, std::vector<std::shared_ptr<R>>& into)
{
    SQLiteStatement row(db, tableStatements()[static_cast<size_t>(entityOf<R>())].select.constData());
    while (row.next()) {
        std::shared_ptr<R> record = reader.read<R>(row);
        record->m_persisted = true;
        reader.remember(record);
        into.push_back(std::move(record));
    }
}

void SQLiteStore::joinInverseLists(LoadedRecords& loaded, const RowReader& reader)
{
    for (const ProjectPtr& project : loaded.projects) {
        if (project->m.client)
            project->m.client->m_projects.push_back(project);
    }
    for (const InvoicePtr& invoice : loaded.invoices) {
        if (invoice->m.client)
            invoice->m.client->m_invoices.push_back(invoice);
    }
    reader.forEachProjectUse([](const ProjectPtr& project, size_t uses) { reserveToFill(project->m_entries, uses); });
    // Counted once the entry is whole: the sums tell billed time from unbilled.
    for (const TimeEntryPtr& entry : loaded.entries) {
        if (entry->m.project) {
            entry->m.project->m_entries.push_back(entry);
            entry->m.project->countTimes(*entry, 1);
        }
        if (entry->m.invoice)
            entry->m.invoice->m_entries.push_back(entry);
    }
}

SQLiteStore::SQLiteStore(const QString& path) : SQLiteStore(path, Role::library) {}

SQLiteStore::SQLiteStore(const QString& path, Role role) : m_path(path), m_removeWhenClosed(role == Role::copy)
{
    static std::atomic<int> connections = 0;
    m_connectionName = QStringLiteral("pellwick-store-%1").arg(++connections);
    const QFileInfo info(path);
    if (info.isDir())
        throw StoreError(QStringLiteral("The library path is a folder: ") + path);
    QDir().mkpath(info.absolutePath());
    // The journal files live beside the library: without them it can neither be read safely
    // nor saved.
    if (!QFileInfo(info.absolutePath()).isWritable())
        throw StoreError(QStringLiteral("The folder %1 can't be written, so the library in it can't be saved.")
                             .arg(QDir::toNativeSeparators(info.absolutePath())));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    try {
        letJournalFilesFollowTheLibrary(path);
        if (!m_db.open())
            fail(QStringLiteral("Could not open the library"), m_db.lastError());
        holdTheFileAlone();
        // A file that is not ours is refused before anything could change it.
        checkSchema();
        configureConnection();
    } catch (...) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
    if (role == Role::library)
        removeCopiesLeftBehind();
}

void SQLiteStore::removeCopiesLeftBehind() const
{
    // Only the process holding the library copies it, so with the library held no copy is under
    // way: any found was left by a process killed while copying, and may be as large as the
    // library. A library opened read-only is not held.
    if (sqlite3_db_readonly(handle(), "main") == 1)
        return;
    const QDir folder = QFileInfo(m_path).absoluteDir();
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral(".Pellwick-copy-*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (copyFileName.match(file.fileName()).hasMatch())
            QFile::remove(file.filePath());
    }
}

void SQLiteStore::holdTheFileAlone()
{
    // The locks, once taken, are kept until the library closes: no second process can write it.
    // A file opened read-only cannot be locked so, nor written by this process anyway.
    if (sqlite3_db_readonly(handle(), "main") != 1)
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
}

void SQLiteStore::configureConnection()
{
    // One append and one sync per save.
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    if (sqlite3_db_readonly(handle(), "main") == 1)
        return;
    // Takes the write lock now rather than at the first save.
    sqlite3* db = handle();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString reason = writeFailureReason(db, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw StoreError(reason);
    }
}

QString SQLiteStore::writeProblem()
{
    const std::lock_guard lock(m_connectionLock);
    if (sqlite3_db_readonly(handle(), "main") != 1)
        return QString();
    // A copy under way reads through this connection; it is opened again once the copy is done.
    if (m_copying > 0)
        return readOnlyProblem();
    // SQLite opens a file it may not write read-only and never upgrades that connection.
    m_db.close();
    letJournalFilesFollowTheLibrary(m_path);
    if (!m_db.open())
        return QStringLiteral("the library could not be opened again (%1).").arg(m_db.lastError().text());
    holdTheFileAlone();
    try {
        configureConnection();
    } catch (const StoreError& error) {
        return error.message();
    }
    if (sqlite3_db_readonly(handle(), "main") != 1)
        return QString();
    return readOnlyProblem();
}

QString SQLiteStore::readOnlyProblem() const
{
    return QStringLiteral("the library file %1 is read-only.").arg(QDir::toNativeSeparators(m_path));
}

SQLiteStore::~SQLiteStore()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    if (m_removeWhenClosed)
        removeDatabaseFiles(m_path);
}

void SQLiteStore::checkSchema()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        const int code = sqlite3_errcode(handle());
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw StoreError(
                QStringLiteral("Another program is using the library %1.").arg(QDir::toNativeSeparators(m_path)));
        fail(QStringLiteral("The file is not a Pellwick library"), query.lastError());
    }
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    if (tables.isEmpty()) {
        createSchema();
        return;
    }
    if (!tables.contains(metaTable))
        throw StoreError(QStringLiteral("The file is not a Pellwick library."));
    QString version;
    if (query.exec(QStringLiteral("SELECT value FROM pellwick_meta WHERE key = 'schemaVersion'")) && query.next())
        version = query.value(0).toString();
    if (version != modelSchema().version)
        throw StoreError(QStringLiteral("The library has schema version \"%1\"; this program reads version %2.")
                             .arg(version, modelSchema().version));
    for (const QString& entity : modelSchema().entities) {
        if (!tables.contains(entity))
            throw StoreError(QStringLiteral("The library has no table for %1.").arg(entity));
    }
}

void SQLiteStore::createSchema()
{
    if (!m_db.transaction())
        fail(QStringLiteral("Could not create the library"), m_db.lastError());
    QSqlQuery query(m_db);
    QStringList statements{
        QStringLiteral("CREATE TABLE pellwick_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
        QStringLiteral("INSERT INTO pellwick_meta VALUES ('application', 'Pellwick')"),
        QStringLiteral("INSERT INTO pellwick_meta VALUES ('schemaVersion', '%1')").arg(modelSchema().version)};
    for (const TableStatements& table : tableStatements())
        statements << QString::fromLatin1(table.create);
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            const QSqlError error = query.lastError();
            m_db.rollback();
            fail(QStringLiteral("Could not create the library"), error);
        }
    }
    if (!m_db.commit())
        fail(QStringLiteral("Could not create the library"), m_db.lastError());
}

LoadedRecords SQLiteStore::load(Contents contents) const
{
    sqlite3* db = handle();
    try {
        LoadedRecords loaded;
        RowReader reader;
        loadTable(db, reader, loaded.clients);
        loadTable(db, reader, loaded.projects);
        loadTable(db, reader, loaded.invoices);
        if (contents == Contents::everything) {
            // The highest row bounds the count without the scan a count costs; room reserved past
            // the rows loaded is never touched and so costs no memory. Rows set far apart (by
            // hand) are not trusted beyond a limit: past it the list grows as it goes. A
            // sixteenth more is room for the entries added after: growing would copy the whole
            // list on the first.
            constexpr qint64 reserveLimit = qint64(1) << 25;
            SQLiteStatement highestRow(db, "SELECT max(id) FROM TimeEntry");
            if (highestRow.next() && !highestRow.isNull(0) && highestRow.integer(0) > 0) {
                auto& entries = loaded.entries;
                const size_t rows = size_t(std::min(highestRow.integer(0), reserveLimit));
                entries.reserve(rows + rows / 16 + 16);
                adviseHugePages(entries.data(), entries.capacity() * sizeof(TimeEntryPtr));
            }
            loadTable(db, reader, loaded.entries);
        }
        joinInverseLists(loaded, reader);
        return loaded;
    } catch (const StoreError& error) {
        // The records read so far link one way only, so they go with `loaded`.
        throw StoreError(QStringLiteral("Could not read the library: ") + error.message());
    }
}

void SQLiteStore::addRow(SaveBatch& batch, SaveBatch::Kind kind, const Record& record)
{
    batch.beginRow(kind, record.entity());
    if (kind != SaveBatch::Kind::remove)
        bindFields(batch, record);
    batch.bind(record.persistentModelID().rowId);
}

void SQLiteStore::write(const std::function<SaveBatch()>& next)
{
    const std::lock_guard lock(m_connectionLock);
    sqlite3* db = handle();
    try {
        execute(db, "BEGIN IMMEDIATE");
    } catch (const StoreError& error) {
        throw StoreError(writeFailureReason(db, error.message()));
    }
    try {
        std::array<std::unique_ptr<SQLiteStatement>, 12> statements;
        const auto statementFor = [&](SaveBatch::Kind kind, EntityKind entity) -> SQLiteStatement& {
            const auto k = static_cast<size_t>(kind);
            const auto e = static_cast<size_t>(entity);
            auto& slot = statements[k * 4 + e];
            if (!slot) {
                const TableStatements& table = tableStatements()[e];
                const QByteArray& sql = kind == SaveBatch::Kind::remove   ? table.remove
                                        : kind == SaveBatch::Kind::update ? table.update
                                                                          : table.insert;
                slot = std::make_unique<SQLiteStatement>(db, sql.constData());
            }
            return *slot;
        };
        for (SaveBatch batch = next(); batch.rowCount() > 0; batch = next())
            batch.writeInto(statementFor);
        statements = {};
        execute(db, "COMMIT");
    } catch (const StoreError& error) {
        const QString reason = writeFailureReason(db, error.message());
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw StoreError(reason);
    }
}

std::unique_ptr<SQLiteStore> SQLiteStore::makeCopy() const
{
    // Hidden beside the library, so it shares its disk and never looks like a document.
    QString path;
    {
        QTemporaryFile reserved(QFileInfo(m_path).absolutePath() + u'/' + copyTemplate);
        reserved.setAutoRemove(false);
        if (!reserved.open())
            throw StoreError(QStringLiteral("Could not copy the library: ") + reserved.errorString());
        path = reserved.fileName();
    }
    sqlite3* copy = nullptr;
    try {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw StoreError(QString::fromUtf8(sqlite3_errmsg(copy)));
        // SQLite's online backup: a save between two steps reaches the copy as well.
        sqlite3_backup* backup = nullptr;
        {
            const std::lock_guard lock(m_connectionLock);
            backup = sqlite3_backup_init(copy, "main", handle(), "main");
            if (backup)
                ++m_copying;
        }
        if (!backup)
            throw StoreError(QString::fromUtf8(sqlite3_errmsg(copy)));
        int step = SQLITE_OK;
        while (step == SQLITE_OK || step == SQLITE_BUSY || step == SQLITE_LOCKED) {
            {
                const std::lock_guard lock(m_connectionLock);
                step = sqlite3_backup_step(backup, copyPagesPerStep);
            }
            if (step != SQLITE_DONE)
                std::this_thread::sleep_for(pauseBetweenCopySteps);
        }
        {
            const std::lock_guard lock(m_connectionLock);
            sqlite3_backup_finish(backup);
            --m_copying;
        }
        if (step != SQLITE_DONE)
            throw StoreError(QString::fromUtf8(sqlite3_errstr(step)));
        execute(copy, "CREATE INDEX entriesByProject ON TimeEntry (project, start)");
        sqlite3_close(copy);
        copy = nullptr;
        return std::unique_ptr<SQLiteStore>(new SQLiteStore(path, Role::copy));
    } catch (const StoreError& error) {
        sqlite3_close(copy);
        removeDatabaseFiles(path);
        throw StoreError(QStringLiteral("Could not copy the library: ") + error.message());
    }
}

qint64 SQLiteStore::entryCount() const
{
    SQLiteStatement count(handle(), "SELECT count(*) FROM TimeEntry");
    return count.next() ? count.integer(0) : 0;
}

void SQLiteStore::forEachEntry(std::optional<qint64> project, const LoadedRecords& linked,
                               const std::function<bool(const TimeEntry&)>& visit) const
{
    const QByteArray select = "SELECT id, " + columnList<TimeEntry>("") + " FROM TimeEntry WHERE " +
                              (project ? "project = ?" : "project IS NULL OR project NOT IN (SELECT id FROM Project)") +
                              " ORDER BY start, id";
    SQLiteStatement rows(handle(), select.constData());
    if (project)
        rows.bind(*project);
    RowReader reader(false);
    reader.remember(linked);
    const TimeEntryPtr entry = TimeEntry::create();
    while (rows.next()) {
        reader.readInto(*entry, rows);
        if (!visit(*entry))
            return;
    }
}

sqlite3* SQLiteStore::handle() const
{
    const QVariant v = m_db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3* const*>(v.constData()))
        throw StoreError(QStringLiteral("The library is not open."));
    return *static_cast<sqlite3* const*>(v.constData());
}

void SQLiteStore::bindFields(SaveBatch& batch, const Record& record)
{
    const auto bindAll = [&batch]<class R>(const R& r) {
        std::apply([&](const auto&... column) { (batch.bind(column.get(r)), ...); }, StoredColumns<R>::columns);
    };
    switch (record.entity()) {
    case EntityKind::client:
        bindAll(static_cast<const Client&>(record));
        break;
    case EntityKind::project:
        bindAll(static_cast<const Project&>(record));
        break;
    case EntityKind::timeEntry:
        bindAll(static_cast<const TimeEntry&>(record));
        break;
    case EntityKind::invoice:
        bindAll(static_cast<const Invoice&>(record));
        break;
    }
}
