// Files written by earlier builds: a library file opens and round-trips, its schema is the one a
// new library gets, and the backup of the same library comes out byte for byte as before. The two
// files in tests/data were written by the build before the store and the backup were driven by
// field tables; they must never be regenerated to make this pass.
#include "exchange/BackupExporter.h"
#include "exchange/ISO8601.h"
#include "model/ModelContainer.h"
#include "model/SQLiteStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace BackupExporter;

namespace {

// Each path joins PELLWICK_TEST_DATA with a file name by adjacent-literal concatenation, so the
// macro must expand to a string literal.
const QString libraryFixture = QStringLiteral(PELLWICK_TEST_DATA "/library-before-field-tables.sqlite");
const QString backupFixture = QStringLiteral(PELLWICK_TEST_DATA "/backup-before-field-tables.json");

// The parse result is dereferenced without a check, so every literal passed here must be a valid
// ISO 8601 instant. Fixed literals keep every timestamp, and so the encoded backup, the same on
// each run.
Instant at(const char* iso)
{
    return *ISO8601::parse(QString::fromLatin1(iso));
}

// A fixed export time lets the encoded backup match the fixture byte for byte.
const Instant exportedAt = at("2025-03-14T09:05:07Z");

// The same profile goes to every makeBackup and writeSavedBackup call, so it must stay in step
// with the fixture. The invoice snapshot in fill also starts from it.
BusinessProfile profile()
{
    BusinessProfile p;
    p.name = QStringLiteral("Sender");
    p.nextInvoiceNumber = 4;
    return p;
}

// An unreadable file gives an empty array. Callers catch that with isEmpty checks or a failing
// comparison.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every field of every record, optional ones set and unset; billed, unbilled and running entries;
// records without a parent; invoices with and without client, tax, payment and snapshot.
void fill(ModelContext& context)
{
    auto acme = Client::make(QStringLiteral("Acme \"Ltd\""));
    acme->setEmail(QStringLiteral("billing@acme.test"));
    acme->setAddress(QStringLiteral("1 Road\nTown"));
    acme->setCurrencyCode(QStringLiteral("EUR"));
    acme->setHourlyRateCents(12'500);
    acme->setCreatedAt(at("2024-01-02T03:04:05Z"));
    acme->setDueDays(30);
    acme->setTaxBasisPoints(1900);
    context.insert(acme);
    auto beta = Client::make(QStringLiteral("Beta"));
    // An explicitly empty currency code, as opposed to Acme's set one, so the encoder is exercised
    // on both forms.
    beta->setCurrencyCode(QString());
    beta->setCreatedAt(at("2024-05-06T07:08:09Z"));
    context.insert(beta);

    auto site = Project::make(QStringLiteral("Site"), acme);
    site->setRateOverrideCents(9000);
    site->setBudgetHours(40);
    site->setColorHex(QStringLiteral("#FF0000"));
    auto old = Project::make(QStringLiteral("\u00c9t\u00e9"), acme);
    old->setArchived(true);
    // A project with no client, one of the parentless records.
    auto loose = Project::make(QStringLiteral("Loose"), nullptr);
    context.insert(site);
    context.insert(old);
    context.insert(loose);
    auto plain = Project::make(QStringLiteral("Plain"), beta);
    context.insert(plain);

    auto paid = Invoice::make(QStringLiteral("INV-2025-001"), at("2025-02-01T00:00:00Z"), at("2025-03-03T00:00:00Z"),
                              at("2025-01-01T00:00:00Z"), at("2025-01-31T23:59:59Z"));
    paid->setClient(acme);
    paid->setTaxRateBasisPoints(1900);
    paid->setRoundingMinutes(15);
    paid->setNotes(QStringLiteral("Thanks"));
    paid->setShowsEntryDetails(false);
    paid->setCurrencyCode(QStringLiteral("EUR"));
    BusinessProfile snapshot = profile();
    snapshot.taxID = QStringLiteral("DE123");
    paid->setBusinessSnapshot(snapshot.toJSON());
    paid->setStatus(InvoiceStatus::paid, at("2025-02-10T12:00:00Z"));
    context.insert(paid);
    auto draft = Invoice::make(QStringLiteral("INV-2025-002"), at("2025-02-15T00:00:00Z"), at("2025-03-01T00:00:00Z"),
                               at("2025-02-01T00:00:00Z"), at("2025-02-14T00:00:00Z"));
    draft->setClient(beta);
    context.insert(draft);
    // Every date is zero and there is no client, tax, notes or snapshot. Setting the status to
    // sent with a zero instant covers a status change stamped at the epoch.
    auto orphan = Invoice::make(QStringLiteral("INV-2025-003"), 0, 0, 0, 0);
    orphan->setStatus(InvoiceStatus::sent, 0);
    context.insert(orphan);

    const auto entry = [&context](Instant start, std::optional<Instant> end, const QString& notes,
                                  const ProjectPtr& project) {
        auto e = TimeEntry::make(start, project);
        e->setEnd(end);
        e->setNotes(notes);
        context.insert(e);
        return e;
    };
    const Instant day = at("2025-01-06T09:00:00Z");
    // Quotes, a tab and a non-ASCII character in the notes exercise escaping in the encoded
    // backup.
    auto billed = entry(day, day + 3600, QStringLiteral("Design \"v2\"\t\u2713"), site);
    billed->setInvoice(paid);
    billed->setBilledRateCents(9000);
    auto billedAtNothing = entry(day + 7200, day + 9000, QString(), site);
    billedAtNothing->setInvoice(paid);
    // A billed rate of zero must be kept apart from an unset rate.
    billedAtNothing->setBilledRateCents(0);
    // A fractional end, 1800.5 seconds after the start, checks that sub-second instants survive
    // the store and the encoding.
    entry(day + 86400, day + 86400 + 1800.5, QStringLiteral("Review"), site);
    // No end: a running entry.
    entry(day + 172800, std::nullopt, QStringLiteral("Running"), old);
    entry(day + 3600, day + 5400, QStringLiteral("Loose work"), loose);
    auto unassigned = entry(day - 3600, day, QStringLiteral("No project"), nullptr);
    unassigned->setInvoice(draft);
    entry(day + 600, day + 1200, QString(), plain)->setInvoice(draft);
    // Saves everything, so in-memory and on-disk libraries go through the same saved state.
    context.save();
}

// The SQL of every table and index, by name.
QStringList schemaOf(const QString& path)
{
    QStringList schema;
    {
        // A named connection leaves the default one untouched. The inner block destroys db and the
        // query before removeDatabase, which would otherwise find the connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema"));
        db.setDatabaseName(path);
        // Read-only, so inspecting the schema cannot change the library.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            // Sorting by name gives both files the same row order. Each row becomes type, name,
            // table and SQL joined by '|'.
            QSqlQuery query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"), db);
            while (query.next()) {
                schema << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                      query.value(3).toString()}
                              .join(u'|');
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema"));
    return schema;
}

} // namespace

class LibraryCompatibilityTest : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole test object, removed with it. The old-library copy and
    // the fresh library live in it.
    QTemporaryDir m_dir;

    // A writable copy of the old library.
    QString oldLibrary()
    {
        const QString path = m_dir.filePath(QStringLiteral("old.sqlite"));
        // QFile::copy does not overwrite an existing file, so the previous test's copy is removed
        // first. Each test then starts from the untouched fixture.
        QFile::remove(path);
        if (!QFile::copy(libraryFixture, path))
            return QString();
        // The copy keeps the fixture's permissions, which may be read-only, and the round-trip
        // test must write to it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

private Q_SLOTS:
    void backupBytesAreAsBefore()
    {
        auto container = ModelContainer::inMemory();
        fill(container->mainContext());
        const QByteArray expected = fileBytes(backupFixture);
        // Without this check, a missing fixture would only show up as a confusing byte mismatch.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(encodeBackup(makeBackup(container->mainContext(), profile(), exportedAt)), expected);
    }

    // Read from the file, through the store's copy list by list, and read back.
    void backupOfTheOldLibraryIsAsBefore()
    {
        const QString path = oldLibrary();
        QVERIFY(!path.isEmpty());
        auto container = ModelContainer::open(path);
        const QByteArray expected = fileBytes(backupFixture);
        QCOMPARE(encodeBackup(makeBackup(container->mainContext(), profile(), exportedAt)), expected);
        QTemporaryDir folder;
        const QString written = folder.filePath(QStringLiteral("backup.json"));
        // The saved-backup path reads through the store instead of the context, and must produce
        // the same bytes.
        writeSavedBackup(*container->mainContext().store(), profile(), exportedAt, written);
        QCOMPARE(fileBytes(written), expected);
        // Decoding and re-encoding reproduces the bytes, so the backup format loses nothing.
        QCOMPARE(encodeBackup(decodeBackup(expected)), expected);
    }

    void oldLibraryRoundTrips()
    {
        const QString path = oldLibrary();
        QVERIFY(!path.isEmpty());
        {
            auto container = ModelContainer::open(path);
            ModelContext& context = container->mainContext();
            // Not in the backup: checked here.
            const auto clients = context.fetch<Client>();
            QCOMPARE(clients.size(), size_t(2));
            QCOMPARE(clients[0]->createdAt(), at("2024-01-02T03:04:05Z"));
            QCOMPARE(clients[1]->createdAt(), at("2024-05-06T07:08:09Z"));
            QCOMPARE(context.fetch<Invoice>()[0]->currencyCode(), QStringLiteral("EUR"));
            QCOMPARE(context.fetch<Invoice>()[1]->currencyCode(), QString());

            clients[1]->setDueDays(7);
            clients[0]->setTaxBasisPoints(std::nullopt);
            // Beta's only project, Plain, which the reopened library checks by name.
            auto entry = TimeEntry::make(at("2025-04-01T10:00:00Z"), clients[1]->projects().at(0));
            entry->setEnd(at("2025-04-01T11:00:00Z"));
            entry->setBilledRateCents(4200);
            context.insert(entry);
            // Deletes the third invoice in fetch order. The entry count checked after reopening
            // shows no entry went with it.
            context.deleteRecord(context.fetch<Invoice>()[2]);
            context.save();
        }
        auto reopened = ModelContainer::open(path);
        ModelContext& context = reopened->mainContext();
        const auto clients = context.fetch<Client>();
        QCOMPARE(clients[1]->dueDays(), std::optional<qint64>(7));
        QCOMPARE(clients[0]->taxBasisPoints(), std::nullopt);
        // Acme's due days were not edited. Changing another field of the same client must leave
        // them at 30.
        QCOMPARE(clients[0]->dueDays(), std::optional<qint64>(30));
        QCOMPARE(context.fetchCount<Invoice>(), 2);
        // The old library's seven entries plus the one added here.
        QCOMPARE(context.fetchCount<TimeEntry>(), 8);
        const auto added = context.fetch<TimeEntry>().back();
        QCOMPARE(added->project()->name(), QStringLiteral("Plain"));
        QCOMPARE(added->end(), std::optional<Instant>(at("2025-04-01T11:00:00Z")));
        QCOMPARE(added->billedRateCents(), std::optional<qint64>(4200));
        // The new entry has a billed rate but no invoice, and must stay unlinked after saving.
        QCOMPARE(added->invoice(), nullptr);
    }

    void newLibraryHasTheOldSchema()
    {
        const QString fresh = m_dir.filePath(QStringLiteral("fresh.sqlite"));
        // reset() destroys the container at once, so the new file is created and closed before
        // schemaOf opens it.
        ModelContainer::open(fresh).reset();
        const QStringList expected = schemaOf(oldLibrary());
        // If schemaOf failed to open either file it would return an empty list, and two empty
        // lists compare equal. This floor stops that from passing.
        QVERIFY(expected.size() >= 5);
        QCOMPARE(schemaOf(fresh), expected);
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(LibraryCompatibilityTest)
#include "tst_librarycompatibility.moc"
