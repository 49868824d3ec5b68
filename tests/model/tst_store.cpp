// The store layer: links, delete rules, uniqueness, rollback, savepoints, queries over unsaved
// changes, failed saves and the library file.
#include "TestFiles.h"
#include "model/HugePages.h"
#include "model/LiveQuery.h"
#include "model/ModelContainer.h"
#include "model/NameCollator.h"
#include "model/SQLiteStore.h"
#include "model/SavepointGuard.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts the records of type T as the context sees them now, so unsaved inserts and deletions
// already count; the tests below rely on this before and after save().
template <class T>
qsizetype countOf(ModelContext& context)
{
    return context.fetchCount<T>();
}

} // namespace

class StoreTest : public QObject
{
    Q_OBJECT

private:
    // One temporary folder is shared by every test in the class, and storePath names the same file
    // each time. init removes that file before each test so that no test opens a library an
    // earlier one left behind.
    QTemporaryDir m_dir;
    QString storePath() const { return m_dir.filePath(QStringLiteral("library.sqlite")); }

private Q_SLOTS:
    void init() { QFile::remove(storePath()); }

    // A project made with a client, or an invoice given a client, joins that client's context
    // without its own insert. Moving an entry from project a to b takes it out of a's list and
    // puts it in b's; clearing its invoice empties the invoice's list.
    void linksKeepTheirInverses()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        context.insert(client);
        auto a = Project::make(QStringLiteral("A"), client);
        auto b = Project::make(QStringLiteral("B"), client);
        QCOMPARE(a->modelContext(), &context);
        QCOMPARE(client->projects().size(), size_t(2));
        auto entry = TimeEntry::make(0, a);
        QCOMPARE(a->entries().size(), size_t(1));
        entry->setProject(b);
        QVERIFY(a->entries().empty());
        QCOMPARE(b->entries().front(), entry);
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        invoice->setClient(client);
        QCOMPARE(invoice->modelContext(), &context);
        entry->setInvoice(invoice);
        QCOMPARE(invoice->entries().front(), entry);
        entry->setInvoice(nullptr);
        QVERIFY(invoice->entries().empty());
    }

    // Deleting the client takes its project and that project's entry with it. The entry made
    // without a project survives, so one entry is counted. After the save, only the deleted
    // records lose their context.
    void deletingAClientCascades()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        context.insert(client);
        auto project = Project::make(QStringLiteral("A"), client);
        auto entry = TimeEntry::make(0, project);
        auto loose = TimeEntry::make(0, nullptr);
        context.insert(loose);
        context.save();
        context.deleteRecord(client);
        QVERIFY(client->isDeleted() && project->isDeleted() && entry->isDeleted());
        QCOMPARE(countOf<Client>(context), 0);
        QCOMPARE(countOf<Project>(context), 0);
        QCOMPARE(countOf<TimeEntry>(context), 1);
        context.save();
        QCOMPARE(entry->modelContext(), nullptr);
        QCOMPARE(loose->modelContext(), &context);
    }

    // The client's entry is billed on an invoice, so deleting the client is refused with a
    // StoreError. Nothing is deleted or unlinked and no change is left pending, so the later
    // rename saves on its own.
    void denyChangesNothingAndLaterSavesWork()
    {
        auto container = ModelContainer::open(storePath());
        auto& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        context.insert(client);
        auto project = Project::make(QStringLiteral("A"), client);
        auto entry = TimeEntry::make(0, project);
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        invoice->setClient(client);
        entry->setInvoice(invoice);
        context.save();

        QVERIFY_THROWS_EXCEPTION(StoreError, context.deleteRecord(client));
        QVERIFY(!client->isDeleted() && !project->isDeleted() && !entry->isDeleted());
        QCOMPARE(client->projects().size(), size_t(1));
        QCOMPARE(entry->invoice(), invoice);
        QVERIFY(!context.hasChanges());

        client->setName(QStringLiteral("Acme Ltd"));
        context.save();
        // The comma operator closes the first container before the reopen, which is needed because
        // an open library refuses a second opener.
        auto reopened = (container.reset(), ModelContainer::open(storePath()));
        QCOMPARE(reopened->mainContext().fetch<Client>().front()->name(), QStringLiteral("Acme Ltd"));
    }

    // Deleting an invoice only clears the invoice link of its entries; the entry itself stays and
    // is still counted after the save.
    void deletingAnInvoiceReleasesItsEntries()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto project = Project::make(QStringLiteral("A"), nullptr);
        context.insert(project);
        auto entry = TimeEntry::make(0, project);
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        entry->setInvoice(invoice);
        context.save();
        context.deleteRecord(invoice);
        QVERIFY(!entry->invoice());
        QVERIFY(!entry->isDeleted());
        context.save();
        QCOMPARE(countOf<TimeEntry>(context), 1);
    }

    // Deleting a project deletes its entries, and a billed one is also taken out of its invoice's
    // list before any save.
    void deletingAProjectRemovesItsBilledEntriesFromInvoices()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto project = Project::make(QStringLiteral("A"), nullptr);
        context.insert(project);
        auto billed = TimeEntry::make(0, project);
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        billed->setInvoice(invoice);
        context.deleteRecord(project);
        QVERIFY(invoice->entries().empty());
        QVERIFY(billed->isDeleted());
    }

    // Many interleaved entries, some billed on another client's invoice: the delete, its rollback
    // and its save leave every list exactly as a one-by-one removal would.
    void largeCascadeKeepsEveryListInOrder()
    {
        auto container = ModelContainer::open(storePath());
        auto& context = container->mainContext();
        auto doomed = Client::make(QStringLiteral("Doomed"));
        auto kept = Client::make(QStringLiteral("Kept"));
        context.insert(doomed);
        context.insert(kept);
        auto a = Project::make(QStringLiteral("A"), doomed);
        auto b = Project::make(QStringLiteral("B"), doomed);
        auto c = Project::make(QStringLiteral("C"), kept);
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        invoice->setClient(kept);
        std::vector<TimeEntryPtr> keptEntries;
        std::vector<TimeEntryPtr> billed;
        // The i % 3 choice spreads the 900 entries evenly over a, b and c, 300 each; every fifth
        // is billed, 180 in all. Only entries where i % 5 == 0 and i % 3 == 2 stay billed once
        // doomed goes, which is i = 5, 20, …, 890: 60 entries.
        for (int i = 0; i < 900; ++i) {
            const ProjectPtr& project = i % 3 == 0 ? a : i % 3 == 1 ? b : c;
            auto entry = TimeEntry::make(i, project);
            if (i % 5 == 0) {
                entry->setInvoice(invoice);
                billed.push_back(entry);
            }
            if (project == c)
                keptEntries.push_back(entry);
        }
        context.save();
        // Takes copies of the six lists as vectors inside a tuple, so the snapshot taken before
        // the delete can be compared element by element, order included, after the rollback.
        const auto before = [&] {
            return std::make_tuple(doomed->projects(), a->entries(), b->entries(), c->entries(), invoice->entries(),
                                   kept->invoices());
        };
        const auto original = before();

        // The cascade must leave c's entries and the invoice's list in their original relative
        // order, as removing the doomed entries one by one would.
        context.deleteRecord(doomed);
        QVERIFY(a->isDeleted() && b->isDeleted() && a->entries().empty() && b->entries().empty());
        QVERIFY(doomed->projects().empty());
        QCOMPARE(c->entries(), keptEntries);
        std::vector<TimeEntryPtr> stillBilled;
        std::copy_if(billed.begin(), billed.end(), std::back_inserter(stillBilled),
                     [&](const TimeEntryPtr& e) { return e->project() == c; });
        QCOMPARE(invoice->entries(), stillBilled);
        QCOMPARE(countOf<TimeEntry>(context), qsizetype(keptEntries.size()));

        // The rollback brings back both projects and all 900 entries, with every list in its first
        // order.
        context.rollback();
        QVERIFY(before() == original);
        QCOMPARE(countOf<TimeEntry>(context), 900);

        context.deleteRecord(doomed);
        context.save();
        // billed.front() is entry 0, which belongs to project a, so the saved cascade deleted it
        // and it has no context any more.
        QCOMPARE(billed.front()->modelContext(), nullptr);
        container.reset();
        auto reopened = ModelContainer::open(storePath());
        auto& again = reopened->mainContext();
        // After reopening, only the kept client, project c, its 300 entries and the invoice's 60
        // billed entries remain.
        QCOMPARE(countOf<Client>(again), 1);
        QCOMPARE(countOf<Project>(again), 1);
        QCOMPARE(countOf<TimeEntry>(again), qsizetype(keptEntries.size()));
        QCOMPARE(again.fetch<Invoice>().front()->entries().size(), stillBilled.size());
    }

    // Saved deletions leave the tables exactly: the first, the last, neighbours and rows of
    // several kinds; a record is found by its identifier until its deletion.
    void savedDeletionsLeaveExactlyTheirRows()
    {
        auto container = ModelContainer::open(storePath());
        auto& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        context.insert(client);
        std::vector<ProjectPtr> projects;
        std::vector<TimeEntryPtr> entries;
        // Entry index p * 5 + i starts at 100 times that index, so the 20 entries run in row
        // order, five to a project.
        for (int p = 0; p < 4; ++p) {
            projects.push_back(Project::make(QStringLiteral("P%1").arg(p), client));
            for (int i = 0; i < 5; ++i)
                entries.push_back(TimeEntry::make(100.0 * (p * 5 + i), projects.back()));
        }
        context.save();
        QCOMPARE(context.record<TimeEntry>(entries[7]->persistentModelID()), entries[7]);
        // A record is looked up by its identifier and its type: entry 7's identifier gives no
        // project.
        QCOMPARE(context.record<Project>(entries[7]->persistentModelID()), ProjectPtr());
        // Neighbours, the first and last entries, and a project with its five entries.
        for (int i : {0, 7, 8, 19})
            context.deleteRecord(entries[size_t(i)]);
        // Deleting project 2 removes entries 10 to 14; with 0, 7, 8 and 19 gone, 11 entries stay,
        // as listed below.
        context.deleteRecord(projects[2]);
        // A deleted record is no longer found by its identifier even before the save.
        QCOMPARE(context.record<TimeEntry>(entries[7]->persistentModelID()), TimeEntryPtr());
        context.save();
        std::vector<TimeEntryPtr> kept;
        for (int i : {1, 2, 3, 4, 5, 6, 9, 15, 16, 17, 18})
            kept.push_back(entries[size_t(i)]);
        QCOMPARE(context.fetch<TimeEntry>(), kept);
        QCOMPARE(context.fetch<Project>(), (std::vector<ProjectPtr>{projects[0], projects[1], projects[3]}));
        for (const TimeEntryPtr& entry : kept)
            QCOMPARE(context.record<TimeEntry>(entry->persistentModelID()), entry);
        QCOMPARE(context.record<TimeEntry>(entries[0]->persistentModelID()), TimeEntryPtr());
        // Rows made after the deletions are found too.
        auto later = TimeEntry::make(5000, projects[0]);
        context.insert(later);
        context.save();
        QCOMPARE(context.record<TimeEntry>(later->persistentModelID()), later);
        QCOMPARE(context.fetchCount<TimeEntry>(), qsizetype(kept.size() + 1));
    }

    void duplicateInvoiceNumbersFailTheSave()
    {
        auto container = ModelContainer::open(storePath());
        auto& context = container->mainContext();
        auto first = Invoice::make(QStringLiteral("INV-2025-001"), 0, 0, 0, 0);
        first->setNotes(QStringLiteral("first"));
        context.insert(first);
        context.save();
        auto second = Invoice::make(QStringLiteral("INV-2025-001"), 0, 0, 0, 0);
        second->setNotes(QStringLiteral("second"));
        context.insert(second);
        // The repeated invoice number is accepted on insert and only refused by the save. The
        // failed save keeps the unsaved invoice, so renumbering it lets the next save succeed.
        QVERIFY_THROWS_EXCEPTION(StoreError, context.save());
        QVERIFY(context.hasChanges());
        second->setNumber(QStringLiteral("INV-2025-002"));
        context.save();
        QVERIFY(!context.hasChanges());
        container.reset();
        // An empty predicate with a comparator on the number puts INV-2025-001 first, so the
        // stored first invoice keeps its notes.
        const auto invoices =
            ModelContainer::open(storePath())
                ->mainContext()
                .fetch<Invoice>({{}, [](const Invoice& a, const Invoice& b) { return a.number() < b.number(); }});
        QCOMPARE(invoices.size(), size_t(2));
        QCOMPARE(invoices.front()->notes(), QStringLiteral("first"));
    }

    void rollbackUndoesEveryUnsavedChange()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        context.insert(client);
        auto a = Project::make(QStringLiteral("A"), client);
        auto b = Project::make(QStringLiteral("B"), nullptr);
        auto entry = TimeEntry::make(0, a);
        context.save();

        // The unsaved changes include a moved entry, an edited note, a new entry that joined
        // through project a, and a cascading delete; the rollback must undo all four.
        entry->setProject(b);
        entry->setNotes(QStringLiteral("changed"));
        auto added = TimeEntry::make(5, a);
        context.deleteRecord(client);
        context.rollback();

        QVERIFY(!client->isDeleted() && !a->isDeleted());
        QCOMPARE(entry->project(), a);
        QCOMPARE(entry->notes(), QString());
        QCOMPARE(a->entries(), std::vector<TimeEntryPtr>{entry});
        QVERIFY(b->entries().empty());
        // The entry made after the save loses its context on rollback, so only the saved entry is
        // counted.
        QCOMPARE(added->modelContext(), nullptr);
        QCOMPARE(countOf<TimeEntry>(context), 1);
        QCOMPARE(client->projects(), std::vector<ProjectPtr>{a});
        QVERIFY(!context.hasChanges());
    }

    void savepointRollsBackOnlyItsOwnChanges()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto project = Project::make(QStringLiteral("A"), nullptr);
        context.insert(project);
        auto entry = TimeEntry::make(0, project);
        context.save();

        // This note is written before the savepoint, so the savepoint's rollback keeps it and the
        // context still has a change to save.
        entry->setNotes(QStringLiteral("before"));
        InvoicePtr invoice;
        TimeEntryPtr created;
        {
            SavepointGuard savepoint(context);
            entry->setNotes(QStringLiteral("inside"));
            invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
            entry->setInvoice(invoice);
            created = TimeEntry::make(10, project);
            created->setNotes(QStringLiteral("new"));
            // An inner operation that keeps its changes hands them to the outer one.
            SavepointGuard inner(context);
            project->setName(QStringLiteral("B"));
            inner.keep();
        }

        QCOMPARE(entry->notes(), QStringLiteral("before"));
        QCOMPARE(project->name(), QStringLiteral("A"));
        QVERIFY(!entry->invoice());
        QCOMPARE(invoice->modelContext(), nullptr);
        QCOMPARE(created->modelContext(), nullptr);
        QCOMPARE(project->entries().size(), size_t(1));
        QCOMPARE(countOf<Invoice>(context), 0);
        QVERIFY(context.hasChanges());
        context.save();
        QCOMPARE(entry->notes(), QStringLiteral("before"));
    }

    void queriesSeeUnsavedChanges()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto project = Project::make(QStringLiteral("A"), nullptr);
        context.insert(project);
        std::vector<TimeEntryPtr> entries;
        for (int i = 0; i < 5; ++i)
            entries.push_back(TimeEntry::make(100.0 * i, project));
        context.save();

        // Saved starts are 0, 100, 200, 300 and 400. Entry 0 moves to 1000, entry 4 is deleted and
        // a new one starts at 50, so the three latest are entry 0, entry 3 and entry 2. The four
        // remaining saved entries plus the new one give a count of 5.
        entries[0]->setStart(1000);
        context.deleteRecord(entries[4]);
        auto added = TimeEntry::make(50, project);
        const auto newest = context.fetch<TimeEntry>(
            {nullptr, [](const TimeEntry& a, const TimeEntry& b) { return a.start() > b.start(); }, 3});
        QCOMPARE(newest, (std::vector<TimeEntryPtr>{entries[0], entries[3], entries[2]}));
        const auto early = context.fetchCount<TimeEntry>({[](const TimeEntry& e) { return e.start() < 150; }});
        QCOMPARE(early, 2); // the one at 100 and the added one at 50
        QCOMPARE(context.fetchCount<TimeEntry>(), 5);
        // A limit without an order takes the first matches in row order.
        const auto firstTwo = context.fetch<TimeEntry>({[](const TimeEntry& e) { return e.start() < 1000; }, {}, 2});
        QCOMPARE(firstTwo, (std::vector<TimeEntryPtr>{entries[1], entries[2]}));
    }

    // No end and no billed rate are kept apart from an end or a rate of 0, through setters that
    // change nothing, a rollback and a reopening.
    void absentTimesAndRatesStayAbsent()
    {
        {
            auto container = ModelContainer::open(storePath());
            auto& context = container->mainContext();
            auto project = Project::make(QStringLiteral("A"), nullptr);
            context.insert(project);
            // zero has an end and a rate of 0, while running has neither. Setting each to the
            // value it already holds must leave no change pending.
            auto zero = TimeEntry::make(0, project);
            zero->setEnd(0);
            zero->setBilledRateCents(0);
            auto running = TimeEntry::make(10, project);
            context.save();

            running->setEnd(std::nullopt);
            running->setBilledRateCents(std::nullopt);
            zero->setEnd(0);
            zero->setBilledRateCents(0);
            QVERIFY(!context.hasChanges());

            // After the values are swapped, the rollback restores 0 for zero and absent for
            // running. The reopened library lists zero first, in row order, with both 0 values
            // still present.
            zero->setEnd(std::nullopt);
            zero->setBilledRateCents(std::nullopt);
            running->setEnd(20);
            running->setBilledRateCents(0);
            QVERIFY(zero->isRunning() && !zero->billedRateCents());
            context.rollback();
            QCOMPARE(zero->end(), std::optional<Instant>(0));
            QCOMPARE(zero->billedRateCents(), std::optional<qint64>(0));
            QVERIFY(running->isRunning());
            QCOMPARE(running->billedRateCents(), std::nullopt);
        }
        auto container = ModelContainer::open(storePath());
        const auto entries = container->mainContext().fetch<TimeEntry>();
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries[0]->end(), std::optional<Instant>(0));
        QCOMPARE(entries[0]->billedRateCents(), std::optional<qint64>(0));
        QCOMPARE(entries[0]->effectiveRateCents(), qint64(0));
        QVERIFY(entries[1]->isRunning());
        QCOMPARE(entries[1]->billedRateCents(), std::nullopt);
    }

    void equalSortKeysKeepRowOrder()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        std::vector<TimeEntryPtr> entries;
        for (int i = 0; i < 6; ++i) {
            // Starts alternate 0, 1, 0, 1, 0, 1. A stable sort keeps equal keys in row order, so
            // entries 0, 2 and 4 come before 1, 3 and 5.
            entries.push_back(TimeEntry::make(i % 2, nullptr));
            context.insert(entries.back());
        }
        const auto sorted = context.fetch<TimeEntry>(
            {nullptr, [](const TimeEntry& a, const TimeEntry& b) { return a.start() < b.start(); }, std::nullopt});
        QCOMPARE(sorted,
                 (std::vector<TimeEntryPtr>{entries[0], entries[2], entries[4], entries[1], entries[3], entries[5]}));

        FetchDescriptor<TimeEntry> keyed;
        // Descending by key with a limit of 4 puts the three entries at 1 first, still in row
        // order rather than reversed, and then entry 0. A limit of 0 returns nothing even though
        // rows match.
        keyed.sortKey = [](const TimeEntry& e) { return e.start(); };
        keyed.descending = true;
        keyed.fetchLimit = 4;
        QCOMPARE(context.fetch(keyed), (std::vector<TimeEntryPtr>{entries[1], entries[3], entries[5], entries[0]}));
        keyed.predicate = [](const TimeEntry& e) { return e.start() == 0; };
        keyed.fetchLimit = 0;
        QVERIFY(context.fetch(keyed).empty());
    }

    // With a limit and no order, the first matches in row order are the answer, and the search
    // stops there (a "has anything ended" check on a large library reads one record).
    void limitWithoutOrderStopsAtTheLimit()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        std::vector<TimeEntryPtr> entries;
        for (int i = 0; i < 6; ++i) {
            entries.push_back(TimeEntry::make(100.0 * i, nullptr));
            context.insert(entries.back());
        }
        // Starts are 0, 100, …, 500 with entry 1 deleted, and the predicate rejects start 200.
        // Scanning in row order, it is asked about entry 0 (match), entry 2 (no) and entry 3
        // (match), then stops at the limit, so asked is 3. The deleted entry is never asked about.
        context.deleteRecord(entries[1]);
        int asked = 0;
        FetchDescriptor<TimeEntry> descriptor;
        descriptor.predicate = [&asked](const TimeEntry& e) { return ++asked, e.start() != 200; };
        descriptor.fetchLimit = 2;
        QCOMPARE(context.fetch(descriptor), (std::vector<TimeEntryPtr>{entries[0], entries[3]}));
        QCOMPARE(asked, 3);
        // Without a limit, entries 0, 3, 4 and 5 match.
        descriptor.fetchLimit = std::nullopt;
        QCOMPARE(context.fetch(descriptor).size(), size_t(4));
    }

    void failedSaveKeepsTheFileAndTheChanges()
    {
        auto container = ModelContainer::open(storePath());
        auto& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        context.insert(client);
        context.save();
        const QByteArray before = readFile(storePath());

        client->setName(QStringLiteral("Renamed"));
        context.insert(Client::make(QStringLiteral("Second")));
        context.faults().save = true;
        QVERIFY_THROWS_EXCEPTION(StoreError, context.save());
        // The injected fault must leave the file byte for byte as the last good save wrote it,
        // while the rename and the new client stay in memory for the next save.
        QCOMPARE(readFile(storePath()), before);
        QVERIFY(context.hasChanges());
        QCOMPARE(client->name(), QStringLiteral("Renamed"));

        context.faults().save = false;
        context.save();
        container.reset();
        auto reopened = ModelContainer::open(storePath());
        const auto clients = reopened->mainContext().fetch<Client>();
        QCOMPARE(clients.size(), size_t(2));
        QCOMPARE(clients.front()->name(), QStringLiteral("Renamed"));
    }

    void fetchAndCountFaults()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        // Each fault flag makes only its own kind of read throw, so fetch is cleared before count
        // is tested.
        context.faults().fetch = true;
        QVERIFY_THROWS_EXCEPTION(StoreError, context.fetch<Client>());
        context.faults().fetch = false;
        context.faults().count = true;
        QVERIFY_THROWS_EXCEPTION(StoreError, context.fetchCount<Invoice>());
    }

    void reopeningGivesBackEveryFieldAndLink()
    {
        {
            auto container = ModelContainer::open(storePath());
            auto& context = container->mainContext();
            // The name, address and notes hold quotes, a comma, a line break and a semicolon, so
            // the reopened values show these characters survive storage unchanged.
            auto client = Client::make(QStringLiteral("Acme, \"Inc\""));
            client->setEmail(QStringLiteral("billing@acme.test"));
            client->setAddress(QStringLiteral("1 Road\nTown"));
            client->setCurrencyCode(QStringLiteral("EUR"));
            client->setHourlyRateCents(12345);
            client->setCreatedAt(1234.5);
            client->setDueDays(30);
            context.insert(client);
            auto project = Project::make(QStringLiteral("Site"), client);
            // An override of 0 must come back as present and 0, unlike the tax basis points, which
            // were never set and come back absent.
            project->setRateOverrideCents(0);
            project->setColorHex(QStringLiteral("#112233"));
            project->setArchived(true);
            project->setBudgetHours(40);
            auto entry = TimeEntry::make(100.25, project);
            entry->setEnd(200.75);
            entry->setNotes(QStringLiteral("Layout; review"));
            entry->setBilledRateCents(9000);
            TimeEntry::make(300, project);
            auto invoice = Invoice::make(QStringLiteral("INV-2025-001"), 1, 2, 3, 4);
            invoice->setClient(client);
            invoice->setTaxRateBasisPoints(825);
            invoice->setStatusRaw(QStringLiteral("paid"));
            invoice->setPaidAt(5);
            invoice->setRoundingMinutes(15);
            invoice->setShowsEntryDetails(false);
            invoice->setBusinessSnapshot(QByteArray("{\"name\":\"Me\"}"));
            invoice->setCurrencyCode(QStringLiteral("CHF"));
            entry->setInvoice(invoice);
            context.save();
        }
        auto container = ModelContainer::open(storePath());
        auto& context = container->mainContext();
        const auto client = context.fetch<Client>().front();
        QCOMPARE(client->name(), QStringLiteral("Acme, \"Inc\""));
        QCOMPARE(client->address(), QStringLiteral("1 Road\nTown"));
        QCOMPARE(client->currencyCode(), QStringLiteral("EUR"));
        QCOMPARE(client->hourlyRateCents(), qint64(12345));
        QCOMPARE(client->createdAt(), 1234.5);
        QCOMPARE(client->dueDays(), std::optional<qint64>(30));
        QVERIFY(!client->taxBasisPoints());
        const auto project = client->projects().front();
        QCOMPARE(project->rateOverrideCents(), std::optional<qint64>(0));
        QCOMPARE(project->colorHex(), QStringLiteral("#112233"));
        QVERIFY(project->isArchived());
        QCOMPARE(project->budgetHours(), std::optional<qint64>(40));
        QCOMPARE(project->entries().size(), size_t(2));
        const auto entry = project->entries().front();
        QCOMPARE(entry->start(), 100.25);
        QCOMPARE(entry->end(), std::optional<Instant>(200.75));
        QCOMPARE(entry->notes(), QStringLiteral("Layout; review"));
        QCOMPARE(entry->billedRateCents(), std::optional<qint64>(9000));
        QVERIFY(project->entries().back()->isRunning());
        QVERIFY(project->entries().back()->notes().isEmpty());
        const auto invoice = entry->invoice();
        QVERIFY(invoice);
        QCOMPARE(invoice->client(), client);
        QCOMPARE(client->invoices().front(), invoice);
        QCOMPARE(invoice->taxRateBasisPoints(), qint64(825));
        QCOMPARE(invoice->paidAt(), std::optional<Instant>(5));
        QCOMPARE(invoice->roundingMinutes(), qint64(15));
        QVERIFY(!invoice->showsEntryDetails());
        QCOMPARE(invoice->businessSnapshot(), std::optional<QByteArray>("{\"name\":\"Me\"}"));
        QCOMPARE(invoice->currencyCode(), QStringLiteral("CHF"));
        // periodEnd comes from the last make() argument, 4.
        QCOMPARE(invoice->periodEnd(), 4.0);

        // New rows continue after the stored ones.
        auto next = Client::make(QStringLiteral("Next"));
        context.insert(next);
        // Row identifiers for new records continue after the largest stored one, so a reopened
        // library gives no identifier twice.
        QVERIFY(next->persistentModelID().rowId > client->persistentModelID().rowId);
    }

    void foreignFilesAreRefusedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("setupSql");
        QTest::addColumn<QByteArray>("rawBytes");
        QTest::newRow("not a database") << QByteArray() << QByteArray("hello, this is no database\n").repeated(100);
        QTest::newRow("another program's database") << QByteArray("CREATE TABLE notes (id INTEGER)") << QByteArray();
        QTest::newRow("another schema version")
            << QByteArray("CREATE TABLE pellwick_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                          "INSERT INTO pellwick_meta VALUES ('schemaVersion', '2.0.0')")
            << QByteArray();
    }
    void foreignFilesAreRefusedAndLeftAlone()
    {
        QFETCH(QByteArray, setupSql);
        QFETCH(QByteArray, rawBytes);
        // A row with raw bytes writes a plain file; the others build a real SQLite database with
        // the row's statements.
        if (!rawBytes.isEmpty()) {
            QFile file(storePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(rawBytes);
        } else {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(storePath());
            QVERIFY(db.open());
            // The setup text is split on ';' and each part is executed separately, because a
            // single exec call runs only one statement.
            for (const QByteArray& statement : setupSql.split(';'))
                QVERIFY(QSqlQuery(db).exec(QString::fromUtf8(statement)));
            db.close();
        }
        // The connection is removed only after its QSqlDatabase handle has gone out of scope at
        // the end of the else branch. This keeps the name free for the next row.
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        const QByteArray before = readFile(storePath());
        // Each kind of file is refused with a StoreError, and its bytes must be exactly what was
        // there before the open.
        QVERIFY_THROWS_EXCEPTION(StoreError, ModelContainer::open(storePath()));
        QCOMPARE(readFile(storePath()), before);
    }

    // Entries that cannot be read refuse the library; the clients and projects read before them
    // are let go, not kept alive by their links (LeakSanitizer under `make test-asan`).
    void aLibraryUnreadableHalfWayIsRefused()
    {
        {
            auto container = ModelContainer::open(storePath());
            ClientPtr client = Client::make(QStringLiteral("Acme"));
            container->mainContext().insert(client);
            container->mainContext().insert(Project::make(QStringLiteral("Site"), client));
            container->mainContext().save();
        }
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(storePath());
            QVERIFY(db.open());
            // Dropping a column from the entry table lets clients and projects load but makes
            // entries unreadable, so the open fails part of the way through the load.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE TimeEntry DROP COLUMN billedRateCents")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        QVERIFY_THROWS_EXCEPTION(StoreError, ModelContainer::open(storePath()));
    }

    void makeModelContainerStopsOnAForeignLibrary()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("data/Pellwick"));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/Pellwick.sqlite"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("not a library").repeated(200));
        file.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child runs this same program with the default library's data folder moved under the
        // temporary home, where an unreadable file waits. main sees the variable and calls
        // makeModelContainer.
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("PELLWICK_OPEN_DEFAULT_STORE"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // main returns 0 after makeModelContainer, so a non-zero exit code with the message on
        // standard error shows that the failure ended the process from inside makeModelContainer.
        QVERIFY(child.exitCode() != 0);
        QVERIFY(child.readAllStandardError().startsWith("Could not create ModelContainer: "));
    }

    // The open library keeps its locks: a second opener, as another process would be, is refused
    // with a clear reason and cannot write it.
    void anOpenLibraryCannotBeOpenedTwice()
    {
        auto first = ModelContainer::open(storePath());
        first->mainContext().insert(Client::make(QStringLiteral("Acme")));
        first->mainContext().save();
        try {
            // The first container still holds the library, so the second open must throw with a
            // message naming the conflict. After the first is released, the saved client is read
            // back.
            ModelContainer::open(storePath());
            QFAIL("opened twice");
        } catch (const StoreError& error) {
            QVERIFY2(error.message().contains(QStringLiteral("using the library")), qPrintable(error.message()));
        }
        first.reset();
        QCOMPARE(ModelContainer::open(storePath())->mainContext().fetchCount<Client>(), 1);
    }

    // A copy the program was killed while making stays beside the library, as large as it; the
    // next open removes it with its journals, and nothing that only looks like one.
    void copiesLeftBehindAreRemovedOnOpen()
    {
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("linked.sqlite"));
        writeFile(target, "kept");
        // Left behind copies start with a dot, have six letters or digits after the dash, and end
        // in .sqlite, optionally followed by -journal or -wal. Each near miss breaks exactly one
        // of these points and must survive the open.
        const QStringList leftovers{QStringLiteral(".Pellwick-copy-a1B2c3.sqlite"),
                                    QStringLiteral(".Pellwick-copy-a1B2c3.sqlite-journal"),
                                    QStringLiteral(".Pellwick-copy-Zz09xY.sqlite-wal")};
        const QStringList nearMisses{QStringLiteral("Pellwick-copy-a1B2c3.sqlite"),
                                     QStringLiteral(".Pellwick-copy-a1B2c.sqlite"),
                                     QStringLiteral(".Pellwick-copy-a1B2c3d.sqlite"),
                                     QStringLiteral(".Pellwick-copy-a1_2c3.sqlite"),
                                     QStringLiteral(".Pellwick-copy-a1B2c3.sqlite.bak"),
                                     QStringLiteral(".Pellwick-copy-a1B2c3.sqlite-journal2")};
        for (const QString& name : leftovers + nearMisses)
            writeFile(folder.filePath(name), QByteArray("SQLite format 3").repeated(100));
        const QString link = folder.filePath(QStringLiteral(".Pellwick-copy-Link01.sqlite"));
        // A link and a folder that match the pattern are left in place as well, and the link's
        // target keeps its contents, so the cleanup never follows a link.
        QVERIFY(QFile::link(target, link));
        const QString subfolder = folder.filePath(QStringLiteral(".Pellwick-copy-Dir001.sqlite"));
        QVERIFY(QDir().mkpath(subfolder));

        QVERIFY(ModelContainer::open(folder.filePath(QStringLiteral("library.sqlite"))));
        for (const QString& name : leftovers)
            QVERIFY2(!QFileInfo::exists(folder.filePath(name)), qPrintable(name));
        for (const QString& name : nearMisses)
            QVERIFY2(QFileInfo::exists(folder.filePath(name)), qPrintable(name));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("kept"));
        QVERIFY(QFileInfo(subfolder).isDir());
    }

    // Only the process holding the library makes copies of it: an opener it refuses, and the
    // copy it opens for reading, leave every copy alone.
    void copiesUnderWayAreLeftAlone()
    {
        QTemporaryDir folder;
        const QString library = folder.filePath(QStringLiteral("library.sqlite"));
        auto first = ModelContainer::open(library);
        first->mainContext().insert(Client::make(QStringLiteral("Acme")));
        first->mainContext().save();
        const QString underWay = folder.filePath(QStringLiteral(".Pellwick-copy-a1B2c3.sqlite"));
        writeFile(underWay, "being copied");

        // The refused second opener leaves the copy in progress alone. So does makeCopy, which
        // gives a store with no entries here, since only a client was saved, and a file of its own
        // on disk.
        QVERIFY_THROWS_EXCEPTION(StoreError, ModelContainer::open(library));
        QVERIFY(QFileInfo::exists(underWay));
        const std::unique_ptr<SQLiteStore> copy = first->mainContext().store()->makeCopy();
        QCOMPARE(copy->entryCount(), 0);
        QVERIFY(QFileInfo::exists(underWay));
        QVERIFY(QFileInfo::exists(copy->path()));
    }

    void inMemoryLeavesTheDefaultLibraryAlone()
    {
        // true asks for a library kept in memory, so saving leaves no file at the default path.
        auto container = makeModelContainer(true);
        container->mainContext().insert(Client::make(QStringLiteral("Acme")));
        container->mainContext().save();
        QVERIFY(container->isStoredInMemoryOnly());
        QVERIFY(!QFile::exists(ModelContainer::defaultStorePath()));
    }

    void deletedRecordsStayValid()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto entry = TimeEntry::make(0, nullptr);
        context.insert(entry);
        context.save();
        // A deleted record keeps its context until the save, and afterwards it has none but can
        // still be read.
        context.deleteRecord(entry);
        QVERIFY(entry->isDeleted());
        QCOMPARE(entry->modelContext(), &context);
        context.save();
        QCOMPARE(entry->modelContext(), nullptr);
        QCOMPARE(entry->start(), 0.0);
    }

    // Records held elsewhere outlive their library without a link: the owners let go of their
    // lists first, so a large invoice's entries never leave its list one at a time.
    void recordsOutliveTheirLibraryUnlinked()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Harbor"));
        context.insert(client);
        auto project = Project::make(QStringLiteral("Site"), client);
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        context.insert(invoice);
        invoice->setClient(client);
        std::vector<TimeEntryPtr> entries;
        // The loop makes 2000 entries, each 30 seconds long, and bills all but every tenth, 1800
        // in all, on one invoice. Releasing the container must then clear every link in both
        // directions, leaving no unbilled time on the project.
        for (int i = 0; i < 2000; ++i) {
            entries.push_back(TimeEntry::make(i * 60.0, project));
            entries.back()->setEnd(i * 60.0 + 30);
            if (i % 10 != 0)
                entries.back()->setInvoice(invoice);
        }
        context.save();
        container.reset();
        for (const TimeEntryPtr& entry : entries) {
            QCOMPARE(entry->modelContext(), nullptr);
            QVERIFY(!entry->project() && !entry->invoice());
        }
        QVERIFY(invoice->entries().empty() && !invoice->client());
        QVERIFY(project->entries().empty() && !project->client());
        QCOMPARE(project->unbilledSeconds(), 0.0);
        QVERIFY(client->projects().empty() && client->invoices().empty());
    }

    // A list a library loads whole has room for what follows: the first record added after does
    // not copy it to a larger place.
    void listsLoadedWholeHaveRoomForMore()
    {
        std::vector<qint64> list;
        // Filling exactly the reserved 100,000 values and then adding 16 more must not move the
        // data. This shows reserveToFill reserves at least 16 places beyond the count it is given.
        reserveToFill(list, 100'000);
        for (qint64 i = 0; i < 100'000; ++i)
            list.push_back(i);
        const qint64* place = list.data();
        for (qint64 i = 0; i < 16; ++i)
            list.push_back(i);
        QCOMPARE(list.data(), place);
    }

    void changesAreAnnouncedOnceAndLiveQueriesFollow()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        QSignalSpy spy(&context, &ModelContext::changed);
        LiveQuery<Client> clients(context, {});
        QSignalSpy resultSpy(&clients, &LiveQueryBase::resultsChanged);
        auto client = Client::make(QStringLiteral("A"));
        context.insert(client);
        // The insert and the two renames, the second one to the same name, are announced as a
        // single change. The signal arrives later, which is why QTRY waits for it.
        client->setName(QStringLiteral("B"));
        client->setName(QStringLiteral("B"));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(resultSpy.count(), 1);
        QCOMPARE(clients.results().size(), size_t(1));
        context.deleteRecord(client);
        QTRY_COMPARE(resultSpy.count(), 2);
        QVERIFY(clients.results().empty());
    }

    // A live query fetches again only when records of its type changed; after a failed fetch any
    // change tries again.
    void liveQueriesFollowTheirTypeOnly()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        QSignalSpy spy(&context, &ModelContext::changed);
        LiveQuery<Client> clients(context, {});
        QSignalSpy resultSpy(&clients, &LiveQueryBase::resultsChanged);
        // Inserting a project announces a change, but the client query does not fetch again.
        context.insert(Project::make(QStringLiteral("Site"), nullptr));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(resultSpy.count(), 0);

        context.faults().fetch = true;
        // A failed fetch still reports new results, here an empty list, and marks the query so
        // that the next change of any type, here a project, fetches again.
        context.insert(Client::make(QStringLiteral("A")));
        QTRY_COMPARE(resultSpy.count(), 1);
        QVERIFY(clients.results().empty());
        context.faults().fetch = false;
        context.insert(Project::make(QStringLiteral("Other"), nullptr));
        QTRY_COMPARE(resultSpy.count(), 2);
        QCOMPARE(clients.results().size(), size_t(1));
    }

    // A sorted live query follows every change of order, and one that leaves the order alone
    // costs a comparison per record rather than a sort.
    void sortedLiveQueriesSortOnlyWhenTheOrderChanges()
    {
        auto container = ModelContainer::inMemory();
        auto& context = container->mainContext();
        int comparisons = 0;
        FetchDescriptor<Project> byName;
        byName.predicate = [](const Project& project) { return !project.isArchived(); };
        byName.sortBy = [&comparisons](const Project& a, const Project& b) {
            ++comparisons;
            return a.name() < b.name();
        };
        LiveQuery<Project> projects(context, byName);
        const auto names = [&projects] {
            QStringList listed;
            for (const ProjectPtr& project : projects.results())
                listed << project->name();
            return listed.join(u' ');
        };
        std::vector<ProjectPtr> made;
        // The eight names include two "b"s. Starting an entry on made[2], "a", changes that
        // project, and the re-check must take fewer comparisons than there are projects and leave
        // the order alone.
        for (const char* name : {"d", "b", "a", "c", "b", "e", "f", "g"})
            made.push_back(Project::make(QString::fromLatin1(name), nullptr));
        for (const ProjectPtr& project : made)
            context.insert(project);
        QTRY_COMPARE(names(), QStringLiteral("a b b c d e f g"));

        // An entry started on a project changes the project, not the order.
        comparisons = 0;
        context.insert(TimeEntry::make(0, made[2]));
        QTRY_VERIFY(comparisons > 0);
        QVERIFY(comparisons < int(made.size()));
        QCOMPARE(names(), QStringLiteral("a b b c d e f g"));

        // Equal names keep their rows' order; a new name, an archived and a deleted project move.
        made[1]->setName(QStringLiteral("h"));
        QTRY_COMPARE(names(), QStringLiteral("a b c d e f g h"));
        // Renaming made[4] to "h" ties it with made[1]. Equal names keep row order, so made[1]
        // stays at index 6. Archiving "c" fails the predicate and deleting "d" removes it, leaving
        // six names.
        made[4]->setName(QStringLiteral("h"));
        QTRY_COMPARE(names(), QStringLiteral("a c d e f g h h"));
        QCOMPARE(projects.results().at(6), made[1]);
        made[3]->setArchived(true);
        context.deleteRecord(made[0]);
        QTRY_COMPARE(names(), QStringLiteral("a e f g h h"));
    }

    void nameCollation_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("order");
        struct Pair
        {
            const char* name;
            const char* first;
            const char* second;
            int order;
        };
        const Pair pairs[] = {
            {"numbers by value", "Project 2", "Project 10", -1},
            {"numbers before case", "project 2", "Project 10", -1},
            {"case ignored", "alpha", "Beta", -1},
            {"case ignored, capital first", "Zeta", "alpha", 1},
            {"case alone is equal", "design", "Design", 0},
            {"accented letter by its base", "Ärger", "Zebra", -1},
        };
        // The same order in en_US, in the C/POSIX locale, and in the locale the test runs under.
        for (const char* locale : {"en_US", "C", "system"}) {
            for (const Pair& pair : pairs) {
                QTest::addRow("%s: %s", locale, pair.name)
                    << locale << QString::fromUtf8(pair.first) << QString::fromUtf8(pair.second) << pair.order;
            }
        }
    }
    void nameCollation()
    {
        QFETCH(QString, locale);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, order);
        const NameCollator own{QLocale(locale)};
        const NameCollator& collator = locale == "system" ? NameCollator::shared() : own;
        QCOMPARE(collator.compare(first, second), order);
        // Swapping the arguments must flip the sign, and equal names stay at 0.
        QCOMPARE(collator.compare(second, first), -order);
    }
};

// main replaces QTEST_GUILESS_MAIN so the child process started by
// makeModelContainerStopsOnAForeignLibrary can open the default library before any test runs.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Child mode for the fatal-stop test: open the default library and report.
    if (qEnvironmentVariableIsSet("PELLWICK_OPEN_DEFAULT_STORE")) {
        makeModelContainer(false);
        return 0;
    }
    StoreTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_store.moc"
