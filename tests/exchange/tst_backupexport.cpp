/*
 * Tests for the backup exporter. makeBackup gathers a ModelContext's clients, projects, time
 * entries and invoices into a backup. encodeBackup turns that backup into JSON text, and
 * writeBackup streams the same text from a store copy in pieces while reporting progress. Most
 * tests build a small library, export it, and check either the exact bytes or the parsed
 * structure: key order, optional fields left out, list order, fallbacks, and records without a
 * parent. The streaming test also checks that a file written through JSONFileDocument matches the
 * in-memory encoding, and that a failed or stopped write leaves the folder as it was.
 */
#include "exchange/BackupExporter.h"
#include "exchange/BackupFileError.h"
#include "exchange/ISO8601.h"
#include "exchange/JSONFileDocument.h"
#include "exchange/JSONTextReader.h"
#include "model/ModelContainer.h"
#include "model/SQLiteStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "FileSizeLimit.h"

using namespace BackupExporter;

namespace {

// Parses a literal ISO 8601 time and dereferences the result without a check, so it is only given
// literals that parse.
Instant at(const char* iso)
{
    return *ISO8601::parse(QString::fromLatin1(iso));
}

// Gives an empty array when the file can't be opened, so a missing backup compares unequal to any
// non-empty expected bytes.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Exports with a default profile and a fixed time, then parses the text with Qt. QJsonObject sorts
// its keys itself, so callers of this helper check content and leave the written key order to the
// raw-text checks.
QJsonObject exported(ModelContext& context, Instant now = at("2025-03-14T09:05:07Z"))
{
    const QByteArray bytes = encodeBackup(makeBackup(context, BusinessProfile{}, now));
    return QJsonDocument::fromJson(bytes).object();
}

// Walks one value, true when every object in it has its keys in ascending order.
bool keysAscending(JSONTextReader& reader)
{
    // The reader must stand at the start of a value, and each branch consumes exactly that value,
    // so the caller's reader sits just after it on return.
    switch (reader.peek()) {
    case JSONTextReader::Kind::object: {
        reader.beginObject();
        // The null string marks that no key has been read yet, so the first key has nothing to
        // compare against.
        QString previous;
        while (const auto key = reader.nextKey()) {
            // Keys are compared by QString's operator<, that is by UTF-16 code units, and an equal
            // key also fails, so a duplicate counts as out of order.
            if (!previous.isNull() && !(previous < *key))
                return false;
            previous = *key;
            // The value after each key is walked before the next key is read; this checks nested
            // objects and also moves the reader past the value.
            if (!keysAscending(reader))
                return false;
        }
        // nextKey also stops on a read error, so the end of the loop alone does not show that the
        // object closed properly.
        return !reader.failed();
    }
    case JSONTextReader::Kind::array:
        reader.beginArray();
        while (reader.nextElement()) {
            if (!keysAscending(reader))
                return false;
        }
        return !reader.failed();
    default:
        // Strings, numbers and literals hold no keys, so skipping them only has to succeed.
        return reader.skipValue();
    }
}

// A missing key, or a value that isn't a string, puts an empty string in the list, because
// QJsonValue::toString returns one in those cases.
QStringList names(const QJsonArray& array, const char* key = "name")
{
    QStringList list;
    for (const QJsonValue& v : array)
        list << v.toObject().value(QLatin1String(key)).toString();
    return list;
}

} // namespace

class BackupExportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyLibraryGivesExactBytes()
    {
        auto container = ModelContainer::inMemory();
        const QByteArray bytes =
            encodeBackup(makeBackup(container->mainContext(), BusinessProfile{}, at("2025-03-14T09:05:07Z") + 0.9));
        // The expected text fixes the format: a two-space indent, ascending keys at every level, a
        // final newline and the default profile in full. The export time is 0.9 s past the whole
        // second yet is written as :07, so fractions are cut off rather than rounded. The root
        // keys for records without a parent are absent when there are none.
        QCOMPARE(bytes, QByteArray("{\n"
                                   "  \"clients\": [],\n"
                                   "  \"exportedAt\": \"2025-03-14T09:05:07Z\",\n"
                                   "  \"invoices\": [],\n"
                                   "  \"profile\": {\n"
                                   "    \"address\": \"\",\n"
                                   "    \"defaultDueDays\": 14,\n"
                                   "    \"defaultTaxBasisPoints\": 0,\n"
                                   "    \"email\": \"\",\n"
                                   "    \"invoicePrefix\": \"INV\",\n"
                                   "    \"name\": \"\",\n"
                                   "    \"nextInvoiceNumber\": 1,\n"
                                   "    \"numberingYear\": 0,\n"
                                   "    \"paperSize\": \"letter\",\n"
                                   "    \"paymentInstructions\": \"\",\n"
                                   "    \"resetNumberingYearly\": false,\n"
                                   "    \"roundingMinutes\": 6,\n"
                                   "    \"taxID\": \"\",\n"
                                   "    \"taxLabel\": \"Tax\"\n"
                                   "  },\n"
                                   "  \"version\": 1\n"
                                   "}\n"));
    }

    void keysAreWrittenInAscendingOrderWithoutNulls()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        // The name holds a quote, a newline, a backslash and a control character, so each kind of
        // string escape is written; the comparison of the client name below shows that Qt reads it
        // back unchanged.
        auto client = Client::make(QStringLiteral("Acme \"Ltd\"\n\\ \x01"));
        client->setDueDays(30);
        client->setTaxBasisPoints(825);
        context.insert(client);
        auto project = Project::make(QStringLiteral("Site"), client);
        project->setBudgetHours(10);
        project->setRateOverrideCents(9000);
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        invoice->setClient(client);
        // Setting paidAt and a snapshot makes the optional invoice keys present, so the key list
        // below is the full set.
        invoice->setPaidAt(100);
        invoice->setBusinessSnapshot(BusinessProfile{}.toJSON());
        auto entry = TimeEntry::make(0, project);
        entry->setEnd(60);
        entry->setInvoice(invoice);
        entry->setBilledRateCents(9000);

        const QByteArray bytes = encodeBackup(makeBackup(context, BusinessProfile{}, 0));
        // No text in this library contains "null", so any match would be a null written for an
        // unset value; unset values are left out instead.
        QVERIFY(!bytes.contains("null"));
        JSONTextReader reader(bytes);
        // The raw text is walked because a parsed QJsonObject sorts its keys itself and could not
        // show the order in which they were written.
        QVERIFY(keysAscending(reader));
        // The whole text must be one value with nothing after it.
        QVERIFY(reader.atEnd());
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(
            root.value(QLatin1String("clients")).toArray().at(0).toObject().value(QLatin1String("name")).toString(),
            client->name());
        const QJsonObject invoiceObject = root.value(QLatin1String("invoices")).toArray().at(0).toObject();
        // keys() is already sorted, so this checks which keys the invoice has, not their written
        // order.
        QCOMPARE(invoiceObject.keys(),
                 QStringList({"business", "client", "clientIndex", "currencyCode", "dueDate", "issueDate", "notes",
                              "number", "paidAt", "periodEnd", "periodStart", "roundingMinutes", "showsEntryDetails",
                              "status", "taxRateBasisPoints"}));
        // The snapshot is written as an object with 14 keys, as many as the profile in the
        // empty-library text.
        QCOMPARE(invoiceObject.value(QLatin1String("business")).toObject().size(), 14);
    }

    // The snapshot's writer reads a copy of the file, entries list by list, and hands out the text
    // in pieces: byte for byte what the library loaded from that file gives, on a library with
    // every kind of record and link (more than one piece of text long).
    void aCopyOfTheFileGivesTheSameBytes()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        auto container = ModelContainer::open(path);
        ModelContext& context = container->mainContext();
        // The fixed seed makes starts, durations and project picks the same on every run.
        QRandomGenerator random(17);
        // The names mix letter case, numbers of different lengths, an accent, a quote and a
        // newline, so both sorting and escaping affect the output.
        const QStringList names{QStringLiteral("beta"),
                                QStringLiteral("Alpha"),
                                QStringLiteral("Project 10"),
                                QStringLiteral("Project 2"),
                                QStringLiteral("\u00c9t\u00e9 \"quoted\"\n"),
                                QStringLiteral("Zulu")};
        std::vector<ClientPtr> clients;
        // Slot 0 stays null, so a random pick of index 0 gives an entry without a project.
        std::vector<ProjectPtr> projects{nullptr};
        for (int c = 0; c < 4; ++c) {
            // Client c takes names[c + 1] plus its index, giving "Alpha0", "Project 101", "Project
            // 22", and the accented name followed by 3.
            clients.push_back(Client::make(names[c + 1] + QString::number(c)));
            clients.back()->setCurrencyCode(c == 2 ? QString() : QStringLiteral("EUR"));
            context.insert(clients.back());
        }
        for (int p = 0; p < 12; ++p) {
            // Projects 3, 7 and 11 have no client; the others cycle through the four clients.
            const ClientPtr client = p % 4 == 3 ? nullptr : clients[size_t(p) % clients.size()];
            projects.push_back(Project::make(names[size_t(p) % names.size()], client));
            // Projects 0, 5 and 10 are archived. Projects 0, 3, 6 and 9 get a budget of p hours,
            // so project 0 has a budget of 0 rather than none.
            projects.back()->setArchived(p % 5 == 0);
            if (p % 3 == 0)
                projects.back()->setBudgetHours(p);
            context.insert(projects.back());
        }
        std::vector<InvoicePtr> invoices;
        for (int i = 0; i < 6; ++i) {
            // The numbers run from INV-10 down to INV-5, and invoice i gets the instants i to i +
            // 3.
            invoices.push_back(Invoice::make(QStringLiteral("INV-%1").arg(10 - i), i, i + 1, i + 2, i + 3));
            // Invoices 2 and 5 have no client, and the odd-numbered invoices carry a business
            // snapshot.
            invoices.back()->setClient(i % 3 == 2 ? nullptr : clients[size_t(i) % clients.size()]);
            if (i % 2)
                invoices.back()->setBusinessSnapshot(BusinessProfile{}.toJSON());
            context.insert(invoices.back());
        }
        for (int e = 0; e < 7000; ++e) {
            // Equal starts now and then, so row order decides among them.
            const Instant start = 1.7e9 + double(random.bounded(400'000)) + (e % 3 == 0 ? 0.0 : 0.25);
            auto entry = TimeEntry::make(start, projects[random.bounded(int(projects.size()))]);
            // The entry is inserted before its end, notes and invoice are set, so those later
            // changes have to reach the saved file.
            context.insert(entry);
            // Entries 0, 97, 194 and so on keep running, with no end.
            if (e % 97 != 0)
                entry->setEnd(start + random.bounded(10'000));
            // Every fourth entry has empty notes; the others hold a quote, a tab and a non-Latin
            // character.
            entry->setNotes(e % 4 ? QStringLiteral("Task \"%1\"\t\u2713").arg(e % 50) : QString());
            // Every seventh entry is billed to invoice e mod 6 at 100 × (e mod 11) cents, which is
            // 0 for e = 0 or e = 77.
            if (e % 7 == 0) {
                entry->setInvoice(invoices[size_t(e) % invoices.size()]);
                entry->setBilledRateCents(100 * (e % 11));
            }
        }
        context.save();

        BusinessProfile profile;
        profile.name = QStringLiteral("Sender");
        const Instant now = at("2025-03-14T09:05:07Z");
        // The library as loaded from its file; a library is open in one place at a time.
        container.reset();
        auto reopened = ModelContainer::open(path);
        // The reference text comes from the reopened library, so both sides read the same saved
        // data.
        const QByteArray expected = encodeBackup(makeBackup(reopened->mainContext(), profile, now));
        // More than 1 MiB of text, which makes a check for several pieces meaningful.
        QVERIFY(expected.size() > 1024 * 1024);

        std::unique_ptr<SQLiteStore> copy = reopened->mainContext().store()->makeCopy();
        QByteArray streamed;
        int pieces = 0;
        std::vector<double> told;
        // The third argument receives each piece of text. The fourth receives the share done so
        // far and returns whether to go on.
        const bool written = writeBackup(
            *copy, profile, now,
            [&](const QByteArray& piece) {
                streamed += piece;
                ++pieces;
            },
            [&](double done) {
                told.push_back(done);
                return true;
            });
        QVERIFY(written);
        QVERIFY(pieces > 1);
        QCOMPARE(streamed, expected);
        // The progress values may only rise, and the last one must not exceed 1.
        QVERIFY(!told.empty() && std::is_sorted(told.begin(), told.end()) && told.back() <= 1.0);

        // Written to a file as it is made: the same bytes. A disk that fills up half-way keeps the
        // old file as it was, with nothing left beside it.
        const QString backup = folder.filePath(QStringLiteral("Pellwick Backup 2025-03-14.json"));
        writeSavedBackup(*reopened->mainContext().store(), profile, now, backup);
        QCOMPARE(fileBytes(backup), expected);
        // Hidden files are listed too, so a temporary file left behind would show up in the later
        // comparison.
        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        try {
            // While this limit of half the expected size is in force, the write fails part way
            // through.
            FileSizeLimit limit(expected.size() / 2);
            JSONFileDocument::write(backup, [&](const JSONFileDocument::Write& write) {
                return writeBackup(*copy, BusinessProfile{}, now, write);
            });
            QFAIL("no error");
        } catch (const BackupFileError& error) {
            // The error message must carry the limit's own message, and it is printed if the check
            // fails.
            QVERIFY2(error.message().contains(FileSizeLimit::message()), qPrintable(error.message()));
        }
        // The earlier backup is unchanged, and the folder listing matches the one taken before the
        // failed write.
        QCOMPARE(fileBytes(backup), expected);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), files);

        // Progress can stop the writing.
        QVERIFY(!writeBackup(
            *copy, profile, now, [](const QByteArray&) {}, [](double) { return false; }));
        // The copy goes with its store.
        const QString copyPath = copy->path();
        // The copy's file exists while the store object lives, so the empty listing after reset
        // shows that the file went away with it.
        QVERIFY(QFile::exists(copyPath));
        copy.reset();
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral(".Pellwick-copy*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void listsAreOrdered()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto ten = Client::make(QStringLiteral("Client 10"));
        // The lower-case "client 9" is inserted second, yet it must come first in the export.
        auto nine = Client::make(QStringLiteral("client 9"));
        context.insert(ten);
        context.insert(nine);
        // These projects are never inserted; they reach the export through client ten.
        for (const char* name : {"beta", "Alpha", "Zeta", "alpha"})
            Project::make(QString::fromLatin1(name), ten);
        for (const char* number : {"INV-2025-010", "INV-2025-9"}) {
            auto invoice = Invoice::make(QString::fromLatin1(number), 0, 0, 0, 0);
            invoice->setClient(nine);
        }
        // The entries go to ten's first project, which the export shows as "beta" at index 3 after
        // sorting.
        auto project = ten->projects().front();
        for (Instant start : {300.0, 100.0, 200.0})
            TimeEntry::make(start, project)->setEnd(start + 10);

        const QJsonObject root = exported(context);
        const QJsonArray clients = root.value(QLatin1String("clients")).toArray();
        // Clients sort without regard to case and by number value, so 9 comes before 10.
        QCOMPARE(names(clients), QStringList({"client 9", "Client 10"}));
        const QJsonArray projects = clients.at(1).toObject().value(QLatin1String("projects")).toArray();
        // Projects sort by code unit, unlike clients, so capitals come first and "Zeta" precedes
        // "alpha".
        QCOMPARE(names(projects), QStringList({"Alpha", "Zeta", "alpha", "beta"}));
        const QJsonArray invoices = root.value(QLatin1String("invoices")).toArray();
        // Digit runs in invoice numbers compare by value, so 9 comes before 010.
        QCOMPARE(names(invoices, "number"), QStringList({"INV-2025-9", "INV-2025-010"}));
        for (const QJsonValue& v : invoices)
            QCOMPARE(v.toObject().value(QLatin1String("clientIndex")).toInteger(), 0);
        const QJsonArray entries = projects.at(3).toObject().value(QLatin1String("entries")).toArray();
        // Entries sort by start. Starts of 100, 200 and 300 s after the epoch are written as
        // 00:01:40, 00:03:20 and 00:05:00.
        QCOMPARE(names(entries, "start"),
                 QStringList({"1970-01-01T00:01:40Z", "1970-01-01T00:03:20Z", "1970-01-01T00:05:00Z"}));
    }

    void runningUnbilledAndOptionalFieldsAreLeftOut()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        context.insert(client);
        auto project = Project::make(QStringLiteral("Site"), client);
        // The start is 0.75 s past the minute and is written as 09:05:00 below.
        auto running = TimeEntry::make(at("2025-03-14T09:05:00Z") + 0.75, project);
        running->setNotes(QStringLiteral("still going"));

        const QJsonObject root = exported(context);
        const QJsonObject c = root.value(QLatin1String("clients")).toArray().at(0).toObject();
        // An unset client default, project budget or rate override has no key at all.
        QVERIFY(!c.contains(QLatin1String("dueDays")));
        QVERIFY(!c.contains(QLatin1String("taxBasisPoints")));
        const QJsonObject p = c.value(QLatin1String("projects")).toArray().at(0).toObject();
        QVERIFY(!p.contains(QLatin1String("budgetHours")));
        QVERIFY(!p.contains(QLatin1String("rateOverrideCents")));
        const QJsonObject e = p.value(QLatin1String("entries")).toArray().at(0).toObject();
        // A running, unbilled entry has only start and notes: no end, invoice or billed rate.
        QCOMPARE(e.keys(), QStringList({"notes", "start"}));
        QCOMPARE(e.value(QLatin1String("start")).toString(), QStringLiteral("2025-03-14T09:05:00Z"));
    }

    void invoiceCurrencyAndClientFallBack()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        client->setCurrencyCode(QStringLiteral("EUR"));
        context.insert(client);
        // Invoice A has no currency of its own and takes the client's EUR.
        auto ofClient = Invoice::make(QStringLiteral("A"), 0, 0, 0, 0);
        ofClient->setClient(client);
        auto own = Invoice::make(QStringLiteral("B"), 0, 0, 0, 0);
        own->setCurrencyCode(QStringLiteral("CHF"));
        own->setClient(client);
        // Invoice C has no client and no currency, and it is exported with USD.
        auto orphan = Invoice::make(QStringLiteral("C"), 0, 0, 0, 0);
        orphan->setStatusRaw(QStringLiteral("overdue"));
        // An unreadable snapshot loses only the business key.
        orphan->setBusinessSnapshot(QByteArray("{\"paperSize\":\"legal\"}"));
        // Only the orphan is inserted; A and B reach the export through their client.
        context.insert(orphan);

        const QJsonArray invoices = exported(context).value(QLatin1String("invoices")).toArray();
        // The order A, B, C follows the invoice numbers.
        QCOMPARE(names(invoices, "currencyCode"), QStringList({"EUR", "CHF", "USD"}));
        // An invoice without a client is written with an empty client name and no clientIndex.
        QCOMPARE(names(invoices, "client"), QStringList({"Acme", "Acme", ""}));
        const QJsonObject c = invoices.at(2).toObject();
        QVERIFY(!c.contains(QLatin1String("clientIndex")));
        QVERIFY(!c.contains(QLatin1String("business")));
        QCOMPARE(c.value(QLatin1String("status")).toString(), QStringLiteral("overdue"));
        // showsEntryDetails is written as true when it was never set.
        QCOMPARE(c.value(QLatin1String("showsEntryDetails")).toBool(), true);
    }

    void recordsWithoutParentGoUnderTheirOwnKeys()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto loneProject = Project::make(QStringLiteral("Own"), nullptr);
        context.insert(loneProject);
        TimeEntry::make(100, loneProject)->setEnd(200);
        auto loneEntry = TimeEntry::make(300, nullptr);
        loneEntry->setEnd(400);
        context.insert(loneEntry);

        const QJsonObject root = exported(context);
        // With no clients, the clients array is still written, empty, as in the empty-library
        // text.
        QVERIFY(root.value(QLatin1String("clients")).toArray().isEmpty());
        const QJsonArray projects = root.value(QLatin1String("projectsWithoutClient")).toArray();
        QCOMPARE(names(projects), QStringList({"Own"}));
        // A project without a client still keeps its entries nested under it.
        QCOMPARE(projects.at(0).toObject().value(QLatin1String("entries")).toArray().size(), 1);
        // 300 s after the epoch is written as 00:05:00.
        QCOMPARE(names(root.value(QLatin1String("entriesWithoutProject")).toArray(), "start"),
                 QStringList({"1970-01-01T00:05:00Z"}));
    }

    void failedFetchIsTheStoresError()
    {
        auto container = ModelContainer::inMemory();
        // Makes fetches on this context fail.
        container->mainContext().faults().fetch = true;
        // makeBackup lets the store's StoreError pass through as that type.
        QVERIFY_THROWS_EXCEPTION(StoreError, makeBackup(container->mainContext(), BusinessProfile{}, 0));
    }
};

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code for a class
// declared in this .cpp file.
QTEST_GUILESS_MAIN(BackupExportTest)
#include "tst_backupexport.moc"
