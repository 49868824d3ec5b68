// The timer's sums, recent projects and last stopped entry come from an index kept up to date with
// every change, the projects' budget and unbilled sums from sums kept as entries change; after
// every kind of change they must equal a full scan of the store.
#include "FakeClock.h"
#include "TestCalendars.h"

#include "exchange/BackupExporter.h"
#include "exchange/CSVImporter.h"
#include "model/ModelContainer.h"
#include "model/NameCollator.h"
#include "model/SavepointGuard.h"
#include "model/TimeValue.h"
#include "model/TimerService.h"

#include <QTemporaryDir>
#include <QtTest>
#include <random>
#include <unordered_set>

using TestCalendars::at;

namespace {

// The sums and lists as the timer defines them, by a scan of every entry.
struct FullScan
{
    ModelContext& context;
    Instant now;

    double tracked(Instant s0, Instant s1) const
    {
        double sum = 0;
        for (const TimeEntryPtr& e : context.fetch<TimeEntry>()) {
            if (!(e->start() < s1 && (e->start() >= s0 - 86400 || !e->end())))
                continue;
            const double clipped = std::min(s1, e->end().value_or(now)) - std::max(s0, e->start());
            if (clipped > 0)
                sum += clipped;
        }
        return sum;
    }

    TimeEntryPtr lastStopped() const
    {
        const auto stopped = context.fetch<TimeEntry>({
            .predicate = [](const TimeEntry& e) { return e.end().has_value(); },
            .fetchLimit = 20,
            .sortKey = [](const TimeEntry& e) { return *e.end(); },
            .descending = true,
        });
        for (const TimeEntryPtr& e : stopped) {
            if (e->project() && !e->project()->isArchived())
                return e;
        }
        return nullptr;
    }

    // The share of its budget each project has used, by reading every entry in its list.
    std::optional<double> budgetFraction(const Project& project) const
    {
        if (!project.budgetHours() || *project.budgetHours() < 1)
            return std::nullopt;
        double sum = 0;
        for (const TimeEntryPtr& e : project.entries())
            sum += e->end().value_or(now) - e->start();
        return sum / (double(*project.budgetHours()) * 3600.0);
    }

    // A project's own sums: its budget, its finished time, and the time and value of what is
    // unbilled (each entry at its billed rate, else the project's rate of now).
    void compareProjectSums() const
    {
        for (const ProjectPtr& p : context.fetch<Project>()) {
            QCOMPARE(p->budgetFraction(now), budgetFraction(*p));
            double finished = 0;
            double unbilled = 0;
            qint64 value = 0;
            for (const TimeEntryPtr& e : p->entries()) {
                if (!e->end())
                    continue;
                const double seconds = *e->end() - e->start();
                finished += seconds;
                if (e->invoice())
                    continue;
                unbilled += seconds;
                value = TimeValue::addCents(value, TimeValue::valueOfTime(seconds, e->effectiveRateCents()));
            }
            QCOMPARE(p->finishedSeconds(), finished);
            QCOMPARE(p->unbilledSeconds(), unbilled);
            QCOMPARE(p->unbilledCents(), value);
        }
    }

    std::vector<ProjectPtr> recent(int limit) const
    {
        std::vector<ProjectPtr> result;
        std::unordered_set<const Project*> taken;
        const auto take = [&](const ProjectPtr& p) {
            if (result.size() < size_t(limit) && p && !p->isArchived() && taken.insert(p.get()).second)
                result.push_back(p);
        };
        for (const TimeEntryPtr& e : context.fetch<TimeEntry>({
                 .fetchLimit = 200,
    .sortKey = [](const TimeEntry& e) { return e.start(); },
    .descending = true,
             }))
            take(e->project());
        for (const ProjectPtr& p : context.fetch<Project>({{}, [](const Project&a, const Project&b) {
                                                               return NameCollator::shared().lessThan(a.name(),
                                                                                                      b.name());
                                                           }}))
            take(p);
        return result;
    }
};

} // namespace

