/*
 * Keeps the library in one SQLite file through a named Qt SQL connection. The constructor opens
 * the file, creating it if needed, and then checks its tables. An empty file gets the schema;
 * anything else must carry the meta table, the expected version and a table per entity. load reads
 * clients, then projects, invoices and entries into a ModelContext, in that order, so each link is
 * resolved through maps of records already read. write applies a batch in one transaction with
 * prepared statements.
 */
#include "model/SqliteStore.h"

#include "model/ModelContext.h"
#include "model/ModelSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <unordered_map>

namespace {

// When a file has any tables at all, this one must be among them for it to count as a library.
const QString metaTable = QStringLiteral("pellwick_meta");

// There is one table per entity. Link columns hold row ids with no foreign key, so load has to
// cope with ids that point nowhere. "end" is quoted because it is an SQL keyword.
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

// write indexes these three arrays by the entity's integer value, so their order must follow
// EntityKind. The id is always the last placeholder, because write binds it after the fields.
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

// The columns come in the same order as in the inserts, so one bindFields serves both, and the id
// again comes last.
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

// Only the row id is bound for a delete.
const char* const deleteStatements[] = {
    "DELETE FROM Client WHERE id = ?",
    "DELETE FROM Project WHERE id = ?",
    "DELETE FROM TimeEntry WHERE id = ?",
    "DELETE FROM Invoice WHERE id = ?",
};

// Texts are never NULL in the file: an empty text stays an empty text.
QVariant text(const QString& value)
{
    // Only a null QString is replaced, so an empty but non-null one passes through unchanged; NOT
    // NULL columns would otherwise refuse a null value.
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

template <class V>
QVariant optional(const std::optional<V>& value)
{
    // An empty optional becomes an invalid QVariant, which is bound as SQL NULL.
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariant link(const RecordPtr& record)
{
    // A link is stored as the linked record's row id, and a missing link as NULL.
    return record ? QVariant(record->persistentModelID().rowId) : QVariant();
}

std::optional<qint64> optionalInt(const QVariant& v)
{
    // A NULL column becomes nullopt rather than 0.
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

std::optional<double> optionalReal(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

[[noreturn]] void fail(const QString& what, const QSqlError& error)
{
    // The thrown message joins the context with the driver's text, for example "Could not save: "
    // followed by the error.
    throw StoreError(what + QStringLiteral(": ") + error.text());
}

} // namespace

SqliteStore::SqliteStore(const QString& path) : m_path(path)
{
    // Qt looks connections up by name, so each store needs its own: "pellwick-store-1",
    // "pellwick-store-2", and so on.
    static int connections = 0;
    m_connectionName = QStringLiteral("pellwick-store-%1").arg(++connections);
    const QFileInfo info(path);
    if (info.isDir())
        throw StoreError(QStringLiteral("The library path is a folder: ") + path);
    // Missing parent folders are created so SQLite can create the file; a failure here shows up
    // when the file is opened.
    QDir().mkpath(info.absolutePath());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    if (!m_db.open())
        fail(QStringLiteral("Could not open the library"), m_db.lastError());
    // A constructor that throws never gets its destructor run, so the connection is torn down here
    // before rethrowing.
    try {
        checkSchema();
    } catch (...) {
        m_db.close();
        // The handle is dropped before removeDatabase, so no QSqlDatabase still refers to the
        // connection being removed.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

SqliteStore::~SqliteStore()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void SqliteStore::checkSchema()
{
    QSqlQuery query(m_db);
    // A file that is not an SQLite database fails at this first query.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        fail(QStringLiteral("The file is not a Pellwick library"), query.lastError());
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    // A file with no tables, such as a newly created one, is turned into a library.
    if (tables.isEmpty()) {
        createSchema();
        return;
    }
    // A file with other tables and no meta table is refused without being changed.
    if (!tables.contains(metaTable))
        throw StoreError(QStringLiteral("The file is not a Pellwick library."));
    QString version;
    // A missing row or a failed query leaves the version empty, and it is then reported as version
    // "".
    if (query.exec(QStringLiteral("SELECT value FROM pellwick_meta WHERE key = 'schemaVersion'")) && query.next())
        version = query.value(0).toString();
    if (version != modelSchema().version)
        throw StoreError(QStringLiteral("The library has schema version \"%1\"; this program reads version %2.")
                             .arg(version, modelSchema().version));
    // Every entity needs its table; extra tables are ignored.
    for (const QString& entity : modelSchema().entities) {
        if (!tables.contains(entity))
            throw StoreError(QStringLiteral("The library has no table for %1.").arg(entity));
    }
}

void SqliteStore::createSchema()
{
    // The whole schema goes in one transaction, so a failure leaves the file without tables, and
    // the next open simply tries again.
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
            // The error is taken before the rollback, which could replace it.
            const QSqlError error = query.lastError();
            m_db.rollback();
            fail(QStringLiteral("Could not create the library"), error);
        }
    }
    if (!m_db.commit())
        fail(QStringLiteral("Could not create the library"), m_db.lastError());
}

void SqliteStore::load(ModelContext& context)
{
    // Forward-only keeps the driver from caching every row it has passed.
    auto select = [this](const char* sql) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(QString::fromLatin1(sql)))
            fail(QStringLiteral("Could not read the library"), query.lastError());
        return query;
    };
    // The next row id is kept past the largest id read: ids 3 and 7 leave it at least 8, so new
    // records never reuse an id on disk.
    auto adopt = [&context](Record* record, qint64 rowId) {
        record->m_context = &context;
        record->m_rowId = rowId;
        record->m_persisted = true;
        auto& next = context.m_nextRowId[static_cast<size_t>(record->entity())];
        next = std::max(next, rowId + 1);
    };

    // Links are resolved by id through these maps, which is why the linked tables are read first.
    std::unordered_map<qint64, ClientPtr> clients;
    QSqlQuery q = select("SELECT id, name, email, address, currencyCode, hourlyRateCents, createdAt, dueDays, "
                         "taxBasisPoints FROM Client ORDER BY id");
    while (q.next()) {
        ClientPtr c(new Client);
        adopt(c.get(), q.value(0).toLongLong());
        c->m.name = q.value(1).toString();
        c->m.email = q.value(2).toString();
        c->m.address = q.value(3).toString();
        c->m.currencyCode = q.value(4).toString();
        c->m.hourlyRateCents = q.value(5).toLongLong();
        c->m.createdAt = q.value(6).toDouble();
        c->m.dueDays = optionalInt(q.value(7));
        c->m.taxBasisPoints = optionalInt(q.value(8));
        clients.emplace(c->m_rowId, c);
        context.m_clients.push_back(c);
    }
    // NULL, or an id with no client, gives no link instead of an error.
    auto clientFor = [&clients](const QVariant& id) -> ClientPtr {
        if (id.isNull())
            return nullptr;
        auto it = clients.find(id.toLongLong());
        return it == clients.end() ? nullptr : it->second;
    };

    std::unordered_map<qint64, ProjectPtr> projects;
    q = select("SELECT id, name, client, rateOverrideCents, colorHex, isArchived, budgetHours FROM Project "
               "ORDER BY id");
    while (q.next()) {
        ProjectPtr p(new Project);
        adopt(p.get(), q.value(0).toLongLong());
        p->m.name = q.value(1).toString();
        p->m.client = clientFor(q.value(2));
        p->m.rateOverrideCents = optionalInt(q.value(3));
        p->m.colorHex = q.value(4).toString();
        p->m.isArchived = q.value(5).toLongLong() != 0;
        p->m.budgetHours = optionalInt(q.value(6));
        // Inverse lists fill in id order, since rows come ORDER BY id.
        if (p->m.client)
            p->m.client->m_projects.push_back(p);
        projects.emplace(p->m_rowId, p);
        context.m_projects.push_back(p);
    }

    std::unordered_map<qint64, InvoicePtr> invoices;
    q = select("SELECT id, number, client, issueDate, dueDate, periodStart, periodEnd, taxRateBasisPoints, "
               "statusRaw, roundingMinutes, notes, paidAt, showsEntryDetails, businessSnapshot, currencyCode "
               "FROM Invoice ORDER BY id");
    while (q.next()) {
        InvoicePtr i(new Invoice);
        adopt(i.get(), q.value(0).toLongLong());
        i->m.number = q.value(1).toString();
        i->m.client = clientFor(q.value(2));
        i->m.issueDate = q.value(3).toDouble();
        i->m.dueDate = q.value(4).toDouble();
        i->m.periodStart = q.value(5).toDouble();
        i->m.periodEnd = q.value(6).toDouble();
        i->m.taxRateBasisPoints = q.value(7).toLongLong();
        i->m.statusRaw = q.value(8).toString();
        i->m.roundingMinutes = q.value(9).toLongLong();
        i->m.notes = q.value(10).toString();
        i->m.paidAt = optionalReal(q.value(11));
        i->m.showsEntryDetails = q.value(12).toLongLong() != 0;
        // A NULL snapshot leaves the field unset rather than holding an empty array.
        const QVariant snapshot = q.value(13);
        if (!snapshot.isNull())
            i->m.businessSnapshot = snapshot.toByteArray();
        i->m.currencyCode = q.value(14).toString();
        if (i->m.client)
            i->m.client->m_invoices.push_back(i);
        invoices.emplace(i->m_rowId, i);
        context.m_invoices.push_back(i);
    }

    q = select("SELECT id, start, \"end\", notes, project, invoice, billedRateCents FROM TimeEntry ORDER BY id");
    // size() gives -1 when the driver cannot count rows; max turns that into reserving nothing
    // rather than converting -1 to a huge size_t.
    context.m_entries.reserve(static_cast<size_t>(std::max(0, q.size())));
    while (q.next()) {
        TimeEntryPtr e(new TimeEntry);
        adopt(e.get(), q.value(0).toLongLong());
        e->m.start = q.value(1).toDouble();
        e->m.end = optionalReal(q.value(2));
        e->m.notes = q.value(3).toString();
        const QVariant projectId = q.value(4);
        if (!projectId.isNull()) {
            // An entry whose project id is dangling keeps no project, and it joins that project's
            // list only when the project was found.
            if (auto it = projects.find(projectId.toLongLong()); it != projects.end()) {
                e->m.project = it->second;
                it->second->m_entries.push_back(e);
            }
        }
        const QVariant invoiceId = q.value(5);
        if (!invoiceId.isNull()) {
            if (auto it = invoices.find(invoiceId.toLongLong()); it != invoices.end()) {
                e->m.invoice = it->second;
                it->second->m_entries.push_back(e);
            }
        }
        e->m.billedRateCents = optionalInt(q.value(6));
        context.m_entries.push_back(e);
    }
}

// Deletes run first, then updates, then inserts. An invoice deleted and another inserted with the
// same number would otherwise collide on the UNIQUE constraint.
void SqliteStore::write(const SaveBatch& batch)
{
    if (!m_db.transaction())
        fail(QStringLiteral("Could not save"), m_db.lastError());

    // There are 12 slots, 3 kinds times 4 entities, at index kind*4+entity: for example kind 2
    // with entity 3 uses slot 11. Each statement is prepared on first use and reused for every
    // later row in this write.
    std::array<std::unique_ptr<QSqlQuery>, 12> statements;
    auto statement = [&](int kind, const RecordPtr& record) -> QSqlQuery& {
        const int entity = static_cast<int>(record->entity());
        auto& slot = statements[static_cast<size_t>(kind * 4 + entity)];
        if (!slot) {
            // Kind 0 is a delete, 1 an update and 2 an insert.
            const char* const* sql = kind == 0 ? deleteStatements : kind == 1 ? updateStatements : insertStatements;
            slot = std::make_unique<QSqlQuery>(m_db);
            if (!slot->prepare(QString::fromLatin1(sql[entity])))
                throw StoreError(QStringLiteral("Could not save: ") + slot->lastError().text());
        }
        return *slot;
    };
    // Binding is positional, so these calls must follow the statements' column order exactly.
    // Booleans are stored as 1 and 0.
    auto bindFields = [](QSqlQuery& q, const RecordPtr& record) {
        switch (record->entity()) {
        case EntityKind::Client: {
            const auto& f = static_cast<const Client&>(*record).m;
            q.addBindValue(text(f.name));
            q.addBindValue(text(f.email));
            q.addBindValue(text(f.address));
            q.addBindValue(text(f.currencyCode));
            q.addBindValue(f.hourlyRateCents);
            q.addBindValue(f.createdAt);
            q.addBindValue(optional(f.dueDays));
            q.addBindValue(optional(f.taxBasisPoints));
            break;
        }
        case EntityKind::Project: {
            const auto& f = static_cast<const Project&>(*record).m;
            q.addBindValue(text(f.name));
            q.addBindValue(link(f.client));
            q.addBindValue(optional(f.rateOverrideCents));
            q.addBindValue(text(f.colorHex));
            q.addBindValue(f.isArchived ? 1 : 0);
            q.addBindValue(optional(f.budgetHours));
            break;
        }
        case EntityKind::TimeEntry: {
            const auto& f = static_cast<const TimeEntry&>(*record).m;
            q.addBindValue(f.start);
            q.addBindValue(optional(f.end));
            q.addBindValue(text(f.notes));
            q.addBindValue(link(f.project));
            q.addBindValue(link(f.invoice));
            q.addBindValue(optional(f.billedRateCents));
            break;
        }
        case EntityKind::Invoice: {
            const auto& f = static_cast<const Invoice&>(*record).m;
            q.addBindValue(text(f.number));
            q.addBindValue(link(f.client));
            q.addBindValue(f.issueDate);
            q.addBindValue(f.dueDate);
            q.addBindValue(f.periodStart);
            q.addBindValue(f.periodEnd);
            q.addBindValue(f.taxRateBasisPoints);
            q.addBindValue(text(f.statusRaw));
            q.addBindValue(f.roundingMinutes);
            q.addBindValue(text(f.notes));
            q.addBindValue(optional(f.paidAt));
            q.addBindValue(f.showsEntryDetails ? 1 : 0);
            q.addBindValue(f.businessSnapshot ? QVariant(*f.businessSnapshot) : QVariant());
            q.addBindValue(text(f.currencyCode));
            break;
        }
        }
    };

    try {
        auto run = [&](int kind, const RecordPtr& record) {
            QSqlQuery& q = statement(kind, record);
            // Deletes bind only the id.
            if (kind != 0)
                bindFields(q, record);
            // The row id is bound last, to match the trailing placeholder of each statement.
            q.addBindValue(record->persistentModelID().rowId);
            if (!q.exec())
                throw StoreError(QStringLiteral("Could not save: ") + q.lastError().text());
        };
        for (const auto& r : batch.deletes)
            run(0, r);
        for (const auto& r : batch.updates)
            run(1, r);
        for (const auto& r : batch.inserts)
            run(2, r);
    } catch (...) {
        // The prepared queries are dropped before the rollback, so none is still active when the
        // transaction ends.
        statements = {};
        m_db.rollback();
        throw;
    }
    // The queries are released here too, before the commit.
    statements = {};
    if (!m_db.commit()) {
        // The error is kept before the rollback that follows a failed commit, so it is not lost.
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        fail(QStringLiteral("Could not save"), error);
    }
}
