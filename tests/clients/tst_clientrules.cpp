/*
 * Checks several client rules, each against a fresh LibraryFixture whose clock stands at now0.
 * These are ClientListing's search and subtitle text, the ClientFigures shown on a client's card,
 * and ClientDeletion's blocking and cascading. Records come from the fixture's helpers: finished
 * entries end an hour before now, and running entries are adopted by the fixture's timer. The
 * deletion tests then inspect that timer.
 */
#include "LibraryFixture.h"

#include "clients/ClientDeletion.h"
#include "clients/ClientFigures.h"
#include "clients/ClientListing.h"
#include "model/SearchQuery.h"
#include "model/TimeValue.h"

#include <QtTest>

using namespace ClientListing;

class ClientRulesTest : public QObject
{
    Q_OBJECT

private:
    // Replaced in init for every test. There is no cleanup, so each fixture lives until the next
    // init or until the test object is destroyed.
    std::unique_ptr<LibraryFixture> f;

    // Keeps the names in the given order, so a comparison checks both which projects appear and
    // their order.
    static QStringList names(const std::vector<ProjectPtr>& projects)
    {
        QStringList list;
        for (const auto& p : projects)
            list << p->name();
        return list;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<LibraryFixture>(); }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matches");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("only spaces") << QStringLiteral("   ") << true;
        // The query is trimmed and matched against the name regardless of case.
        QTest::newRow("name, trimmed, any case") << QStringLiteral("  harbor  ") << true;
        QTest::newRow("e-mail") << QStringLiteral("@harbor.example") << true;
        // An archived project's name also makes its client match.
        QTest::newRow("archived project") << QStringLiteral("old site") << true;
        // The address is stored on the client but is not part of the search.
        QTest::newRow("address is not searched") << QStringLiteral("Main Street") << false;
        QTest::newRow("currency is not searched") << QStringLiteral("EUR") << false;
        // A trailing line break is not trimmed away like spaces, so this query does not match.
        QTest::newRow("trailing line break kept") << QStringLiteral("harbor\n") << false;
        QTest::newRow("nothing") << QStringLiteral("zzz") << false;
    }

    void search()
    {
        QFETCH(QString, search);
        QFETCH(bool, matches);
        const ClientPtr harbor = f->client(QStringLiteral("HARBOR Corp"));
        harbor->setEmail(QStringLiteral("ap@harbor.example"));
        harbor->setAddress(QStringLiteral("1 Main Street"));
        harbor->setCurrencyCode(QStringLiteral("EUR"));
        f->project(QStringLiteral("Old site"), harbor, true);
        QCOMPARE(clientMatchesSearch(*harbor, SearchQuery(search)), matches);
    }

    void countSubtitle()
    {
        // Only exactly one takes the singular; zero takes the plural.
        QCOMPARE(clientCountSubtitle(0), QStringLiteral("0 clients"));
        QCOMPARE(clientCountSubtitle(1), QStringLiteral("1 client"));
        QCOMPARE(clientCountSubtitle(12), QStringLiteral("12 clients"));
    }

    void cardFiguresCountFinishedUnbilledTime()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"), 10000);
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        const ProjectPtr old = f->project(QStringLiteral("Old site"), harbor, true);
        f->entry(site, 3600);   // 100.00
        f->entry(old, 1800);    // archived still counts: 50.00
        f->running(site, 7200); // running: nowhere
        const InvoicePtr draft = f->invoice(harbor, QStringLiteral("INV-1"));
        f->bill(f->entry(site, 3600), draft);           // billed on a draft: nowhere
        f->entry(site, 3600)->setBilledRateCents(5000); // frozen rate, no invoice: 50.00

        const ClientFigures figures = ClientFigures::of(*harbor);
        // 9000 seconds is 3600 + 1800 + 3600 from the three counted entries; the running entry and
        // the one billed on a draft are left out.
        QCOMPARE(figures.unbilledSeconds, 9000.0);
        // 20000 cents is 100.00 + 50.00 + 50.00, since the frozen-rate entry uses its 5000 rather
        // than the client's 10000.
        QCOMPARE(figures.unbilledCents, qint64(20000));
        // The archived project adds time but is not listed as active.
        QCOMPARE(names(figures.activeProjects), QStringList{QStringLiteral("Website")});
        QVERIFY(figures.canInvoice());
    }

    void centsRoundPerEntryBeforeSumming()
    {
        // Ten entries worth half a cent each: 10 cents, not 5.
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"), 100);
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        for (int i = 0; i < 10; ++i)
            f->entry(site, 18);
        QCOMPARE(ClientFigures::of(*harbor).unbilledCents, qint64(10));
    }

    void invoiceButtonThreshold_data()
    {
        QTest::addColumn<qint64>("rateCents");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("canInvoice");
        QTest::newRow("no projects") << qint64(10000) << 0.0 << false;
        QTest::newRow("no rate") << qint64(0) << 3600.0 << false;
        // 17 seconds at 100 cents an hour is about 0.47 cents, which rounds to 0, so there is
        // nothing to invoice. 36 seconds is exactly 1 cent.
        QTest::newRow("rounds to nothing") << qint64(100) << 17.0 << false;
        QTest::newRow("one cent") << qint64(100) << 36.0 << true;
        // A negative rate never allows invoicing, whatever the time.
        QTest::newRow("negative rate") << qint64(-100) << 3600.0 << false;
    }

    void invoiceButtonThreshold()
    {
        QFETCH(qint64, rateCents);
        QFETCH(double, seconds);
        QFETCH(bool, canInvoice);
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"), rateCents);
        if (seconds > 0)
            f->entry(f->project(QStringLiteral("Website"), harbor), seconds);
        QCOMPARE(ClientFigures::of(*harbor).canInvoice(), canInvoice);
    }

    void valueSaturates()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"), 100'000'000'000);
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        for (int i = 0; i < 3; ++i)
            f->entry(site, 3.0e11);
        QCOMPARE(ClientFigures::of(*harbor).unbilledCents, TimeValue::maximumCents);
    }

    void activeProjectsInNameOrder()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        for (const char* name : {"Project 10", "beta", "Project 2", "Alpha"})
            f->project(QString::fromLatin1(name), harbor);
        f->project(QStringLiteral("Archived"), harbor, true);
        // Order ignores case and compares runs of digits as numbers: Alpha before beta, Project 2
        // before Project 10. The archived project is left out.
        QCOMPARE(names(ClientFigures::of(*harbor).activeProjects),
                 (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Project 2"),
                              QStringLiteral("Project 10")}));
    }

    void lastInvoiceIsTheLatestIssuedFirstOnATie()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        // A client with no invoices has a null lastInvoice.
        QVERIFY(!ClientFigures::of(*harbor).lastInvoice);
        f->invoice(harbor, QStringLiteral("INV-1"), LibraryFixture::now0 - 86400);
        const InvoicePtr second = f->invoice(harbor, QStringLiteral("INV-2"), LibraryFixture::now0);
        f->invoice(harbor, QStringLiteral("INV-3"), LibraryFixture::now0);
        f->invoice(harbor, QStringLiteral("INV-0"), LibraryFixture::now0 - 2 * 86400);
        // INV-2 and INV-3 share the latest issue date, and the earlier-created INV-2 wins. Older
        // dates lose whatever their creation order.
        QCOMPARE(ClientFigures::of(*harbor).lastInvoice, second);
    }

    void deletionIsBlockedByInvoicesOrBilledTime()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        f->entry(site, 600);
        QVERIFY(!ClientDeletion::isDeletionBlocked(*harbor));

        // Billed on another client's invoice still blocks.
        f->bill(f->entry(site, 600), f->invoice(acme, QStringLiteral("INV-1")));
        QVERIFY(ClientDeletion::isDeletionBlocked(*harbor));
        // Acme owns the invoice, so it is blocked as well.
        QVERIFY(ClientDeletion::isDeletionBlocked(*acme));
        QCOMPARE(ClientDeletion::blockedTitle(), QStringLiteral("Client has invoices"));
        QCOMPARE(ClientDeletion::blockedMessage(*harbor), QStringLiteral("Delete Harbor's invoices first."));

        f->save();
        // Blocked deletions change nothing: both clients stay attached and undeleted, and both
        // entries remain.
        ClientDeletion::deleteClient(f->timer, harbor);
        ClientDeletion::deleteClient(f->timer, acme);
        QVERIFY(!harbor->isDeleted() && harbor->modelContext());
        QVERIFY(!acme->isDeleted() && acme->modelContext());
        QCOMPARE(f->context().fetchCount<TimeEntry>(), qsizetype(2));
    }

    void deletionStopsTheTimerOnItsProjectFirst()
    {
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), acme);
        f->entry(site, 600);
        const TimeEntryPtr live = f->running(site, 600);
        f->save();

        // The running entry on the client's project is stopped. The client, its projects and all
        // their entries are then removed and saved, leaving no pending changes.
        ClientDeletion::deleteClient(f->timer, acme);
        QCOMPARE(f->timer.running(), TimeEntryPtr());
        QCOMPARE(f->context().fetchCount<Client>(), qsizetype(0));
        QCOMPARE(f->context().fetchCount<Project>(), qsizetype(0));
        QCOMPARE(f->context().fetchCount<TimeEntry>(), qsizetype(0));
        QVERIFY(!f->context().hasChanges());
        // Once its entry is stopped, the timer shows no elapsed text.
        QVERIFY(f->timer.elapsedText().isEmpty());
    }

    void deletionLeavesAnotherClientsRunningEntry()
    {
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        const ClientPtr beta = f->client(QStringLiteral("Beta"));
        f->project(QStringLiteral("Beta site"), beta);
        const TimeEntryPtr live = f->running(f->project(QStringLiteral("Website"), acme), 600);
        f->save();

        // Deleting Beta leaves Acme's entry adopted by the timer and still running.
        ClientDeletion::deleteClient(f->timer, beta);
        QCOMPARE(f->timer.running(), live);
        QVERIFY(live->isRunning());
        QCOMPARE(f->context().fetchCount<Client>(), qsizetype(1));
    }

    void deletingAClientGoneElsewhereDoesNothing()
    {
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        f->save();
        f->context().deleteRecord(acme);
        f->save();
        ClientDeletion::deleteClient(f->timer, acme);
        // A client already deleted and saved elsewhere, and a null client, are both ignored.
        ClientDeletion::deleteClient(f->timer, nullptr);
        QVERIFY(!f->context().hasChanges());
    }
};

QTEST_MAIN(ClientRulesTest)
#include "tst_clientrules.moc"