class TimerSumsTest : public QObject
{
    Q_OBJECT

private:
    Calendar berlin = TestCalendars::berlin();
    // Days around the spring change (30 March 2025, 23 hours) and the autumn one (26 October, 25).
    std::vector<Instant> checkTimes = {
        at(berlin, 2025, 3, 30, 0, 30), at(berlin, 2025, 3, 30, 23, 59), at(berlin, 2025, 3, 31, 0, 0),
        at(berlin, 2025, 4, 2, 12),     at(berlin, 2025, 10, 26, 2, 30), at(berlin, 2025, 10, 27, 9),
    };
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TimerService> timer;
    std::vector<ProjectPtr> projects;
    std::vector<InvoicePtr> invoices;
    std::mt19937 random{17};

    ModelContext& context() { return container->mainContext(); }

    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }

    // Whole minutes, so sums in any order are exact.
    Instant someInstant()
    {
        const Instant base = checkTimes[size_t(pick(int(checkTimes.size())))];
        return base + 60.0 * (pick(6 * 24 * 60) - 4 * 24 * 60);
    }

    ProjectPtr someProject() { return pick(8) == 0 ? nullptr : projects[size_t(pick(int(projects.size())))]; }

    // An invoice still in the store, or none.
    InvoicePtr someInvoice()
    {
        const InvoicePtr invoice = invoices[size_t(pick(int(invoices.size())))];
        return pick(4) != 0 && invoice->modelContext() && !invoice->isDeleted() ? invoice : nullptr;
    }

    std::optional<qint64> someRate() { return pick(3) == 0 ? std::nullopt : std::optional<qint64>(pick(4) * 4567); }

    TimeEntryPtr someEntry()
    {
        const auto all = context().fetch<TimeEntry>();
        return all.empty() ? nullptr : all[size_t(pick(int(all.size())))];
    }

    TimeEntryPtr insertEntry(bool finished)
    {
        const Instant start = someInstant();
        auto entry = TimeEntry::make(start, someProject());
        context().insert(entry);
        if (finished)
            entry->setEnd(start + 60.0 * pick(14 * 60));
        return entry;
    }

    void makeProjects(ModelContext& into)
    {
        projects.clear();
        for (int c = 0; c < 3; ++c) {
            auto client = Client::make(QStringLiteral("Client %1").arg(c));
            into.insert(client);
            for (int p = 0; p < 3; ++p) {
                projects.push_back(Project::make(QStringLiteral("Project %1-%2").arg(c).arg(p), client));
                if (p != 1)
                    projects.back()->setBudgetHours(1 + c + p);
            }
            client->setHourlyRateCents(9000 + 1000 * c);
            auto invoice = Invoice::make(QStringLiteral("T-%1").arg(c), checkTimes.front(), checkTimes.front(),
                                         checkTimes.front(), checkTimes.front());
            into.insert(invoice);
            invoice->setClient(client);
            invoices.push_back(invoice);
        }
        into.save();
    }

    // One random change of any kind the screens and the timer make.
    void change()
    {
        switch (pick(18)) {
        case 0:
        case 1:
            insertEntry(true);
            break;
        case 2:
            insertEntry(false);
            break;
        case 3:
            if (auto e = someEntry())
                e->setStart(someInstant());
            break;
        case 4:
            if (auto e = someEntry())
                e->setEnd(pick(4) == 0 ? std::nullopt : std::optional<Instant>(e->start() + 60.0 * pick(30 * 60)));
            break;
        case 5:
            if (auto e = someEntry())
                e->setProject(someProject());
            break;
        case 6:
            if (auto e = someEntry())
                context().deleteRecord(e);
            break;
        case 7:
            context().save();
            break;
        case 8:
            context().rollback();
            break;
        case 9: {
            // Undone when the guard ends.
            const SavepointGuard savepoint(context());
            for (int i = pick(40); i > 0; --i)
                insertEntry(pick(3) != 0);
            if (auto e = someEntry())
                context().deleteRecord(e);
            break;
        }
        case 10:
            clock->set(someInstant());
            if (auto p = someProject())
                timer->startTracking(p);
            break;
        case 11:
            clock->advance(60.0 * pick(600));
            if (pick(2))
                timer->stopTracking();
            else if (auto last = timer->lastStoppedEntry())
                timer->continueTracking(last);
            break;
        case 12:
            if (auto p = projects[size_t(pick(int(projects.size())))]; !p->isDeleted())
                p->setArchived(!p->isArchived());
            break;
        case 13:
            // A whole project at once, with its entries.
            if (pick(6) == 0) {
                auto p = projects[size_t(pick(int(projects.size())))];
                context().deleteRecord(p);
            }
            break;
        case 14:
            // Billed, or released again.
            if (auto e = someEntry()) {
                e->setInvoice(someInvoice());
                e->setBilledRateCents(e->invoice() ? someRate() : std::nullopt);
            }
            break;
        case 15:
            if (auto e = someEntry())
                e->setBilledRateCents(someRate());
            break;
        case 16:
            // The project's rate, or its client's, changes the value of its unbilled time.
            if (auto p = someProject(); p && !p->isDeleted()) {
                if (pick(2) == 0)
                    p->setRateOverrideCents(someRate());
                else if (p->client())
                    p->client()->setHourlyRateCents(someRate().value_or(0));
            }
            break;
        case 17:
            // An invoice deleted releases its entries.
            if (auto invoice = someInvoice(); invoice && pick(4) == 0)
                context().deleteRecord(invoice);
            break;
        }
    }

    void compareWithFullScan()
    {
        const Instant saved = clock->now();
        for (Instant t : checkTimes) {
            clock->set(t);
            const FullScan scan{context(), t};
            const QDate day = berlin.date(t);
            const Instant dayStart = berlin.startOfDay(day);
            const Instant dayEnd = berlin.startOfDay(day.addDays(1));
            QCOMPARE(timer->todaySeconds(berlin), scan.tracked(dayStart, dayEnd));
            const QDate monday = day.addDays(1 - day.dayOfWeek());
            QCOMPARE(timer->weekSeconds(berlin),
                     scan.tracked(berlin.startOfDay(monday), berlin.startOfDay(monday.addDays(7))));
            scan.compareProjectSums();
            if (QTest::currentTestFailed())
                return;
        }
        clock->set(saved);
        const FullScan scan{context(), saved};
        QCOMPARE(timer->lastStoppedEntry(), scan.lastStopped());
        QCOMPARE(timer->recentProjects(7), scan.recent(7));
        QCOMPARE(timer->recentProjects(1), scan.recent(1));
    }

