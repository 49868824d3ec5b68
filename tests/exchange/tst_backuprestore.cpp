/*
 * Checks that restoring a backup into a library rebuilds exactly what was exported, and that
 * refused or failed restores leave nothing of the file behind. The helpers in the anonymous
 * namespace build backup records by hand, fill a library with every kind of record, count records,
 * and drive a restore in the smallest possible pieces. Each test restores with restoreBackup into
 * an in-memory or file-backed ModelContext. It then compares record counts, links, thrown
 * RestoreError codes and messages, or the bytes of a second export. cleanup clears the SystemClock
 * override after every test, so a fixed clock set by one test does not leak into the next.
 */
#include "FakeClock.h"
#include "TestCalendars.h"
#include "WritingAfter.h"
#include "exchange/BackupExporter.h"
#include "exchange/ISO8601.h"
#include "exchange/RestoreError.h"
#include "invoicing/InvoiceBuilder.h"
#include "model/ModelContainer.h"
#include "model/SystemClock.h"
#include "model/TimerService.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace BackupExporter;

// Registering these types lets QTest::addColumn and QFETCH carry a whole Backup and an error code
// as data-driven columns, as inconsistentLinksRefuseTheFile does.
Q_DECLARE_METATYPE(BackupExporter::Backup)
Q_DECLARE_METATYPE(BackupExporter::RestoreError::Code)

