#include "model/SQLiteStore.h"

#include "model/HugePages.h"
#include "model/ModelContext.h"
#include "model/ModelSchema.h"
#include "model/SQLiteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QTemporaryFile>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>
#include <unordered_map>

namespace {

const QString metaTable = QStringLiteral("pellwick_meta");

// A copy moves 1 MB under the lock, then lets a waiting save go first.
constexpr int copyPagesPerStep = 256;
constexpr auto pauseBetweenCopySteps = std::chrono::milliseconds(1);

const char* const tableDefinitions[] = {
    "CREATE TABLE Client (id INTEGER PRIMARY KEY, name TEXT NOT NULL, email TEXT NOT NULL, "
    "address TEXT NOT NULL, currencyCode TEXT NOT NULL, hourlyRateCents INTEGER NOT NULL, "
    "createdAt REAL NOT NULL, dueDays INTEGER, taxBasisPoints INTEGER)",
    "CREATE TABLE Project (id INTEGER PRIMARY KEY, name TEXT NOT NULL, client INTEGER, "
    "rateOverrideCents INTEGER, colorHex TEXT NOT NULL, isArchived INTEGER NOT NULL, budgetHours INTEGER)",
    "CREATE TABLE TimeEntry (id INTEGER PRIMARY KEY, start REAL NOT NULL, \"end\" REAL, notes TEXT NOT NULL, "
    "project INTEGER, invoice INTEGER, billedRateCents INTEGER)",
    "CREATE TABLE Invoice (id INTEGER PRIMARY KEY, number TEXT NOT NULL UNIQUE, client INTEGER, "
    "issueDate REAL NOT NULL, dueDate REAL NOT NULL, periodStart REAL NOT NULL, periodEnd REAL NOT NULL, "
    "taxRateBasisPoints INTEGER NOT NULL, statusRaw TEXT NOT NULL, roundingMinutes INTEGER NOT NULL, "
    "notes TEXT NOT NULL, paidAt REAL, showsEntryDetails INTEGER NOT NULL, businessSnapshot BLOB, "
    "currencyCode TEXT NOT NULL)",
};

const char* const insertStatements[] = {
    "INSERT INTO Client (name, email, address, currencyCode, hourlyRateCents, createdAt, dueDays, "
    "taxBasisPoints, id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "INSERT INTO Project (name, client, rateOverrideCents, colorHex, isArchived, budgetHours, id) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)",
    "INSERT INTO TimeEntry (start, \"end\", notes, project, invoice, billedRateCents, id) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)",
    "INSERT INTO Invoice (number, client, issueDate, dueDate, periodStart, periodEnd, taxRateBasisPoints, "
    "statusRaw, roundingMinutes, notes, paidAt, showsEntryDetails, businessSnapshot, currencyCode, id) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
};

const char* const updateStatements[] = {
    "UPDATE Client SET name = ?, email = ?, address = ?, currencyCode = ?, hourlyRateCents = ?, "
    "createdAt = ?, dueDays = ?, taxBasisPoints = ? WHERE id = ?",
    "UPDATE Project SET name = ?, client = ?, rateOverrideCents = ?, colorHex = ?, isArchived = ?, "
    "budgetHours = ? WHERE id = ?",
    "UPDATE TimeEntry SET start = ?, \"end\" = ?, notes = ?, project = ?, invoice = ?, billedRateCents = ? "
    "WHERE id = ?",
    "UPDATE Invoice SET number = ?, client = ?, issueDate = ?, dueDate = ?, periodStart = ?, periodEnd = ?, "
    "taxRateBasisPoints = ?, statusRaw = ?, roundingMinutes = ?, notes = ?, paidAt = ?, "
    "showsEntryDetails = ?, businessSnapshot = ?, currencyCode = ? WHERE id = ?",
};

const char* const deleteStatements[] = {
    "DELETE FROM Client WHERE id = ?",
    "DELETE FROM Project WHERE id = ?",
    "DELETE FROM TimeEntry WHERE id = ?",
    "DELETE FROM Invoice WHERE id = ?",
};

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

} // namespace