private Q_SLOTS:
    void init()
    {
        container = ModelContainer::inMemory();
        clock = std::make_unique<FakeClock>(checkTimes.front());
        timer = std::make_unique<TimerService>(context(), clock->clock());
        makeProjects(context());
    }

    void cleanup()
    {
        timer.reset();
        projects.clear();
        invoices.clear();
        container.reset();
    }

    void followsEveryKindOfChange()
    {
        for (int i = 0; i < 300; ++i)
            insertEntry(i % 40 != 0);
        context().save();
        compareWithFullScan();
        for (int step = 0; step < 600; ++step) {
            // Sometimes several changes reach the index at once.
            for (int n = pick(3) == 0 ? 1 + pick(50) : 1; n > 0; --n)
                change();
            compareWithFullScan();
        }
    }

    void followsRestoreAndImport()
    {
        for (int i = 0; i < 200; ++i)
            insertEntry(i % 50 != 0);
        context().save();
        const BackupExporter::Backup backup = BackupExporter::makeBackup(context(), {}, clock->now());

        // A fresh library, its index already built while empty.
        timer.reset();
        container = ModelContainer::inMemory();
        timer = std::make_unique<TimerService>(context(), clock->clock());
        compareWithFullScan();
        BackupExporter::restoreBackup(backup, context());
        compareWithFullScan();

        std::vector<CSVImporter::Row> rows;
        for (int i = 0; i < 100; ++i) {
            const Instant start = someInstant();
            rows.push_back({QStringLiteral("Imported %1").arg(i % 4), QStringLiteral("Work"), QString(), start,
                            start + 60.0 * (1 + pick(600))});
        }
        CSVImporter::importRows(rows, context());
        compareWithFullScan();
    }

    // A change of many entries (a restore, an import) is indexed anew a piece at a time. Changes
    // made between the pieces are in the result, and a query meanwhile finishes it at once.
    void largeChangesAreIndexedInPieces()
    {
        compareWithFullScan();
        TimeEntryIndex& index = timer->entryIndex();
        for (int i = 0; i < 40000; ++i)
            insertEntry(i % 900 != 0);
        int pieces = 0;
        // A deadline passed already: one step each time.
        while (!index.prepare(QDeadlineTimer(0))) {
            ++pieces;
            if (pieces % 4 == 0)
                change();
        }
        QVERIFY(pieces > 10);
        compareWithFullScan();

        for (int i = 0; i < 20000; ++i)
            insertEntry(true);
        QVERIFY(!index.prepare(QDeadlineTimer(0)));
        change();
        compareWithFullScan();
        // Undone, the whole change leaves again.
        context().rollback();
        compareWithFullScan();
    }

    // A library read from its file starts with its projects' sums complete, billed time apart.
    void loadedLibraryHasItsProjectSums()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        timer.reset();
        container = ModelContainer::open(path);
        makeProjects(context());
        for (int i = 0; i < 200; ++i) {
            const TimeEntryPtr entry = insertEntry(i % 50 != 0);
            if (i % 3 == 0)
                entry->setInvoice(someInvoice());
            if (i % 5 == 0)
                entry->setBilledRateCents(someRate());
        }
        context().save();
        projects.clear();
        invoices.clear();
        container.reset();
        container = ModelContainer::open(path);
        timer = std::make_unique<TimerService>(context(), clock->clock());
        compareWithFullScan();
    }

    // The index looks for the latest ends among the latest starts; a long entry that started
    // before a hundred short ones can still end after all of them.
    void aFreshIndexFindsALongEntryThatEndedLast()
    {
        timer.reset();
        const Instant first = checkTimes.front();
        const auto longest = TimeEntry::make(first, projects[0]);
        context().insert(longest);
        longest->setEnd(first + 30 * 3600);
        for (int i = 1; i <= 100; ++i) {
            const auto entry = TimeEntry::make(first + 600.0 * i, projects[1]);
            context().insert(entry);
            entry->setEnd(entry->start() + 300);
        }
        context().save();
        timer = std::make_unique<TimerService>(context(), clock->clock());
        QCOMPARE(timer->lastStoppedEntry(), longest);
        compareWithFullScan();
    }

    void rebuildsAfterMoreChangesThanTheLogKeeps()
    {
        compareWithFullScan();
        for (size_t i = 0; i <= ChangeLog::limit; ++i)
            insertEntry(true);
        compareWithFullScan();
        context().rollback();
        compareWithFullScan();
    }

    void failedFetchCountsAsNothing()
    {
        insertEntry(true);
        timer->startTracking(projects.front());
        context().faults().fetch = true;
        QCOMPARE(timer->todaySeconds(berlin), 0.0);
        QCOMPARE(timer->lastStoppedEntry(), nullptr);
        context().faults().fetch = false;
        compareWithFullScan();
    }
};

QTEST_GUILESS_MAIN(TimerSumsTest)
#include "tst_timersums.moc"