namespace {

// Dereferences the parsed result directly; every call here passes a complete UTC timestamp
// literal.
Instant at(const char* iso)
{
    return *ISO8601::parse(QString::fromLatin1(iso));
}

// Every client record gets USD and a rate of 10000 cents, so tests vary only the name and the
// projects they pass in.
ClientDTO clientRecord(const QString& name, std::vector<ProjectDTO> projects = {})
{
    ClientDTO c;
    c.name = name;
    c.currencyCode = QStringLiteral("USD");
    c.hourlyRateCents = 10000;
    c.projects = std::move(projects);
    return c;
}

ProjectDTO projectRecord(const QString& name, std::vector<EntryDTO> entries = {})
{
    ProjectDTO p;
    p.name = name;
    p.colorHex = QStringLiteral("#4F7CFF");
    p.entries = std::move(entries);
    return p;
}

// Each entry lasts exactly one hour: a start of 7200 gives an end of 10800. An absent invoice
// number leaves the entry unbilled, and an absent rate leaves billedRateCents empty.
EntryDTO entryRecord(Instant start, std::optional<QString> invoiceNumber = {}, std::optional<qint64> rate = {})
{
    EntryDTO e;
    e.start = start;
    e.end = start + 3600;
    e.invoiceNumber = std::move(invoiceNumber);
    e.billedRateCents = rate;
    return e;
}

// clientIndex, when set, picks a client by its position in the backup; invoicesFindTheirClient
// shows how it ranks against the name.
InvoiceDTO invoiceRecord(const QString& number, const QString& client, std::optional<qint64> clientIndex = {})
{
    InvoiceDTO i;
    i.number = number;
    i.client = client;
    i.clientIndex = clientIndex;
    i.status = QStringLiteral("draft");
    i.currencyCode = QStringLiteral("USD");
    i.roundingMinutes = 6;
    return i;
}

// Everything the backup can hold, orphans and an undecodable snapshot included; nothing runs.
void fillLibrary(ModelContext& context)
{
    auto acme = Client::make(QStringLiteral("Acme"));
    acme->setEmail(QStringLiteral("ap@acme.test"));
    acme->setAddress(QStringLiteral("1 Main St\nSpringfield"));
    acme->setCurrencyCode(QStringLiteral("EUR"));
    acme->setHourlyRateCents(12500);
    acme->setDueDays(30);
    acme->setTaxBasisPoints(825);
    context.insert(acme);
    // Quotes, non-ASCII letters and an emoji in the name must survive encoding byte for byte.
    auto globex = Client::make(QStringLiteral("Globex \"Ünïcode\" 😀"));
    context.insert(globex);
    // A second client named Acme, so restoring cannot tell the two apart by name alone.
    auto twin = Client::make(QStringLiteral("Acme"));
    context.insert(twin);

    auto site = Project::make(QStringLiteral("Site"), acme);
    site->setColorHex(QStringLiteral("#FF6B8B"));
    site->setRateOverrideCents(9000);
    site->setBudgetHours(40);
    auto archived = Project::make(QStringLiteral("archive"), acme);
    archived->setArchived(true);
    Project::make(QStringLiteral("Empty"), globex);
    auto twinProject = Project::make(QStringLiteral("Twin work"), twin);
    // A project with no client is exported under projectsWithoutClient, which the round trip
    // checks for.
    auto lone = Project::make(QStringLiteral("Own time"), nullptr);
    context.insert(lone);

    // The sender profile is stored as the paid invoice's snapshot, in contrast to the undecodable
    // one below.
    BusinessProfile sender;
    sender.name = QStringLiteral("Me & Co");
    sender.paperSize = PaperSize::a4;
    sender.nextInvoiceNumber = 42;
    auto paid = Invoice::make(QStringLiteral("INV-2025-001"), at("2025-03-18T00:00:00Z"), at("2025-04-01T00:00:00Z"),
                              at("2025-03-01T00:00:00Z"), at("2025-04-01T00:00:00Z"));
    paid->setStatusRaw(QStringLiteral("paid"));
    paid->setPaidAt(at("2025-03-20T12:00:00Z"));
    paid->setTaxRateBasisPoints(825);
    paid->setRoundingMinutes(15);
    paid->setNotes(QStringLiteral("Thanks"));
    paid->setShowsEntryDetails(false);
    paid->setBusinessSnapshot(sender.toJSON());
    paid->setClient(acme);
    // Zero dates, a raw status of overdue and a snapshot that is not JSON. The round trip expects
    // the snapshot to be dropped from the export.
    auto odd = Invoice::make(QStringLiteral("INV-2025-002"), 0, 0, 0, 0);
    odd->setStatusRaw(QStringLiteral("overdue"));
    odd->setBusinessSnapshot(QByteArray("not json"));
    odd->setClient(twin);

    auto billed = TimeEntry::make(at("2025-03-14T09:00:00Z"), site);
    billed->setEnd(at("2025-03-14T10:30:00Z"));
    billed->setNotes(QStringLiteral("Call, \"urgent\"\ttab"));
    billed->setInvoice(paid);
    billed->setBilledRateCents(9000);
    auto unbilled = TimeEntry::make(at("2025-03-15T09:00:00Z"), site);
    // One second long, with a billed rate but no invoice.
    unbilled->setEnd(at("2025-03-15T09:00:01Z"));
    unbilled->setBilledRateCents(7000);
    TimeEntry::make(at("2025-03-16T09:00:00Z"), twinProject)->setEnd(at("2025-03-16T11:00:00Z"));
    auto twinBilled = TimeEntry::make(at("2025-03-16T09:00:00Z"), twinProject);
    twinBilled->setEnd(at("2025-03-16T10:00:00Z"));
    twinBilled->setInvoice(odd);
    // A rate of zero still counts as a billed rate; the consistent row of
    // inconsistentLinksRefuseTheFile relies on the same rule.
    twinBilled->setBilledRateCents(0);
    TimeEntry::make(at("2025-03-17T09:00:00Z"), lone)->setEnd(at("2025-03-17T09:30:00Z"));
    // An entry without a project, yet on an invoice, goes to entriesWithoutProject.
    auto loose = TimeEntry::make(at("2025-03-18T09:00:00Z"), nullptr);
    loose->setEnd(at("2025-03-18T09:45:00Z"));
    loose->setInvoice(paid);
    loose->setBilledRateCents(6000);
    context.insert(loose);
    context.save();
}

// Record totals in the order clients, projects, entries, invoices, so Counts{1, 2, 0, 0} reads as
// one client and two projects; the defaulted == compares all four fields.
struct Counts
{
    qsizetype clients, projects, entries, invoices;
    bool operator==(const Counts&) const = default;
};

Counts counts(ModelContext& context)
{
    return {context.fetchCount<Client>(), context.fetchCount<Project>(), context.fetchCount<TimeEntry>(),
            context.fetchCount<Invoice>()};
}

// Runs each piece with its deadline passed, so it does the least a piece does, and turns the event
// loop in between, counting the pieces; `between` runs after each unfinished piece and may stop
// the work (false) or fail it (throw).
PieceRunner leastPieces(int& pieces, const std::function<bool()>& between = {})
{
    // pieces is captured by reference, so the counter must outlive the runner, while between is
    // copied. The counter goes up before each call, and an expired deadline asks the piece to stop
    // as soon as it can. processEvents then delivers queued signals between pieces.
    return [&pieces, between](const std::function<bool(const QDeadlineTimer&)>& piece) {
        for (;;) {
            ++pieces;
            if (piece(QDeadlineTimer(0)))
                return true;
            QCoreApplication::processEvents();
            // Checked only after an unfinished piece. With the halfWay callback below, pieces 1 to
            // 7 go on, and the check after piece 8 stops or throws, so exactly 8 pieces run.
            if (between && !between())
                return false;
        }
    };
}

// A client with one project of `entries` entries and one invoice, as a backup holds them.
Backup clientWithEntries(int entries)
{
    // Entries start two hours apart from 09:00, so with one-hour entries they never overlap: entry
    // 1 runs 11:00 to 12:00. No entry carries an invoice number, so the one invoice restores with
    // no entries on it.
    std::vector<EntryDTO> records;
    for (int i = 0; i < entries; ++i)
        records.push_back(entryRecord(at("2025-03-01T09:00:00Z") + i * 7200.0));
    Backup backup;
    backup.clients.push_back(
        clientRecord(QStringLiteral("A"), {projectRecord(QStringLiteral("P"), std::move(records))}));
    backup.invoices = {invoiceRecord(QStringLiteral("INV-1"), QStringLiteral("A"))};
    return backup;
}

} // namespace

class BackupRestoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // invoiceFieldsAndDefaults fixes the clock; clearing it here keeps later tests on the real
    // clock.
    void cleanup() { SystemClock::setOverride({}); }

    void roundTripGivesTheSameFile_data()
    {
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("inserted at once") << false;
        QTest::newRow("inserted a piece at a time") << true;
    }

    // Exports a filled library, restores the bytes into a fresh file, reopens it and exports
    // again. The two exports must match byte for byte.
    void roundTripGivesTheSameFile()
    {
        QFETCH(bool, inPieces);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("restored.sqlite"));
        auto source = ModelContainer::inMemory();
        fillLibrary(source->mainContext());
        BusinessProfile profile;
        profile.name = QStringLiteral("Sender");
        // Both exports use the same profile and export instant, so any byte difference comes from
        // the restored records.
        const QByteArray first = encodeBackup(makeBackup(source->mainContext(), profile, at("2025-04-01T00:00:00Z")));

        {
            auto target = ModelContainer::open(path);
            ModelContext& context = target->mainContext();
            // Nothing is told of the records until they are all in.
            QSignalSpy changed(&context, &ModelContext::changed);
            int pieces = 0;
            const RestoreResult result =
                restoreBackup(decodeBackup(first), context, {},
                              inPieces ? leastPieces(pieces, [&] { return changed.isEmpty(); }) : PieceRunner());
            QCOMPARE(result.profile, profile);
            QCOMPARE(result.unlinkedEntries, 0);
            // pieces is only counted when a runner is given; the one-shot restore must leave it at
            // zero.
            QCOMPARE(pieces > 0, inPieces);
            // The test expects changed to arrive after restoreBackup has returned, through the
            // event loop.
            QVERIFY(changed.wait());
        }
        // Read back from the file, so the save wrote everything.
        auto reopened = ModelContainer::open(path);
        // The counts are compared against the source, and the source also holds the
        // duplicate-named client and both orphan kinds.
        QCOMPARE(counts(reopened->mainContext()), counts(source->mainContext()));
        const QByteArray second =
            encodeBackup(makeBackup(reopened->mainContext(), profile, at("2025-04-01T00:00:00Z")));
        QCOMPARE(second, first);
        QVERIFY(first.contains("\"projectsWithoutClient\""));
        QVERIFY(first.contains("\"entriesWithoutProject\""));
        // The undecodable snapshot text must not appear in the export at all.
        QVERIFY(!first.contains("not json"));
    }

    void refusesALibraryWithClientsOrEntries_data()
    {
        QTest::addColumn<bool>("withClient");
        QTest::newRow("client") << true;
        QTest::newRow("entry") << false;
    }

    // A single existing client, or a single entry with no project, is enough to refuse. The error
    // must leave the counts unchanged and no pending changes behind.
    void refusesALibraryWithClientsOrEntries()
    {
        QFETCH(bool, withClient);
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        if (withClient)
            context.insert(Client::make(QStringLiteral("Existing")));
        else
            context.insert(TimeEntry::make(0, nullptr));
        context.save();
        Backup backup;
        backup.clients.push_back(clientRecord(QStringLiteral("New")));
        const Counts before = counts(context);
        try {
            restoreBackup(backup, context);
            QFAIL("restored into a library that was not empty");
        } catch (const RestoreError& error) {
            QCOMPARE(error.code(), RestoreError::Code::notEmpty);
            QCOMPARE(error.message(), QStringLiteral("Restoring needs an empty library. Delete your clients first, "
                                                     "or restore on a fresh install."));
        }
        QCOMPARE(counts(context), before);
        QVERIFY(!context.hasChanges());
    }

    // A project without a client does not count as content; the result holds the old project plus
    // P, giving two.
    void projectWithoutClientDoesNotBlock()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        context.insert(Project::make(QStringLiteral("Lone"), nullptr));
        Backup backup;
        backup.clients.push_back(clientRecord(QStringLiteral("New"), {projectRecord(QStringLiteral("P"))}));
        restoreBackup(backup, context);
        QCOMPARE(counts(context), (Counts{1, 2, 0, 0}));
    }

    void runningEntryEndsAtExportOrOneSecondIn_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("duration");
        QTest::newRow("two hours before export") << -7200.0 << 7200.0;
        QTest::newRow("at export") << 0.0 << 1.0;
        QTest::newRow("after export") << 60.0 << 1.0;
    }

    // An entry with no end is closed on restore. It ends at the export time when that lies after
    // its start, otherwise one second after its start. An offset of -7200 gives 7200 seconds,
    // while 0 and 60 both give 1.
    void runningEntryEndsAtExportOrOneSecondIn()
    {
        QFETCH(double, offset);
        QFETCH(double, duration);
        Backup backup;
        backup.exportedAt = at("2025-03-14T12:00:00Z");
        EntryDTO running;
        running.start = backup.exportedAt + offset;
        backup.clients.push_back(clientRecord(QStringLiteral("A"), {projectRecord(QStringLiteral("P"), {running})}));
        auto container = ModelContainer::inMemory();
        restoreBackup(backup, container->mainContext());
        const auto entry = container->mainContext().fetch<TimeEntry>().front();
        QCOMPARE(entry->start(), running.start);
        QCOMPARE(*entry->end() - entry->start(), duration);
    }

    // Clients are A, B, A. An index of 5 or -1 is out of range, so invoices 1 and 2 fall back to
    // the first client named A. Index 2 picks the second A. Invoice 4 names B, but index 0 points
    // to the first A, and the index wins.
    void invoicesFindTheirClient()
    {
        Backup backup;
        backup.clients = {clientRecord(QStringLiteral("A")), clientRecord(QStringLiteral("B")),
                          clientRecord(QStringLiteral("A"))};
        backup.invoices = {invoiceRecord(QStringLiteral("1"), QStringLiteral("A"), 5),
                           invoiceRecord(QStringLiteral("2"), QStringLiteral("A"), -1),
                           invoiceRecord(QStringLiteral("3"), QStringLiteral("A"), 2),
                           invoiceRecord(QStringLiteral("4"), QStringLiteral("B"), 0)};
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        restoreBackup(backup, context);
        const auto clients = context.fetch<Client>();
        const auto invoices = context.fetch<Invoice>();
        QCOMPARE(invoices.size(), size_t(4));
        QCOMPARE(invoices[0]->client(), clients[0]);
        QCOMPARE(invoices[1]->client(), clients[0]);
        QCOMPARE(invoices[2]->client(), clients[2]);
        QCOMPARE(invoices[3]->client(), clients[0]);
    }

    // Invoice X names a client the backup does not have, so X is not restored. Its two entries
    // lose both invoice and billed rate and count as unlinked, while Y keeps its entry and rate
    // 8000. The entry with no invoice keeps its rate 7000.
    void entriesOfAMissingInvoiceBecomeUnbilled()
    {
        Backup backup;
        backup.clients.push_back(clientRecord(
            QStringLiteral("A"),
            {projectRecord(QStringLiteral("P"),
                           {entryRecord(0, QStringLiteral("X"), 9000), entryRecord(3600, QStringLiteral("X"), 9000),
                            entryRecord(7200, QStringLiteral("Y"), 8000), entryRecord(10800, std::nullopt, 7000)})}));
        backup.invoices = {invoiceRecord(QStringLiteral("X"), QStringLiteral("Nobody")),
                           invoiceRecord(QStringLiteral("Y"), QStringLiteral("A"))};
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        const RestoreResult result = restoreBackup(backup, context);
        QCOMPARE(result.unlinkedEntries, 2);
        const auto entries = context.fetch<TimeEntry>();
        QCOMPARE(entries.size(), size_t(4));
        for (int i : {0, 1}) {
            QVERIFY(!entries[i]->invoice());
            QCOMPARE(entries[i]->billedRateCents(), std::nullopt);
        }
        QCOMPARE(entries[2]->invoice()->number(), QStringLiteral("Y"));
        QCOMPARE(entries[2]->billedRateCents(), 8000);
        QCOMPARE(entries[3]->billedRateCents(), 7000);
        QCOMPARE(context.fetchCount<Invoice>(), 1);
    }

    // With the clock fixed, the restored client's createdAt comes from SystemClock, since
    // clientRecord sets none.
    void invoiceFieldsAndDefaults()
    {
        SystemClock::setOverride([] { return 1'800'000'000.0; });
        Backup backup;
        backup.clients.push_back(clientRecord(QStringLiteral("A")));
        InvoiceDTO odd = invoiceRecord(QStringLiteral("1"), QStringLiteral("A"));
        odd.status = QStringLiteral("overdue");
        odd.currencyCode = QStringLiteral("EUR");
        InvoiceDTO hidden = invoiceRecord(QStringLiteral("2"), QStringLiteral("A"));
        hidden.showsEntryDetails = false;
        hidden.business = BusinessProfile{};
        backup.invoices = {odd, hidden};
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        restoreBackup(backup, context);
        const auto invoices = context.fetch<Invoice>();
        QCOMPARE(invoices[0]->statusRaw(), QStringLiteral("overdue"));
        // The raw status is kept as written, but status() reads it as draft.
        QCOMPARE(invoices[0]->status(), InvoiceStatus::draft);
        QCOMPARE(invoices[0]->currencyCode(), QStringLiteral("EUR"));
        QVERIFY(invoices[0]->showsEntryDetails());
        QCOMPARE(invoices[0]->businessSnapshot(), std::nullopt);
        QVERIFY(!invoices[1]->showsEntryDetails());
        // An empty profile in the record is stored as a snapshot, so the fallback profile passed
        // here is not used.
        QCOMPARE(invoices[1]->snapshotProfile(BusinessProfile{.name = QStringLiteral("fallback")}), BusinessProfile{});
        QCOMPARE(context.fetch<Client>().front()->createdAt(), 1'800'000'000.0);
    }

    // Two invoices sharing INV-7 refuse the whole file; the message names the number and nothing
    // is inserted.
    void duplicateInvoiceNumbersRefuseTheFile()
    {
        Backup backup;
        backup.clients.push_back(
            clientRecord(QStringLiteral("A"), {projectRecord(QStringLiteral("P"), {entryRecord(0)})}));
        backup.invoices = {invoiceRecord(QStringLiteral("INV-7"), QStringLiteral("A")),
                           invoiceRecord(QStringLiteral("INV-7"), QStringLiteral("A"))};
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        try {
            restoreBackup(backup, context);
            QFAIL("restored two invoices with one number");
        } catch (const RestoreError& error) {
            QCOMPARE(error.code(), RestoreError::Code::duplicateInvoiceNumber);
            QVERIFY(error.message().contains(QStringLiteral("INV-7")));
        }
        QCOMPARE(counts(context), (Counts{0, 0, 0, 0}));
    }

    // Links the program never makes refuse the whole file, inserted at once or a piece at a time.
    // An entry without a client may still be on an invoice, as it may be in a library.
    void inconsistentLinksRefuseTheFile_data()
    {
        QTest::addColumn<Backup>("backup");
        QTest::addColumn<RestoreError::Code>("code");
        QTest::addColumn<QString>("message");
        // A one-hour entry on INV-7 with a rate of 9000 unless one is given; passing nullopt makes
        // it a billed entry without a rate.
        const auto billed = [](std::optional<qint64> rate = 9000) {
            return entryRecord(at("2025-03-03T09:00:00Z"), QStringLiteral("INV-7"), rate);
        };
        // Client A owns project P with the given entries, and client B has nothing. The single
        // invoice INV-7 belongs to the client named by invoiceClient.
        const auto file = [](std::vector<EntryDTO> entries, const QString& invoiceClient) {
            Backup backup;
            backup.clients = {clientRecord(QStringLiteral("A"), {projectRecord(QStringLiteral("P"), entries)}),
                              clientRecord(QStringLiteral("B"))};
            backup.invoices = {invoiceRecord(QStringLiteral("INV-7"), invoiceClient)};
            return backup;
        };
        QTest::newRow("an entry on another client's invoice")
            << file({billed(), billed()}, QStringLiteral("B")) << RestoreError::Code::entryOfAnotherClient
            << "This backup has another client's entry on invoice INV-7. Nothing was restored.";
        // The invoice names A, but its index 1 points to B, so by the index rule A's entry sits on
        // another client's invoice.
        Backup byIndex = file({billed()}, QStringLiteral("A"));
        byIndex.invoices.front().clientIndex = 1;
        QTest::newRow("an entry on the invoice of the client at its index")
            << byIndex << RestoreError::Code::entryOfAnotherClient
            << "This backup has another client's entry on invoice INV-7. Nothing was restored.";
        EntryDTO running = billed();
        running.end = std::nullopt;
        QTest::newRow("a running entry on an invoice")
            << file({billed(), running}, QStringLiteral("A")) << RestoreError::Code::runningEntryOnInvoice
            << "This backup has a running entry on invoice INV-7. Nothing was restored.";
        QTest::newRow("a billed entry without a rate")
            << file({billed(), billed(std::nullopt)}, QStringLiteral("A")) << RestoreError::Code::billedEntryWithoutRate
            << "This backup has an entry on invoice INV-7 without its billed rate. Nothing was restored.";
        // A zero rate is accepted, as is an entry with no project on INV-7. An empty message marks
        // the row that must restore, and its code is then not compared.
        Backup fine = file({billed(0)}, QStringLiteral("A"));
        fine.entriesWithoutProject = {billed()};
        QTest::newRow("consistent") << fine << RestoreError::Code::notEmpty << QString();
    }

    void inconsistentLinksRefuseTheFile()
    {
        QFETCH(Backup, backup);
        QFETCH(RestoreError::Code, code);
        QFETCH(QString, message);
        // Each row runs twice, once at once and once in pieces, each time into a fresh container,
        // so one pass cannot affect the other.
        for (bool inPieces : {false, true}) {
            auto container = ModelContainer::inMemory();
            auto& context = container->mainContext();
            int pieces = 0;
            try {
                restoreBackup(backup, context, {}, inPieces ? leastPieces(pieces) : PieceRunner());
                QVERIFY2(message.isEmpty(), "an inconsistent file was restored");
                // Clients A and B, project P, the entry under P plus the one without a project,
                // and INV-7.
                QCOMPARE(counts(context), (Counts{2, 1, 2, 1}));
                // Skips the emptiness checks below, which apply only when the file was refused.
                continue;
            } catch (const RestoreError& error) {
                QCOMPARE(error.code(), code);
                QCOMPARE(error.message(), message);
            }
            // A refused file leaves nothing, even when the refusal comes after several pieces.
            QCOMPARE(counts(context), (Counts{0, 0, 0, 0}));
            QVERIFY(!context.hasChanges());
        }
    }

    // A next invoice number at the top of the range would give every new invoice the number of
    // the last: the restore takes at most what Settings takes, and invoices go on from there.
    void nextInvoiceNumberIsBoundedAsInSettings()
    {
        Backup backup = clientWithEntries(2);
        backup.invoices.clear();
        // The largest qint64 must come back clamped to maximumNextInvoiceNumber.
        backup.profile.nextInvoiceNumber = std::numeric_limits<qint64>::max();
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        BusinessProfile profile = restoreBackup(backup, context).profile;
        QCOMPARE(profile.nextInvoiceNumber, BusinessProfile::maximumNextInvoiceNumber);
        const Calendar calendar = TestCalendars::berlin();
        InvoiceBuilder builder(
            context, [] { return at("2025-04-01T12:00:00Z"); }, calendar);
        const ClientPtr client = context.fetch<Client>().front();
        // The entries run from 09:00 and 11:00.
        const Instant day = at("2025-03-01T00:00:00Z");
        const Instant between = at("2025-03-01T10:30:00Z");
        // The first invoice takes the clamped number, and the second, covering the 11:00 entry,
        // takes the number after it instead of repeating it.
        QCOMPARE(builder.buildInvoice(client, day, between, 0, profile)->number(),
                 QStringLiteral("INV-2025-999999999"));
        QCOMPARE(builder.buildInvoice(client, between, day + 86400, 0, profile)->number(),
                 QStringLiteral("INV-2025-1000000000"));
    }

    // With save failing, the StoreError must remove only what the restore inserted. The unsaved
    // project from before stays inserted in the same context, giving {0, 1, 0, 0}.
    void failedSaveUndoesOnlyTheRestore()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto earlier = Project::make(QStringLiteral("Unsaved before"), nullptr);
        context.insert(earlier);
        Backup backup;
        backup.clients.push_back(
            clientRecord(QStringLiteral("A"), {projectRecord(QStringLiteral("P"), {entryRecord(0)})}));
        backup.projectsWithoutClient.push_back(projectRecord(QStringLiteral("Q"), {entryRecord(10)}));
        backup.entriesWithoutProject.push_back(entryRecord(20));
        backup.invoices = {invoiceRecord(QStringLiteral("1"), QStringLiteral("A"))};
        context.faults().save = true;
        QVERIFY_THROWS_EXCEPTION(StoreError, restoreBackup(backup, context));
        QCOMPARE(counts(context), (Counts{0, 1, 0, 0}));
        QVERIFY(!earlier->isDeleted() && earlier->modelContext() == &context);
        context.faults().save = false;
        // The retry succeeds, since a project without a client does not block. It gives earlier, P
        // and Q as three projects and one entry from each place.
        restoreBackup(backup, context);
        QCOMPARE(counts(context), (Counts{1, 3, 3, 1}));
    }

    void aRestoreStoppedHalfWayChangesNothing_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("the program quit") << false;
        QTest::newRow("a piece failed") << true;
    }

    // Pieces of a restore stopped or failing part way: nothing of the file stays, what came
    // before does, and the unlinked entries count only once the restore succeeds.
    void aRestoreStoppedHalfWayChangesNothing()
    {
        // The file holds 1000 entries, the last one on INV-404, which the backup lacks, so a full
        // restore reports one unlinked entry.
        QFETCH(bool, fails);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        {
            auto container = ModelContainer::open(path);
            ModelContext& context = container->mainContext();
            auto earlier = Project::make(QStringLiteral("Saved before"), nullptr);
            context.insert(earlier);
            context.save();
            Backup backup = clientWithEntries(1000);
            backup.clients.front().projects.front().entries.back().invoiceNumber = QStringLiteral("INV-404");
            int pieces = 0;
            const auto halfWay = [&] {
                if (pieces < 8)
                    return true;
                if (fails)
                    throw StoreError(QStringLiteral("A piece failed."));
                return false;
            };
            // Both stopping with false and throwing from between must surface as a StoreError from
            // restoreBackup.
            QVERIFY_THROWS_EXCEPTION(StoreError, restoreBackup(backup, context, {}, leastPieces(pieces, halfWay)));
            QCOMPARE(pieces, 8);
            QCOMPARE(counts(context), (Counts{0, 1, 0, 0}));
            QVERIFY(!context.hasChanges());
            pieces = 0;
            // The retry in the same context, left unstopped, succeeds in more pieces than the
            // first attempt ever reached.
            QCOMPARE(restoreBackup(backup, context, {}, leastPieces(pieces)).unlinkedEntries, 1);
            QVERIFY(pieces > 8);
        }
        // After reopening, the saved project from before plus P gives two projects, and all 1000
        // entries and the invoice are there.
        QCOMPARE(counts(ModelContainer::open(path)->mainContext()), (Counts{1, 2, 1000, 1}));
    }

    // A timer started and stopped, a second one started, and a restored record edited while the
    // restore writes (in several slices): all of it is saved once the write is done.
    void changesMadeWhileTheRestoreWritesAreSavedAfter()
    {
        // The callback given through writingAfter runs while the context reports isWriting, which
        // wasWriting checks afterwards.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        FakeClock clock(at("2025-06-02T09:00:00Z"));
        bool wasWriting = false;
        {
            auto container = ModelContainer::open(path);
            auto& context = container->mainContext();
            auto own = Project::make(QStringLiteral("Own time"), nullptr);
            context.insert(own);
            context.save();
            TimerService timer(context, clock.clock());
            restoreBackup(clientWithEntries(25'000), context, writingAfter([&] {
                              wasWriting = context.isWriting();
                              timer.startTracking(own);
                              // Tracking for 600 seconds gives a first entry ending at 09:10, then
                              // a second timer is left running.
                              clock.advance(600);
                              timer.stopTracking();
                              timer.startTracking(own);
                              context.fetch<Client>().front()->setName(QStringLiteral("A, renamed meanwhile"));
                          }));
            QVERIFY(wasWriting);
            QVERIFY(!context.hasChanges());
            QCOMPARE(context.saveError(), QString());
        }
        auto reopened = ModelContainer::open(path);
        auto& context = reopened->mainContext();
        // 25000 restored entries plus the two tracked ones, with the rename kept.
        QCOMPARE(counts(context), (Counts{1, 2, 25'002, 1}));
        QCOMPARE(context.fetch<Client>().front()->name(), QStringLiteral("A, renamed meanwhile"));
        const auto own = context.fetch<Project>(FetchDescriptor<Project>{
            .predicate = [](const Project& p) { return p.name() == QStringLiteral("Own time"); }});
        QCOMPARE(own.size(), size_t(1));
        const auto tracked = own.front()->entries();
        QCOMPARE(tracked.size(), size_t(2));
        QCOMPARE(tracked.front()->end(), std::optional<Instant>(at("2025-06-02T09:10:00Z")));
        QVERIFY(tracked.back()->isRunning());
    }

    // The store refuses the batch on the worker (an invoice number already taken): the restore
    // is undone as by a failed save on the main thread, and what was tracked meanwhile stays
    // pending; an edit of a restored record goes with the restore.
    void aFailedWriteUndoesTheRestoreAndKeepsWhatWasTrackedMeanwhile()
    {
        // INV-1 is saved before the restore, so writing the restored INV-1 is refused by the store
        // with a UNIQUE error.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        FakeClock clock(at("2025-06-02T09:00:00Z"));
        {
            auto container = ModelContainer::open(path);
            auto& context = container->mainContext();
            auto own = Project::make(QStringLiteral("Own time"), nullptr);
            context.insert(own);
            auto taken = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
            context.insert(taken);
            context.save();
            TimerService timer(context, clock.clock());
            QVERIFY_THROWS_EXCEPTION(StoreError, restoreBackup(clientWithEntries(2000), context, writingAfter([&] {
                                                                   timer.startTracking(own);
                                                                   clock.advance(600);
                                                                   timer.stopTracking();
                                                                   timer.startTracking(own);
                                                                   context.fetch<Client>().front()->setName(
                                                                       QStringLiteral("A, renamed meanwhile"));
                                                               })));
            QVERIFY(context.saveError().contains(QStringLiteral("UNIQUE")));
            // Of the restore, nothing stays, including the renamed client. The own project, the
            // two tracked entries and the earlier invoice remain.
            QCOMPARE(counts(context), (Counts{0, 1, 2, 1}));
            QCOMPARE(own->entries().size(), size_t(2));
            // The timer still points at the second, running entry after the undo.
            QCOMPARE(timer.running(), own->entries().back());
            // Deleting the conflicting invoice and saving shows that the tracked entries were
            // still pending and reach the file.
            context.deleteRecord(taken);
            context.save();
        }
        auto reopened = ModelContainer::open(path);
        auto& context = reopened->mainContext();
        QCOMPARE(counts(context), (Counts{0, 1, 2, 0}));
        QVERIFY(context.fetch<TimeEntry>().back()->isRunning());
    }
};

// QTEST_GUILESS_MAIN provides the QCoreApplication event loop that processEvents and
// QSignalSpy::wait use.
QTEST_GUILESS_MAIN(BackupRestoreTest)
#include "tst_backuprestore.moc"