SQLiteStore::SQLiteStore(const QString& path) : m_path(path)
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
            throw StoreError(QStringLiteral("Another program is using the library %1.").arg(QDir::toNativeSeparators(m_path)));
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
    QStringList statements{QStringLiteral("CREATE TABLE pellwick_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
                           QStringLiteral("INSERT INTO pellwick_meta VALUES ('application', 'Pellwick')"),
                           QStringLiteral("INSERT INTO pellwick_meta VALUES ('schemaVersion', '%1')")
                               .arg(modelSchema().version)};
    for (const char* definition : tableDefinitions)
        statements << QString::fromLatin1(definition);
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

void SQLiteStore::load(ModelContext& context, Contents contents) const
{
    sqlite3* db = handle();
    auto adopt = [&context](Record* record, qint64 rowId) {
        record->m_context = &context;
        record->m_rowId = rowId;
        record->m_persisted = true;
        auto& next = context.m_nextRowId[static_cast<size_t>(record->entity())];
        next = std::max(next, rowId + 1);
    };
    auto wrap = [](const StoreError& error) {
        return StoreError(QStringLiteral("Could not read the library: ") + error.message());
    };

    try {
        std::unordered_map<qint64, ClientPtr> clients;
        SQLiteStatement c(db, "SELECT id, name, email, address, currencyCode, hourlyRateCents, createdAt, dueDays, "
                        "taxBasisPoints FROM Client ORDER BY id");
        while (c.next()) {
            ClientPtr client(new Client);
            adopt(client.get(), c.integer(0));
            auto& m = client->m;
            m.name = c.text(1);
            m.email = c.text(2);
            m.address = c.text(3);
            m.currencyCode = c.text(4);
            m.hourlyRateCents = c.integer(5);
            m.createdAt = c.real(6);
            m.dueDays = c.optionalInteger(7);
            m.taxBasisPoints = c.optionalInteger(8);
            clients.emplace(client->m_rowId, client);
            context.m_clients.push_back(client);
        }
        auto clientFor = [&clients](const std::optional<qint64>& id) -> ClientPtr {
            if (!id)
                return nullptr;
            auto it = clients.find(*id);
            return it == clients.end() ? nullptr : it->second;
        };

        // With the number of entries each holds, so its list is filled once at its size.
        struct LoadedProject
        {
            ProjectPtr project;
            size_t entries = 0;
        };
        std::unordered_map<qint64, LoadedProject> projects;
        SQLiteStatement p(db, "SELECT id, name, client, rateOverrideCents, colorHex, isArchived, budgetHours FROM Project "
                        "ORDER BY id");
        while (p.next()) {
            ProjectPtr project(new Project);
            adopt(project.get(), p.integer(0));
            auto& m = project->m;
            m.name = p.text(1);
            m.client = clientFor(p.optionalInteger(2));
            m.rateOverrideCents = p.optionalInteger(3);
            m.colorHex = p.text(4);
            m.isArchived = p.integer(5) != 0;
            m.budgetHours = p.optionalInteger(6);
            if (m.client)
                m.client->m_projects.push_back(project);
            projects.emplace(project->m_rowId, LoadedProject{project});
            context.m_projects.push_back(project);
        }

        std::unordered_map<qint64, InvoicePtr> invoices;
        SQLiteStatement i(db, "SELECT id, number, client, issueDate, dueDate, periodStart, periodEnd, taxRateBasisPoints, "
                        "statusRaw, roundingMinutes, notes, paidAt, showsEntryDetails, businessSnapshot, currencyCode "
                        "FROM Invoice ORDER BY id");
        while (i.next()) {
            InvoicePtr invoice(new Invoice);
            adopt(invoice.get(), i.integer(0));
            auto& m = invoice->m;
            m.number = i.text(1);
            m.client = clientFor(i.optionalInteger(2));
            m.issueDate = i.real(3);
            m.dueDate = i.real(4);
            m.periodStart = i.real(5);
            m.periodEnd = i.real(6);
            m.taxRateBasisPoints = i.integer(7);
            m.statusRaw = i.text(8);
            m.roundingMinutes = i.integer(9);
            m.notes = i.text(10);
            m.paidAt = i.optionalReal(11);
            m.showsEntryDetails = i.integer(12) != 0;
            if (!i.isNull(13))
                m.businessSnapshot = i.blob(13);
            m.currencyCode = i.text(14);
            if (m.client)
                m.client->m_invoices.push_back(invoice);
            invoices.emplace(invoice->m_rowId, invoice);
            context.m_invoices.push_back(invoice);
        }

        if (contents == Contents::withoutEntries)
            return;
        const size_t firstLoaded = context.m_entries.size();
        // The highest row bounds the count without the scan a count costs; room reserved past
        // the rows loaded is never touched and so costs no memory. Rows set far apart (by hand)
        // are not trusted beyond a limit: past it the list grows as it goes. A sixteenth more
        // is room for the entries added after: growing would copy the whole list on the first.
        constexpr qint64 reserveLimit = qint64(1) << 25;
        SQLiteStatement highestRow(db, "SELECT max(id) FROM TimeEntry");
        if (highestRow.next() && !highestRow.isNull(0) && highestRow.integer(0) > 0) {
            auto& entries = context.m_entries;
            const size_t rows = size_t(std::min(highestRow.integer(0), reserveLimit));
            entries.reserve(firstLoaded + rows + rows / 16 + 16);
            adviseHugePages(entries.data() + entries.size(), (entries.capacity() - entries.size()) * sizeof(TimeEntryPtr));
        }
        SQLiteStatement e(db, "SELECT id, start, \"end\", notes, project, invoice, billedRateCents FROM TimeEntry "
                        "ORDER BY id");
        // Notes repeat ("Meeting", "Code review"): equal notes share one string. Only the first
        // distinct ones are remembered, so a library of unique notes costs no more than before.
        constexpr qsizetype sharedNotesLimit = 4096;
        QHash<QByteArray, QString> sharedNotes;
        const auto isNull = [](sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; };
        while (e.next()) {
            TimeEntryPtr entry = TimeEntry::create();
            adopt(entry.get(), sqlite3_value_int64(e.value(0)));
            auto& m = entry->m;
            m.start = sqlite3_value_double(e.value(1));
            sqlite3_value* const end = e.value(2);
            m.end = isNull(end) ? TimeEntry::noEnd : sqlite3_value_double(end);
            sqlite3_value* const notesValue = e.value(3);
            const auto* notesText = reinterpret_cast<const char*>(sqlite3_value_text(notesValue));
            const QByteArrayView notes(notesText, sqlite3_value_bytes(notesValue));
            if (const auto it = sharedNotes.constFind(QByteArray::fromRawData(notes.data(), notes.size()));
                it != sharedNotes.constEnd()) {
                m.notes = *it;
            } else {
                m.notes = QString::fromUtf8(notes);
                if (sharedNotes.size() < sharedNotesLimit)
                    sharedNotes.insert(notes.toByteArray(), m.notes);
            }
            if (sqlite3_value* const projectId = e.value(4); !isNull(projectId)) {
                if (auto it = projects.find(sqlite3_value_int64(projectId)); it != projects.end()) {
                    m.project = it->second.project;
                    ++it->second.entries;
                }
            }
            if (sqlite3_value* const invoiceId = e.value(5); !isNull(invoiceId)) {
                if (auto it = invoices.find(sqlite3_value_int64(invoiceId)); it != invoices.end()) {
                    m.invoice = it->second;
                    it->second->m_entries.push_back(entry);
                }
            }
            sqlite3_value* const rate = e.value(6);
            entry->m_hasBilledRate = !isNull(rate);
            m.billedRateCents = entry->m_hasBilledRate ? sqlite3_value_int64(rate) : 0;
            context.m_entries.push_back(std::move(entry));
        }
        for (const auto& [id, loaded] : projects)
            reserveToFill(loaded.project->m_entries, loaded.entries);
        // Counted once the entry is whole: the sums tell billed time from unbilled.
        for (size_t i = firstLoaded; i < context.m_entries.size(); ++i) {
            const TimeEntryPtr& entry = context.m_entries[i];
            if (entry->m.project) {
                entry->m.project->m_entries.push_back(entry);
                entry->m.project->countTimes(*entry, 1);
            }
        }
    } catch (const StoreError& error) {
        throw wrap(error);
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
                const char* const* sql = kind == SaveBatch::Kind::remove   ? deleteStatements
                                         : kind == SaveBatch::Kind::update ? updateStatements
                                                                           : insertStatements;
                slot = std::make_unique<SQLiteStatement>(db, sql[e]);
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
        QTemporaryFile reserved(QFileInfo(m_path).absolutePath() + QStringLiteral("/.Pellwick-copy-XXXXXX.sqlite"));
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
        auto store = std::make_unique<SQLiteStore>(path);
        store->m_removeWhenClosed = true;
        return store;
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

void SQLiteStore::forEachEntry(std::optional<qint64> project, const std::function<bool(const StoredEntryRow&)>& visit) const
{
    SQLiteStatement e(handle(), project ? "SELECT start, \"end\", notes, invoice, billedRateCents FROM TimeEntry "
                                          "WHERE project = ? ORDER BY start, id"
                                        : "SELECT start, \"end\", notes, invoice, billedRateCents FROM TimeEntry "
                                          "WHERE project IS NULL OR project NOT IN (SELECT id FROM Project) "
                                          "ORDER BY start, id");
    if (project)
        e.bind(*project);
    StoredEntryRow row;
    while (e.next()) {
        row.start = e.real(0);
        row.end = e.optionalReal(1);
        row.notes = e.text(2);
        row.invoice = e.optionalInteger(3);
        row.billedRateCents = e.optionalInteger(4);
        if (!visit(row))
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

void SQLiteStore::bindFields(SaveBatch& q, const Record& record)
{
    switch (record.entity()) {
    case EntityKind::client: {
        const auto& f = static_cast<const Client&>(record).m;
        q.bind(f.name);
        q.bind(f.email);
        q.bind(f.address);
        q.bind(f.currencyCode);
        q.bind(f.hourlyRateCents);
        q.bind(f.createdAt);
        q.bind(f.dueDays);
        q.bind(f.taxBasisPoints);
        break;
    }
    case EntityKind::project: {
        const auto& f = static_cast<const Project&>(record).m;
        q.bind(f.name);
        q.bind(f.client);
        q.bind(f.rateOverrideCents);
        q.bind(f.colorHex);
        q.bind(f.isArchived);
        q.bind(f.budgetHours);
        break;
    }
    case EntityKind::timeEntry: {
        const auto& entry = static_cast<const TimeEntry&>(record);
        const auto& f = entry.m;
        q.bind(f.start);
        q.bind(entry.end());
        q.bind(f.notes);
        q.bind(f.project);
        q.bind(f.invoice);
        q.bind(entry.billedRateCents());
        break;
    }
    case EntityKind::invoice: {
        const auto& f = static_cast<const Invoice&>(record).m;
        q.bind(f.number);
        q.bind(f.client);
        q.bind(f.issueDate);
        q.bind(f.dueDate);
        q.bind(f.periodStart);
        q.bind(f.periodEnd);
        q.bind(f.taxRateBasisPoints);
        q.bind(f.statusRaw);
        q.bind(f.roundingMinutes);
        q.bind(f.notes);
        q.bind(f.paidAt);
        q.bind(f.showsEntryDetails);
        q.bind(f.businessSnapshot);
        q.bind(f.currencyCode);
        break;
    }
    }
}
