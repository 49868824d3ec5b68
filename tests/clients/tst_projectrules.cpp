/*
 * Checks the project-list rules without any widgets. It covers search filtering, grouping by
 * client, subtitle wording, per-project figures, budget-bar colours and fill, budget-text parsing,
 * and deleting versus archiving. Each slot gets a fresh LibraryFixture from init(), which makes
 * clients, projects, entries, invoices and a timer. The private helpers fetch projects and clients
 * in collated name order, so filteredProjects and groupedProjects get the same sorted input the
 * real list gets. One test instead opens its own ModelContainer on a file in a temporary folder,
 * so it can check a deletion written on a worker and then reopened from disk.
 */
#include "FakeClock.h"
#include "LibraryFixture.h"
#include "WritingAfter.h"

#include "clients/BudgetBar.h"
#include "clients/BudgetHours.h"
#include "clients/ProjectDeletion.h"
#include "clients/ProjectFigures.h"
#include "clients/ProjectListing.h"
#include "model/ModelContainer.h"
#include "model/NameCollator.h"
#include "model/SearchQuery.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectListing;

class ProjectRulesTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt before every slot and every data row by init(), so no records, timer state or
    // unsaved changes carry over between cases.
    std::unique_ptr<LibraryFixture> f;

    // Fetches every project with an empty first descriptor member and a collator comparator. The
    // groupedProjects expectations rely on this order putting "Project 2" before "Project 10".
    std::vector<ProjectPtr> projectsByName()
    {
        return f->context().fetch<Project>({{}, [](const Project& a, const Project& b) {
                                                return NameCollator::shared().lessThan(a.name(), b.name());
                                            }});
    }

    // Gives the client order that groupedProjects follows for its groups, for example "Alpha"
    // before "zeta" whatever the case.
    std::vector<ClientPtr> clientsByName()
    {
        return f->context().fetch<Client>(
            {{}, [](const Client& a, const Client& b) { return NameCollator::shared().lessThan(a.name(), b.name()); }});
    }

    // Turns projects into their names so whole lists can be compared in one QCOMPARE, order
    // included.
    static QStringList names(const std::vector<ProjectPtr>& projects)
    {
        QStringList list;
        for (const auto& p : projects)
            list << p->name();
        return list;
    }

    // Runs the same pipeline the list uses: collated fetch, a SearchQuery built from the raw text,
    // then filteredProjects with the archive switch.
    QStringList filtered(const QString& search, bool showArchived = false)
    {
        return names(filteredProjects(projectsByName(), SearchQuery(search), showArchived));
    }

