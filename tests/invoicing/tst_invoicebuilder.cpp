/*
 * Checks how InvoiceBuilder picks a client's billable time entries, builds and saves a draft
 * invoice from them, numbers it from a BusinessProfile, sets its due date, renumbers it and
 * deletes it. Each test sets up a Library, adds entries through it and asks a fresh builder that
 * shares the Library's context, fake clock and calendar. Faults set on the context make fetches,
 * counts or saves fail, so the tests can check that a failed call throws and takes back only its
 * own changes. buildErrorOf turns an expected BuildError into its kind for comparison.
 */
#include "invoicing/InvoiceBuilder.h"
#include "model/ModelContainer.h"

#include "FakeClock.h"
#include "TestCalendars.h"

#include <QTemporaryDir>
#include <QtTest>
#include <limits>

namespace {

// A client with one project at 120.00 per hour and a March 2026 period, in memory or in a file.
struct Library
{
    // Members are built in declaration order, so folder exists before the container may open a
    // file in it, and container exists before context binds to its main context. The clock stands
    // at 10:00 on 20 March 2026 in the given calendar, inside the March period.
    explicit Library(bool inFile = false, Calendar cal = TestCalendars::berlin())
        : calendar(cal),
          clock(TestCalendars::at(cal, 2026, 3, 20, 10)),
          container(inFile ? ModelContainer::open(folder.filePath(QStringLiteral("Pellwick.sqlite")))
                           : ModelContainer::inMemory()),
          context(container->mainContext())
    {
        // The client's rate is 12000 cents, 120.00 per hour; deleteReleasesEntries expects it as
        // the frozen rate because the project has no override there.
        client = Client::make(QStringLiteral("Acme"));
        client->setCurrencyCode(QStringLiteral("EUR"));
        client->setHourlyRateCents(12000);
        context.insert(client);
        project = Project::make(QStringLiteral("Design"), client);
        // The period runs from 1 March up to 1 April, and eligibility probes both of these ends.
        from = TestCalendars::at(calendar, 2026, 3, 1);
        to = TestCalendars::at(calendar, 2026, 4, 1);
        // Saving here leaves nothing pending, so later hasChanges checks see only what the builder
        // did.
        context.save();
    }

    // Inserts an entry that starts at start and ends seconds later; onProject may be null, which
    // eligibility uses for an entry without a project.
    TimeEntryPtr entry(Instant start, double seconds, const ProjectPtr& onProject)
    {
        auto e = TimeEntry::make(start, onProject);
        context.insert(e);
        e->setEnd(start + seconds);
        return e;
    }
    // A finished one-hour entry on the fixture's project.
    TimeEntryPtr entry(Instant start) { return entry(start, 3600, project); }

    // A new builder on each call; it works through the shared context, so separate builders see
    // each other's saves.
    InvoiceBuilder builder() { return InvoiceBuilder(context, clock.clock(), calendar); }

    // An invoice numbered `number` of another period, saved.
    void existingInvoice(const QString& number)
    {
        auto invoice = Invoice::make(number, 0, 0, 0, 0);
        context.insert(invoice);
        // Setting the client puts the invoice in client->invoices() and makes its number count as
        // used when numbering and renumbering.
        invoice->setClient(client);
        context.save();
    }

    // Counts invoices in the store, so an invoice the builder inserted and then took back does not
    // count.
    qsizetype invoiceCount() const { return context.fetchCount<Invoice>(); }

    QTemporaryDir folder;
    Calendar calendar;
    FakeClock clock;
    std::unique_ptr<ModelContainer> container;
    ModelContext& context;
    ClientPtr client;
    ProjectPtr project;
    Instant from = 0;
    Instant to = 0;
};

// Runs call and returns the kind of a BuildError it throws, or nullopt if it returns normally; any
// other exception, such as StoreError, passes through to the test.
template <class F>
std::optional<BuildError::Kind> buildErrorOf(F&& call)
{
    try {
        call();
    } catch (const BuildError& error) {
        return error.kind();
    }
    return std::nullopt;
}

} // namespace

class InvoiceBuilderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only finished entries on the client's own projects that start in [from, to) and have no
    // invoice are eligible, ordered by start; an entry that runs past to still counts, since only
    // its start is tested.
    void eligibility()
    {
        Library library;
        // Same name as the fixture client, so its project must be excluded by identity, not by
        // name.
        auto otherClient = Client::make(QStringLiteral("Acme"));
        library.context.insert(otherClient);
        auto otherProject = Project::make(QStringLiteral("Design"), otherClient);
        auto clientless = Project::make(QStringLiteral("Loose"), nullptr);
        library.context.insert(clientless);

        auto lastSecond = library.entry(library.to - 1);
        auto first = library.entry(library.from, 60, library.project);
        auto overrunning = library.entry(library.to - 10, 7200, library.project);
        // Starts exactly at to, so the half-open period excludes it; the next entry starts one
        // second before from.
        library.entry(library.to);
        library.entry(library.from - 1);
        library.entry(library.from + 100, 60, otherProject);
        library.entry(library.from + 100, 60, clientless);
        library.entry(library.from + 100, 60, nullptr);
        // Inserted without an end, so it is still running and left out.
        library.context.insert(TimeEntry::make(library.from + 200, library.project));
        auto billed = library.entry(library.from + 300);
        // Linked to an invoice, so already billed and left out.
        billed->setInvoice(Invoice::make(QStringLiteral("X"), 0, 0, 0, 0));

        const auto eligible = library.builder().eligibleEntries(library.client, library.from, library.to);
        // Ordered by start: first at from, overrunning at to - 10, lastSecond at to - 1.
        QCOMPARE(eligible, (std::vector<TimeEntryPtr>{first, overrunning, lastSecond}));

        // A failing fetch gives an empty list rather than an exception, so the build reports
        // noEntries and the profile keeps its default values.
        library.context.faults().fetch = true;
        QVERIFY(library.builder().eligibleEntries(library.client, library.from, library.to).empty());
        BusinessProfile profile;
        QCOMPARE(buildErrorOf(
                     [&] { library.builder().buildInvoice(library.client, library.from, library.to, 0, profile); }),
                 BuildError::Kind::noEntries);
        QCOMPARE(profile, BusinessProfile{});
    }

    void buildsASavedDraft()
    {
        Library library;
        library.client->setDueDays(30);
        // Two hours after from, with a rate already frozen at 5000 that the build is expected to
        // replace.
        auto older = library.entry(library.from + 7200);
        older->setBilledRateCents(5000);
        // Half an hour, one day later; the project override of 15000 is set only after both
        // entries exist.
        auto newer = library.entry(library.from + 86400, 1800, library.project);
        library.project->setRateOverrideCents(15000);
        library.context.save();

        BusinessProfile profile;
        profile.roundingMinutes = 15;
        // 825 basis points is 8.25 % tax; the profile's 15-minute rounding is copied onto the
        // invoice.
        auto invoice = library.builder().buildInvoice(library.client, library.from, library.to, 825, profile);

        // The build saves its own work, leaving nothing pending.
        QVERIFY(!library.context.hasChanges());
        // With a default profile the sequence starts at 1 and is padded to three digits.
        QCOMPARE(invoice->number(), QStringLiteral("INV-2026-001"));
        QCOMPARE(invoice->client(), library.client);
        QCOMPARE(invoice->issueDate(), library.clock.now());
        QCOMPARE(invoice->periodStart(), library.from);
        QCOMPARE(invoice->periodEnd(), library.to);
        QCOMPARE(invoice->taxRateBasisPoints(), qint64(825));
        QCOMPARE(invoice->roundingMinutes(), qint64(15));
        QCOMPARE(invoice->currencyCode(), QStringLiteral("EUR"));
        QCOMPARE(invoice->statusRaw(), QStringLiteral("draft"));
        QVERIFY(invoice->showsEntryDetails());
        // Entries come back ordered by start.
        QCOMPARE(invoice->entries(), (std::vector<TimeEntryPtr>{older, newer}));
        // The project's current rate replaces a rate frozen earlier.
        QCOMPARE(older->billedRateCents(), std::optional<qint64>(15000));
        QCOMPARE(newer->billedRateCents(), std::optional<qint64>(15000));

        // The snapshot holds the invoice's own sequence number and year; the profile moves on.
        BusinessProfile snapshot = profile;
        // The snapshot keeps 1, the number this invoice used, while the live profile has already
        // advanced to 2.
        snapshot.nextInvoiceNumber = 1;
        QCOMPARE(invoice->snapshotProfile(BusinessProfile{}), snapshot);
        QCOMPARE(profile.nextInvoiceNumber, qint64(2));
        QCOMPARE(profile.numberingYear, qint64(2026));

        // The same period again has nothing left to bill and leaves the profile alone.
        const BusinessProfile before = profile;
        QCOMPARE(buildErrorOf(
                     [&] { library.builder().buildInvoice(library.client, library.from, library.to, 0, profile); }),
                 BuildError::Kind::noEntries);
        QCOMPARE(profile, before);
    }

    void numbering_data()
    {
        // Each row gives the yearly-restart flag, the stored numbering year and next number,
        // numbers used by saved invoices, and the expected number and next value after a build
        // with the clock in 2026.
        QTest::addColumn<bool>("resetYearly");
        QTest::addColumn<qint64>("numberingYear");
        QTest::addColumn<qint64>("next");
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("nextAfter");

        // Rows at this limit show the counter saturating: from largest - 1 it advances to largest,
        // and from largest it stays there, while the number text prints the value in full.
        const qint64 largest = std::numeric_limits<qint64>::max();
        QTest::newRow("first") << false << qint64(0) << qint64(1) << QStringList{} << "INV-2026-001" << qint64(2);
        QTest::newRow("skips used numbers")
            << false << qint64(2026) << qint64(1) << QStringList{"INV-2026-001", "INV-2026-002"} << "INV-2026-003"
            << qint64(4);
        // A stored year of 2025 differs from the clock's 2026, so with restart on, 57 gives way to
        // 1.
        QTest::newRow("yearly restart") << true << qint64(2025) << qint64(57) << QStringList{} << "INV-2026-001"
                                        << qint64(2);
        QTest::newRow("yearly restart skips used")
            << true << qint64(2025) << qint64(57) << QStringList{"INV-2026-001"} << "INV-2026-002" << qint64(3);
        // With restart off the counter carries over; INV-2025-057 does not clash, because the new
        // number carries the year 2026.
        QTest::newRow("restart off continues")
            << false << qint64(2025) << qint64(58) << QStringList{"INV-2025-057"} << "INV-2026-058" << qint64(59);
        // A numbering year of 0 means none was stored yet, so it does not trigger a restart even
        // with the flag on.
        QTest::newRow("no restart before a first year")
            << true << qint64(0) << qint64(57) << QStringList{} << "INV-2026-057" << qint64(58);
        QTest::newRow("same year") << true << qint64(2026) << qint64(5) << QStringList{} << "INV-2026-005" << qint64(6);
        // Three digits is a minimum width, so 1000 prints in full.
        QTest::newRow("four digits") << false << qint64(2026) << qint64(1000) << QStringList{} << "INV-2026-1000"
                                     << qint64(1001);
        QTest::newRow("counter stops at the largest number")
            << false << qint64(2026) << largest - 1 << QStringList{} << "INV-2026-9223372036854775806" << largest;
        QTest::newRow("largest number does not overflow")
            << false << qint64(2026) << largest << QStringList{} << "INV-2026-9223372036854775807" << largest;
    }

    void numbering()
    {
        QFETCH(bool, resetYearly);
        QFETCH(qint64, numberingYear);
        QFETCH(qint64, next);
        QFETCH(QStringList, used);
        QFETCH(QString, number);
        QFETCH(qint64, nextAfter);

        Library library;
        for (const QString& u : used)
            library.existingInvoice(u);
        library.entry(library.from);
        BusinessProfile profile;
        profile.resetNumberingYearly = resetYearly;
        profile.numberingYear = numberingYear;
        profile.nextInvoiceNumber = next;

        auto invoice = library.builder().buildInvoice(library.client, library.from, library.to, 0, profile);
        QCOMPARE(invoice->number(), number);
        QCOMPARE(profile.nextInvoiceNumber, nextAfter);
        // Whatever year was stored, the build records the clock's year.
        QCOMPARE(profile.numberingYear, qint64(2026));
    }

    void failedBuildUndoesOnlyItself_data()
    {
        QTest::addColumn<bool>("inFile");
        QTest::addColumn<bool>("countFails");
        QTest::addColumn<qint64>("nextAfterFailure");
        // The count cannot see INV-2026-001 is taken, so the build takes it and the save refuses
        // the second invoice with that number.
        QTest::newRow("failed count, memory") << false << true << qint64(1);
        QTest::newRow("failed count, file") << true << true << qint64(1);
        // The build skips to INV-2026-002, then the save fails.
        QTest::newRow("failed save, memory") << false << false << qint64(2);
        QTest::newRow("failed save, file") << true << false << qint64(2);
    }

    void failedBuildUndoesOnlyItself()
    {
        QFETCH(bool, inFile);
        QFETCH(bool, countFails);
        QFETCH(qint64, nextAfterFailure);
        Library library(inFile);
        // INV-2026-001 is taken, and the stored year 2025 with restart on sends the counter back
        // to 1, so the build meets the taken number first.
        library.existingInvoice(QStringLiteral("INV-2026-001"));
        auto entry = library.entry(library.from);
        // A saved frozen rate of 5000 shows whether the build's new rate of 12000 was taken back.
        entry->setBilledRateCents(5000);
        library.context.save();
        // An unsaved edit made elsewhere before the build.
        library.client->setName(QStringLiteral("Acme Ltd"));

        BusinessProfile profile;
        profile.resetNumberingYearly = true;
        profile.numberingYear = 2025;
        profile.nextInvoiceNumber = 40;
        (countFails ? library.context.faults().count : library.context.faults().save) = true;
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 library.builder().buildInvoice(library.client, library.from, library.to, 0, profile));
        // Faults are cleared so the checks below and the second build can reach the store.
        library.context.faults() = {};

        // No invoice, no linked entry, the old frozen rate.
        QCOMPARE(library.invoiceCount(), qsizetype(1));
        // The client's relationship drops the failed invoice too, leaving only INV-2026-001.
        QCOMPARE(library.client->invoices().size(), size_t(1));
        QVERIFY(!entry->invoice());
        QCOMPARE(entry->billedRateCents(), std::optional<qint64>(5000));
        // The profile keeps the restart, the year and any skipped number, not the final advance.
        QCOMPARE(profile.nextInvoiceNumber, nextAfterFailure);
        QCOMPARE(profile.numberingYear, qint64(2026));
        // The edit made before the build is still pending and saves.
        QCOMPARE(library.client->name(), QStringLiteral("Acme Ltd"));
        QVERIFY(library.context.hasChanges());
        library.context.save();

        // Both kinds of row end here: from 1 after a failed count the build skips 001, from 2 it
        // uses 002, and either way the counter ends at 3.
        auto invoice = library.builder().buildInvoice(library.client, library.from, library.to, 0, profile);
        QCOMPARE(invoice->number(), QStringLiteral("INV-2026-002"));
        QCOMPARE(profile.nextInvoiceNumber, qint64(3));
    }

    void dueDates_data()
    {
        // Each row gives the calendar, the local issue time, the client's due days (empty to use
        // the profile's), and the expected local due time.
        QTest::addColumn<Calendar>("calendar");
        QTest::addColumn<QDateTime>("issued");
        QTest::addColumn<std::optional<qint64>>("clientDays");
        QTest::addColumn<QDateTime>("due");

        const Calendar berlin = TestCalendars::berlin();
        const Calendar newYork = TestCalendars::newYork();
        auto local = [](const Calendar& c, int y, int m, int d, int h) {
            return QDateTime(QDate(y, m, d), QTime(h, 0), c.timeZone);
        };
        // 14 days after 20 March in Berlin crosses the change to summer time yet lands at the same
        // 10:00 local time, only 13 days and 23 hours later.
        QTest::newRow("profile's 14 days across spring DST")
            << berlin << local(berlin, 2026, 3, 20, 10) << std::optional<qint64>() << local(berlin, 2026, 4, 3, 10);
        // 30 days after 20 October in New York crosses the return to standard time, still at 9:00
        // local, so one hour longer than 30 × 24 hours.
        QTest::newRow("client's 30 days across autumn DST")
            << newYork << local(newYork, 2026, 10, 20, 9) << std::optional<qint64>(30)
            << local(newYork, 2026, 11, 19, 9);
        QTest::newRow("client's 0 days") << berlin << local(berlin, 2026, 3, 20, 10) << std::optional<qint64>(0)
                                         << local(berlin, 2026, 3, 20, 10);
        // Day counts the calendar cannot add, at either extreme, leave the due date on the issue
        // date.
        QTest::newRow("days the calendar cannot add")
            << berlin << local(berlin, 2026, 3, 20, 10) << std::optional<qint64>(std::numeric_limits<qint64>::max())
            << local(berlin, 2026, 3, 20, 10);
        QTest::newRow("days before the calendar's start")
            << berlin << local(berlin, 2026, 3, 20, 10) << std::optional<qint64>(std::numeric_limits<qint64>::min())
            << local(berlin, 2026, 3, 20, 10);
    }

    void dueDates()
    {
        QFETCH(Calendar, calendar);
        QFETCH(QDateTime, issued);
        QFETCH(std::optional<qint64>, clientDays);
        QFETCH(QDateTime, due);

        Library library(false, calendar);
        // A fraction of a millisecond that calendar arithmetic would lose.
        library.clock.set(toInstant(issued) + 0.0004);
        library.client->setDueDays(clientDays);
        // One entry so the build has something to bill.
        library.entry(library.from);
        BusinessProfile profile;
        auto invoice = library.builder().buildInvoice(library.client, library.from, library.to, 0, profile);
        QCOMPARE(invoice->issueDate(), library.clock.now());
        // The due date keeps the same sub-millisecond fraction as the issue date.
        QCOMPARE(invoice->dueDate(), toInstant(due) + 0.0004);
    }

    void renumber_data()
    {
        // Each row gives the invoice's raw status, the typed text, whether counting fails, the
        // expected error, and the number the invoice holds afterwards.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("countFails");
        QTest::addColumn<std::optional<BuildError::Kind>>("error");
        QTest::addColumn<QString>("number");

        using Kind = BuildError::Kind;
        const QString current = QStringLiteral("INV-2026-001");
        // Non-draft statuses are refused before the text is looked at, even when it is empty.
        QTest::newRow("paid with empty text") << "paid"
                                              << "" << false << std::optional(Kind::notDraft) << current;
        QTest::newRow("sent") << "sent"
                              << "INV-7" << false << std::optional(Kind::notDraft) << current;
        QTest::newRow("blank text") << "draft"
                                    << " \n\t" << false << std::optional(Kind::emptyNumber) << current;
        // Blanks are trimmed before the duplicate check, so this matches the saved INV-2026-002.
        QTest::newRow("in use, with blanks")
            << "draft"
            << " INV-2026-002 " << false << std::optional(Kind::duplicateNumber) << current;
        QTest::newRow("trimmed") << "draft"
                                 << "  INV-7\n"
                                 << false << std::optional<Kind>() << "INV-7";
        // Status text is matched exactly, so capitalised Sent is not the sent status and
        // renumbering goes ahead.
        QTest::newRow("unknown status counts as draft") << "Sent"
                                                        << "INV-7" << false << std::optional<Kind>() << "INV-7";
        // A failed count does not stop renumbering to a free number; the save still succeeds.
        QTest::newRow("failed count is ignored") << "draft"
                                                 << "INV-7" << true << std::optional<Kind>() << "INV-7";
    }

    void renumber()
    {
        QFETCH(QString, status);
        QFETCH(QString, typed);
        QFETCH(bool, countFails);
        QFETCH(std::optional<BuildError::Kind>, error);
        QFETCH(QString, number);

        Library library;
        // With INV-2026-002 taken and a default profile, the built invoice gets INV-2026-001.
        library.existingInvoice(QStringLiteral("INV-2026-002"));
        library.entry(library.from);
        BusinessProfile profile;
        auto invoice = library.builder().buildInvoice(library.client, library.from, library.to, 0, profile);
        invoice->setStatusRaw(status);
        library.context.save();

        library.context.faults().count = countFails;
        QCOMPARE(buildErrorOf([&] { library.builder().renumberInvoice(invoice, typed); }), error);
        QCOMPARE(invoice->number(), number);
        // Neither an error nor a successful renumber leaves changes pending.
        QVERIFY(!library.context.hasChanges());
    }

    void renumberToTheSameNumberDoesNotSave()
    {
        Library library;
        library.existingInvoice(QStringLiteral("INV-1"));
        auto invoice = library.client->invoices().front();
        library.context.faults().save = true;
        // After trimming, the text equals the current number, so no save runs and the armed save
        // fault never fires.
        library.builder().renumberInvoice(invoice, QStringLiteral("  INV-1 \n"));
        QCOMPARE(invoice->number(), QStringLiteral("INV-1"));
    }

    // A failed save takes the new number back, so it never blocks later saves.
    void failedRenumberUndoesItself()
    {
        Library library;
        library.existingInvoice(QStringLiteral("INV-1"));
        library.existingInvoice(QStringLiteral("INV-2"));
        auto invoice = library.client->invoices().front();
        // With counting failed the duplicate INV-2 passes the check and the save refuses it, so
        // the call throws StoreError and must restore INV-1.
        library.context.faults().count = true;
        QVERIFY_THROWS_EXCEPTION(StoreError, library.builder().renumberInvoice(invoice, QStringLiteral("INV-2")));
        QCOMPARE(invoice->number(), QStringLiteral("INV-1"));
        QVERIFY(!library.context.hasChanges());
    }

    void deleteReleasesEntries()
    {
        Library library;
        auto first = library.entry(library.from);
        auto second = library.entry(library.from + 7200);
        BusinessProfile profile;
        auto invoice = library.builder().buildInvoice(library.client, library.from, library.to, 0, profile);
        // Marked paid, so deletion is checked on an invoice that renumbering would refuse.
        invoice->setStatus(InvoiceStatus::paid, library.from);
        library.context.save();

        library.context.faults().save = true;
        QVERIFY_THROWS_EXCEPTION(StoreError, library.builder().deleteInvoice(invoice));
        QVERIFY(!invoice->isDeleted());
        QCOMPARE(invoice->entries(), (std::vector<TimeEntryPtr>{first, second}));
        // 12000 is the client rate frozen by the build, since the project has no override.
        QCOMPARE(first->billedRateCents(), std::optional<qint64>(12000));
        QVERIFY(!library.context.hasChanges());

        library.context.faults().save = false;
        library.builder().deleteInvoice(invoice);
        // The deleted invoice leaves the context, while its entries stay in it, unlinked and with
        // no frozen rate.
        QCOMPARE(invoice->modelContext(), nullptr);
        QCOMPARE(library.invoiceCount(), qsizetype(0));
        for (const auto& entry : {first, second}) {
            QCOMPARE(entry->modelContext(), &library.context);
            QVERIFY(!entry->invoice());
            QVERIFY(!entry->billedRateCents());
        }
        // Both entries can be billed again for the same period.
        QCOMPARE(library.builder().eligibleEntries(library.client, library.from, library.to).size(), size_t(2));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(InvoiceBuilderTest)
#include "tst_invoicebuilder.moc"