private Q_SLOTS:
    void init() { f = std::make_unique<LibraryFixture>(); }

    // "Empty" has no projects and gets no group. "Archived" is filtered out before grouping, so
    // zeta's group holds only "beta" and the result has exactly three groups.
    void groupsFollowClientThenProjectNameOrder()
    {
        const ClientPtr zeta = f->client(QStringLiteral("zeta"));
        const ClientPtr alpha = f->client(QStringLiteral("Alpha"));
        f->client(QStringLiteral("Empty"));
        f->project(QStringLiteral("Project 10"), alpha);
        f->project(QStringLiteral("Loose"), nullptr);
        f->project(QStringLiteral("Project 2"), alpha);
        f->project(QStringLiteral("beta"), zeta);
        f->project(QStringLiteral("Archived"), zeta, true);

        // Grouping takes the already filtered projects, so a client whose projects were all
        // filtered away drops out too.
        const auto groups =
            groupedProjects(filteredProjects(projectsByName(), SearchQuery(QString()), false), clientsByName());
        QCOMPARE(groups.size(), size_t(3));
        QCOMPARE(groups[0].client, alpha);
        QCOMPARE(names(groups[0].projects), (QStringList{QStringLiteral("Project 2"), QStringLiteral("Project 10")}));
        QCOMPARE(groups[1].client, zeta);
        QCOMPARE(names(groups[1].projects), QStringList{QStringLiteral("beta")});
        // Projects without a client come last, under no client.
        QCOMPARE(groups[2].client, ClientPtr());
        QCOMPARE(names(groups[2].projects), QStringList{QStringLiteral("Loose")});
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("showArchived");
        QTest::addColumn<QStringList>("expected");
        // Every active project. "Old site" is archived and appears only in the rows that show
        // archived projects.
        const QStringList all{QStringLiteral("Design"), QStringLiteral("Loose web"), QStringLiteral("Support"),
                              QStringLiteral("Website")};
        QTest::newRow("empty matches every active project") << QString() << false << all;
        QTest::newRow("blanks only match everything") << QStringLiteral(" \t ") << false << all;
        // "Design" and "Support" match through their client "Webworks", while "Website" and "Loose
        // web" match by their own names.
        QTest::newRow("trimmed, any case, project or client name")
            << QStringLiteral("  WEB  ") << false
            << QStringList{QStringLiteral("Design"), QStringLiteral("Loose web"), QStringLiteral("Support"),
                           QStringLiteral("Website")};
        // Only "Website" comes back, because Harbor's other project "Old site" is archived and
        // hidden here.
        QTest::newRow("a client's name lists its projects")
            << QStringLiteral("harbor") << false << QStringList{QStringLiteral("Website")};
        QTest::newRow("archived only when shown") << QStringLiteral("old") << false << QStringList{};
        QTest::newRow("archived shown") << QStringLiteral("old") << true << QStringList{QStringLiteral("Old site")};
        // Trimming removes blanks and tabs but not a newline, so "site\n" matches neither
        // "Website" nor "Old site".
        QTest::newRow("a line break is not trimmed") << QStringLiteral("site\n") << false << QStringList{};
        QTest::newRow("pattern characters are plain text") << QStringLiteral(".*") << false << QStringList{};
        QTest::newRow("no match") << QStringLiteral("zzz") << false << QStringList{};
    }

    void search()
    {
        QFETCH(QString, search);
        QFETCH(bool, showArchived);
        QFETCH(QStringList, expected);
        // Each data row builds this same set afresh, since init() replaces the fixture before
        // every row.
        const ClientPtr webworks = f->client(QStringLiteral("Webworks"));
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        f->project(QStringLiteral("Website"), harbor);
        f->project(QStringLiteral("Design"), webworks);
        f->project(QStringLiteral("Support"), webworks);
        f->project(QStringLiteral("Old site"), harbor, true);
        f->project(QStringLiteral("Loose web"), nullptr);
        QCOMPARE(filtered(search, showArchived), expected);
    }

    void subtitleCountsProjectsWithoutClient()
    {
        f->client(QStringLiteral("Harbor"));
        f->project(QStringLiteral("Loose"), nullptr);
        const auto shown = filteredProjects(projectsByName(), SearchQuery(QString()), false);
        // The project without a client still counts toward "1 active".
        QCOMPARE(projectCountSubtitle(shown.size(), false), QStringLiteral("1 active"));
        // The second argument switches the wording to "total"; zero is written as a plain "0".
        QCOMPARE(projectCountSubtitle(0, true), QStringLiteral("0 total"));
    }

    void rowFigures()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        // Finished time is 3600 + 1800 = 5400 s (1:30). Only the 1800 s entry is billed, leaving
        // 3600 s (1:00) unbilled.
        f->entry(site, 3600);
        f->bill(f->entry(site, 1800), f->invoice(harbor, QStringLiteral("INV-1")));
        // The running entry is excluded from finishedSeconds but included in the budget fraction:
        // (5400 + 1800) / (2 × 3600) = 1.0.
        f->running(site, 1800);
        site->setBudgetHours(2);

        const ProjectFigures figures = ProjectFigures::of(*site, LibraryFixture::now0);
        QCOMPARE(figures.finishedSeconds, 5400.0);
        QCOMPARE(figures.unbilledSeconds, 3600.0);
        // The budget counts the running half hour: 2 h of 2 h.
        QCOMPARE(*figures.budgetFraction, 1.0);
        // The statistics line is built from finished seconds and takes the budget hours as a
        // separate argument.
        QCOMPARE(figures.statisticsLine(site->budgetHours()),
                 QStringLiteral("1:30 tracked · 1:00 unbilled · budget 2 h"));
    }

    void onlyRunningAndZeroBudget()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        // Two running hours count as no tracked time in the line.
        f->running(site, 7200);
        site->setBudgetHours(0);
        const ProjectFigures figures = ProjectFigures::of(*site, LibraryFixture::now0);
        QCOMPARE(figures.statisticsLine(site->budgetHours()),
                 QStringLiteral("0:00 tracked · 0:00 unbilled · budget 0 h"));
        // A zero budget still shows "budget 0 h" but gives no fraction.
        QVERIFY(!figures.budgetFraction);
        // With no budget at all, the budget part is left out of the line.
        site->setBudgetHours(std::nullopt);
        QCOMPARE(ProjectFigures::of(*site, LibraryFixture::now0).statisticsLine(site->budgetHours()),
                 QStringLiteral("0:00 tracked · 0:00 unbilled"));
    }

    // Colours change at 0.8 and again above 1.0. Fill is fraction × 180, capped at the 180-point
    // track, and zero still gets 4 points. The percentage is rounded, so 0.125 shows 13% and
    // 0.7999 shows 80%.
    void budgetBar_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("colors");
        QTest::addColumn<double>("fill"); // in a 180-point track
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("nothing used") << 0.0 << "violetBlue" << 4.0 << "0% of budget used";
        QTest::newRow("an eighth") << 0.125 << "violetBlue" << 22.5 << "13% of budget used";
        QTest::newRow("just under 80 %") << 0.7999 << "violetBlue" << 0.7999 * 180 << "80% of budget used";
        QTest::newRow("80 %") << 0.8 << "amberOrange" << 144.0 << "80% of budget used";
        QTest::newRow("used up") << 1.0 << "amberOrange" << 180.0 << "100% of budget used";
        QTest::newRow("overrun") << 1.0001 << "orangePink" << 180.0 << "100% of budget used";
        QTest::newRow("half again") << 1.5 << "orangePink" << 180.0 << "150% of budget used";
        QTest::newRow("two and a half") << 2.5 << "orangePink" << 180.0 << "250% of budget used";
    }

    void budgetBar()
    {
        QFETCH(double, fraction);
        QFETCH(QString, colors);
        QFETCH(double, fill);
        QFETCH(QString, tooltip);
        // Colour lists are compared by address, so colors() must return the palette's own list and
        // not a copy.
        const std::map<QString, const ColorList*> lists{{QStringLiteral("violetBlue"), &Palette::violetBlue()},
                                                        {QStringLiteral("amberOrange"), &Palette::amberOrange()},
                                                        {QStringLiteral("orangePink"), &Palette::orangePink()}};
        QCOMPARE(&BudgetBar::colors(fraction), lists.at(colors));
        QCOMPARE(BudgetBar::fillWidth(fraction, 180), fill);
        BudgetBar bar(fraction);
        QCOMPARE(bar.toolTip(), tooltip);
        // replace() changes tooltip in place, after the tooltip comparison, so the accessible name
        // reads "… percent of budget used".
        QCOMPARE(bar.accessibleName(), tooltip.replace(QStringLiteral("%"), QStringLiteral(" percent")));
    }

    void parseBudget_data()
    {
        QTest::addColumn<QString>("text");
        // -1 stands for "no budget" (an empty optional), which parseBudget compares through
        // value_or.
        QTest::addColumn<qint64>("hours"); // -1: none
        QTest::newRow("whole") << "40" << qint64(40);
        // Surrounding blanks are trimmed and a comma is a decimal separator; 7.5 rounds half up to
        // 8.
        QTest::newRow("comma, blanks around") << " \t7,5 " << qint64(8);
        QTest::newRow("half rounds up") << "2.5" << qint64(3);
        // A positive value under half an hour is accepted as 0 hours, while a literal "0" and
        // negatives are rejected.
        QTest::newRow("under half an hour gives 0") << "0.4" << qint64(0);
        QTest::newRow("exponent") << "1e3" << qint64(1000);
        QTest::newRow("zero") << "0" << qint64(-1);
        QTest::newRow("negative") << "-1" << qint64(-1);
        QTest::newRow("negative three") << "-3" << qint64(-1);
        QTest::newRow("letters") << "abc" << qint64(-1);
        QTest::newRow("unit after the number") << "40 h" << qint64(-1);
        QTest::newRow("infinity") << "inf" << qint64(-1);
        // Rejected inputs include values too large for a double or for 64 bits, infinity, NaN,
        // trailing units, non-ASCII digits, mixed separators, and a leading newline (only blanks
        // and tabs are trimmed).
        QTest::newRow("beyond double") << "1e999" << qint64(-1);
        QTest::newRow("not a number") << "nan" << qint64(-1);
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << qint64(-1);
        QTest::newRow("40 digits") << "1234567890123456789012345678901234567890" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("line break before") << "\n5" << qint64(-1);
        QTest::newRow("other script's digits") << "٤٠" << qint64(-1);
        QTest::newRow("two separators") << "1,5.5" << qint64(-1);
    }

    void parseBudget()
    {
        QFETCH(QString, text);
        QFETCH(qint64, hours);
        const std::optional<qint64> parsed = parseBudgetHours(text);
        QCOMPARE(parsed.value_or(-1), hours);
    }

    void deleteWithoutInvoicedTimeCascades()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        const TimeEntryPtr done = f->entry(site, 600);
        const TimeEntryPtr live = f->running(site);
        f->save();
        QCOMPARE(ProjectDeletion::confirmationAction(*site), QStringLiteral("Delete Project"));
        // The count includes the running entry.
        QCOMPARE(ProjectDeletion::confirmationMessage(*site), QStringLiteral("This deletes its 2 time entries."));

        ProjectDeletion::deleteOrArchive(f->timer, site);
        // Either state is accepted as "gone", because the project may be marked deleted or already
        // detached from its context.
        QVERIFY(site->isDeleted() || !site->modelContext());
        QCOMPARE(f->context().fetchCount<TimeEntry>(), qsizetype(0));
        // The running entry went with the project, and the timer let it go.
        QCOMPARE(f->timer.running(), TimeEntryPtr());
        // The deletion was saved as part of deleteOrArchive, leaving nothing unsaved.
        QVERIFY(!f->context().hasChanges());
    }

    // The deletion is written on a worker in several slices; what is tracked and edited meanwhile
    // stays and is saved once the write is done.
    void deletionWrittenOnAWorkerKeepsWhatChangedMeanwhile()
    {
        // A real file is used so the later reopen can show what reached disk.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        FakeClock clock(LibraryFixture::now0);
        bool wasWriting = false;
        {
            auto container = ModelContainer::open(path);
            ModelContext& context = container->mainContext();
            const ClientPtr harbor = Client::make(QStringLiteral("Harbor"));
            context.insert(harbor);
            const ProjectPtr site = Project::make(QStringLiteral("Website"), harbor);
            const ProjectPtr own = Project::make(QStringLiteral("Own time"), harbor);
            context.insert(site);
            context.insert(own);
            // Odd i goes to site and even i goes to own, so each has 12,500 entries. Each starts
            // (i + 2) hours before now0 and lasts 600 s.
            for (int i = 0; i < 25'000; ++i) {
                const TimeEntryPtr entry = TimeEntry::make(LibraryFixture::now0 - 3600.0 * (i + 2), i % 2 ? site : own);
                entry->setEnd(entry->start() + 600);
                context.insert(entry);
            }
            context.save();
            TimerService timer(context, clock.clock());
            // The callback checks that the write is still in progress. It then gives own one
            // finished 600 s entry and one running entry and renames the client.
            ProjectDeletion::deleteOrArchive(timer, site, writingAfter([&] {
                                                 wasWriting = context.isWriting();
                                                 timer.startTracking(own);
                                                 clock.advance(600);
                                                 timer.stopTracking();
                                                 timer.startTracking(own);
                                                 harbor->setName(QStringLiteral("Harbor, renamed meanwhile"));
                                             }));
            QVERIFY(wasWriting);
            // Nothing is left unsaved and no error was recorded, so the edits made during the
            // write were saved after it.
            QVERIFY(!context.hasChanges());
            QCOMPARE(context.saveError(), QString());
            QVERIFY(timer.running());
        }
        auto reopened = ModelContainer::open(path);
        ModelContext& context = reopened->mainContext();
        QCOMPARE(context.fetchCount<Project>(), qsizetype(1));
        QCOMPARE(context.fetch<Client>().front()->name(), QStringLiteral("Harbor, renamed meanwhile"));
        const ProjectPtr own = context.fetch<Project>().front();
        QCOMPARE(own->name(), QStringLiteral("Own time"));
        // 12,500 existing entries plus the finished and running ones made in the callback give
        // 12,502.
        QCOMPARE(context.fetchCount<TimeEntry>(), qsizetype(12'502));
        QCOMPARE(own->entries().size(), size_t(12'502));
        QVERIFY(own->entries().back()->isRunning());
    }

    void deleteWithInvoicedTimeArchives()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        f->entry(site, 600);
        f->bill(f->entry(site, 600), f->invoice(harbor, QStringLiteral("INV-1")));
        QCOMPARE(ProjectDeletion::confirmationTitle(*site), QStringLiteral("Delete Website?"));
        QCOMPARE(ProjectDeletion::confirmationAction(*site), QStringLiteral("Archive Project"));
        // With any billed entry the project is archived instead of deleted, and the message
        // explains why.
        QVERIFY(ProjectDeletion::confirmationMessage(*site).startsWith(QStringLiteral("It has invoiced time")));

        ProjectDeletion::deleteOrArchive(f->timer, site);
        QVERIFY(site->isArchived());
        QVERIFY(!site->isDeleted());
        // Both entries are kept, the unbilled one included.
        QCOMPARE(site->entries().size(), size_t(2));
    }

    void entryCountWording()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        // Zero uses the plural wording and one uses the singular.
        QCOMPARE(ProjectDeletion::confirmationMessage(*site), QStringLiteral("This deletes its 0 time entries."));
        f->entry(site, 60);
        QCOMPARE(ProjectDeletion::confirmationMessage(*site), QStringLiteral("This deletes its 1 time entry."));
    }

    void archivingTheRunningProjectKeepsItRunning()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        const TimeEntryPtr live = f->running(site);
        // Each call flips the archived flag. The running entry stays both the timer's and running.
        ProjectDeletion::toggleArchived(f->timer, site);
        QVERIFY(site->isArchived());
        QCOMPARE(f->timer.running(), live);
        QVERIFY(live->isRunning());
        ProjectDeletion::toggleArchived(f->timer, site);
        QVERIFY(!site->isArchived());
    }

    void actionsOnAProjectDeletedElsewhereDoNothing()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        f->save();
        // Deleted and saved straight through the context, as another part of the program would do.
        f->context().deleteRecord(site);
        f->save();
        ProjectDeletion::toggleArchived(f->timer, site);
        ProjectDeletion::deleteOrArchive(f->timer, site);
        // Both actions leave the removed project as it was and create no changes to save.
        QVERIFY(!site->isArchived());
        QVERIFY(!f->context().hasChanges());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because this Q_OBJECT class is declared
// in the .cpp itself.
QTEST_MAIN(ProjectRulesTest)
#include "tst_projectrules.moc"
