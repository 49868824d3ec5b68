/*
 * Tests ClientsView against a store held by LibraryFixture. Each test seeds records through the
 * fixture, then builds the view with show(), and calls f->settle() so queued work runs before it
 * asserts on cards, subtitle, search pill or dialogs. init gives every test a fresh fixture.
 * cleanup destroys the view before the fixture, because the view was built from the fixture's
 * environment. The helpers cardNames and search read the view's filtered list and drive its search
 * field.
 */
#include "LibraryFixture.h"

#include "clients/ClientCard.h"
#include "clients/ClientEditor.h"
#include "clients/ClientsView.h"
#include "clients/InvoiceUnbilledButton.h"
#include "common/StatusBadge.h"
#include "invoices/NewInvoiceSheet.h"
#include "ui/AdaptiveGrid.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmationDialog.h"
#include "ui/SearchPill.h"

#include <QAccessible>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class ClientsViewTest : public QObject
{
    Q_OBJECT

private:
    // A fresh fixture is made for each test in init.
    std::unique_ptr<LibraryFixture> f;
    // The view is built only by show(), so a test can seed records first.
    std::unique_ptr<ClientsView> view;

    // Replaces any earlier view. Only the width varies; gridColumns uses it to drive the column
    // count.
    void show(int width = 1000)
    {
        view = std::make_unique<ClientsView>(f->environment());
        view->resize(width, 700);
        view->show();
        f->settle();
    }

    // Keeps the view's own order, so QCOMPARE on this list also checks the order of the cards.
    QStringList cardNames() const
    {
        QStringList names;
        for (const ClientPtr& client : view->visibleClients())
            names << client->name();
        return names;
    }

    // Settles after setting the text, so filtering that runs from the event loop has been applied
    // before the caller asserts.
    void search(const QString& text)
    {
        view->searchPill()->setText(text);
        f->settle();
    }

private Q_SLOTS:
    void init() { f = std::make_unique<LibraryFixture>(); }

    void cleanup()
    {
        // The view goes first, while the fixture whose environment it uses still exists.
        view.reset();
        f.reset();
    }

    void withoutClientsTheHero()
    {
        show();
        QVERIFY(view->showsEmptyHero());
        QCOMPARE(view->subtitle(), QStringLiteral("0 clients"));
        QVERIFY(!view->searchPill()->isVisibleTo(view.get()));
        QVERIFY(view->visibleClients().empty());
        // The no-match text stays empty when there are no clients, even though nothing matches.
        QVERIFY(view->noMatchText().isEmpty());
        // The add button opens an editor with a null client, which is the new-client case.
        view->addButton()->click();
        QVERIFY(view->openEditor());
        QCOMPARE(view->openEditor()->client(), ClientPtr());
    }

    void subtitleAndSearchField()
    {
        f->client(QStringLiteral("Harbor"));
        show();
        // One client takes the singular "client"; four below take "clients".
        QCOMPARE(view->subtitle(), QStringLiteral("1 client"));
        for (const char* name : {"Acme", "Beta", "Gamma"})
            f->client(QString::fromLatin1(name));
        f->settle();
        QCOMPARE(view->subtitle(), QStringLiteral("4 clients"));
        // With four clients the search pill stays hidden. The fifth client, Delta, makes it
        // appear.
        QVERIFY(!view->searchPill()->isVisibleTo(view.get()));
        const ClientPtr delta = f->client(QStringLiteral("Delta"));
        f->settle();
        QVERIFY(view->searchPill()->isVisibleTo(view.get()));
        // Typed text keeps the field, and only spaces match every client.
        search(QStringLiteral("   "));
        f->context().deleteRecord(delta);
        f->settle();
        QVERIFY(view->searchPill()->isVisibleTo(view.get()));
        // After Delta is deleted four clients remain, all matched by the spaces-only text. The
        // pill stays because text is typed; clearing the text hides it again.
        QCOMPARE(view->visibleClients().size(), size_t(4));
        search(QString());
        QVERIFY(!view->searchPill()->isVisibleTo(view.get()));
    }

    void searchFindsNamesEmailsAndArchivedProjects()
    {
        f->client(QStringLiteral("HARBOR Corp"));
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        f->project(QStringLiteral("Old site"), acme, true);
        f->client(QStringLiteral("Beta"))->setEmail(QStringLiteral("billing@harbor.example"));
        show();
        // The padding and case are ignored: "harbor" matches HARBOR Corp by name and Beta by
        // email. Acme does not match.
        search(QStringLiteral("  harbor  "));
        QCOMPARE(cardNames(), (QStringList{QStringLiteral("Beta"), QStringLiteral("HARBOR Corp")}));
        // An archived project's name still finds its client.
        search(QStringLiteral("old site"));
        QCOMPARE(cardNames(), QStringList{QStringLiteral("Acme")});
        search(QStringLiteral(" zzz "));
        QVERIFY(view->visibleClients().empty());
        // The message quotes the text exactly as typed, spaces included.
        QCOMPARE(view->noMatchText(), QStringLiteral("No clients match “ zzz ”."));
    }

    void cardFiguresChipsAndLastInvoice()
    {
        // 12000 is the rate in cents: $120.00/h. Five projects with 1800 s each give 9000 s, which
        // is 2:30. At the hourly rate that is 2.5 × 120 = $300.00.
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"), 12000);
        harbor->setEmail(QStringLiteral("ap@harbor.example"));
        QStringList names{QStringLiteral("Project 10"), QStringLiteral("Project 2"), QStringLiteral("Alpha"),
                          QStringLiteral("Beta"), QStringLiteral("Gamma")};
        for (const QString& name : names)
            f->entry(f->project(name, harbor), 1800);
        f->project(QStringLiteral("Archived"), harbor, true);
        f->invoice(harbor, QStringLiteral("INV-2025-001"), TestCalendars::at(f->calendar, 2025, 3, 5, 12));
        const ClientPtr quiet = f->client(QStringLiteral("Quiet"));
        show();

        ClientCard* card = view->cardFor(harbor);
        // The project figure is 5, so the archived project is not counted.
        QCOMPARE(card->figureTexts(),
                 (QStringList{QStringLiteral("5"), QStringLiteral("2:30"), QStringLiteral("$300.00")}));
        // Four chips are shown and the fifth, "Project 10", becomes "+1". "Project 2" sorts before
        // "Project 10", so numbers are compared by value.
        QCOMPARE(card->chipNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                                 QStringLiteral("Gamma"), QStringLiteral("Project 2")}));
        QCOMPARE(card->moreProjectsText(), QStringLiteral("+1"));
        QCOMPARE(card->lastInvoiceText(), QStringLiteral("INV-2025-001 · Mar 5"));
        QCOMPARE(card->statusBadge()->text(), QStringLiteral("Draft"));
        QVERIFY(card->invoiceButton());
        QCOMPARE(card->invoiceButton()->text(), QStringLiteral("Invoice $300.00"));

        ClientCard* empty = view->cardFor(quiet);
        QCOMPARE(empty->figureTexts(),
                 (QStringList{QStringLiteral("0"), QStringLiteral("0:00"), QStringLiteral("$0.00")}));
        QVERIFY(empty->chipNames().isEmpty());
        QVERIFY(empty->lastInvoiceText().isEmpty());
        // A client with no invoice and no unbilled time gets no badge and no invoice button; both
        // accessors return null.
        QVERIFY(!empty->statusBadge());
        QVERIFY(!empty->invoiceButton());
    }

    // A change builds anew only the cards of the clients it touched; while the screen is hidden
    // nothing is built, and what changed meanwhile shows once it is shown again.
    void followsTheStoreCardByCard()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Site"), harbor);
        const ClientPtr kiel = f->client(QStringLiteral("Kiel"));
        const ProjectPtr dock = f->project(QStringLiteral("Dock"), kiel);
        f->entry(dock, 1800);
        f->save();
        show();
        // QPointer turns null when the card is deleted, which is how the test tells a rebuilt card
        // from one that was kept.
        const QPointer<ClientCard> kielCard = view->cardFor(kiel);
        QPointer<ClientCard> harborCard = view->cardFor(harbor);

        // A tray start and stop on Harbor's project.
        f->timer.startTracking(site);
        f->clock.advance(3600);
        f->timer.stopTracking();
        f->settle();
        // Only Harbor's card was rebuilt: the new one shows the tracked 3600 s as 1:00, and Kiel
        // keeps the same card.
        QVERIFY(!harborCard);
        QCOMPARE(view->cardFor(harbor)->figureTexts().at(1), QStringLiteral("1:00"));
        QCOMPARE(view->cardFor(kiel), kielCard.data());

        view->hide();
        // Records the card shown for Harbor before the hidden-time change, to check later that it
        // was kept.
        harborCard = view->cardFor(harbor);
        f->entry(dock, 1800);
        f->save();
        f->settle();
        QCOMPARE(view->cardFor(kiel), kielCard.data());
        // While hidden, Kiel's card is neither rebuilt nor updated and still shows the first 1800
        // s.
        QCOMPARE(kielCard->figureTexts().at(1), QStringLiteral("0:30"));
        view->show();
        f->settle();
        QVERIFY(!kielCard);
        // Once shown again, Kiel's card is rebuilt with both entries: 1800 + 1800 s reads 1:00.
        // Harbor's untouched card is kept.
        QCOMPARE(view->cardFor(kiel)->figureTexts().at(1), QStringLiteral("1:00"));
        QCOMPARE(view->cardFor(harbor), harborCard.data());
    }

    void refusedWithInvoices()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        f->invoice(harbor, QStringLiteral("INV-1"));
        f->save();
        show();
        f->choose(view->makeCardMenu(harbor), QStringLiteral("Delete…"));
        // A client with an invoice gets a refusal instead of a confirmation. Pressing OK closes it
        // and leaves the client in place.
        QVERIFY(!view->openConfirmation());
        AlertDialog* refusal = view->openRefusal();
        QVERIFY(refusal);
        QCOMPARE(refusal->title(), QStringLiteral("Client has invoices"));
        QCOMPARE(refusal->message(), QStringLiteral("Delete Harbor's invoices first."));
        refusal->okButton()->click();
        f->settle();
        QVERIFY(!view->openRefusal());
        QVERIFY(!harbor->isDeleted());
    }

    void refusedWithBilledTime()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        // Harbor's entry is billed on Acme's invoice. Billed time alone still blocks deleting
        // Harbor, even though Harbor has no invoice of its own.
        f->bill(f->entry(f->project(QStringLiteral("Website"), harbor), 600),
                f->invoice(acme, QStringLiteral("INV-1")));
        f->save();
        show();
        view->checkClientDeletable(harbor);
        QVERIFY(view->openRefusal());
        QVERIFY(!view->openConfirmation());
    }

    void deleteStopsTheTimerFirstAndCascades()
    {
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), acme);
        f->entry(site, 600);
        const TimeEntryPtr live = f->running(site, 900);
        f->save();
        show();
        view->checkClientDeletable(acme);
        ConfirmationDialog* confirmation = view->openConfirmation();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->title(), QStringLiteral("Delete Acme?"));
        QCOMPARE(confirmation->message(), QStringLiteral("This also deletes its projects and all their time entries."));
        QCOMPARE(confirmation->actionButton()->text(), QStringLiteral("Delete Client"));
        // Confirming stops the running entry, then deletes the client with its project and both
        // entries. hasChanges being false shows the deletion was saved.
        confirmation->actionButton()->click();
        f->settle();
        QCOMPARE(f->timer.running(), TimeEntryPtr());
        QCOMPARE(f->context().fetchCount<Client>(), qsizetype(0));
        QCOMPARE(f->context().fetchCount<Project>(), qsizetype(0));
        QCOMPARE(f->context().fetchCount<TimeEntry>(), qsizetype(0));
        QVERIFY(!f->context().hasChanges());
        QVERIFY(view->showsEmptyHero());
    }

    void deleteLeavesAnotherClientsTimer()
    {
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        const ClientPtr beta = f->client(QStringLiteral("Beta"));
        const TimeEntryPtr live = f->running(f->project(QStringLiteral("Website"), acme));
        f->save();
        show();
        view->checkClientDeletable(beta);
        view->openConfirmation()->actionButton()->click();
        f->settle();
        // Deleting Beta leaves the entry running on Acme's project untouched.
        QCOMPARE(f->timer.running(), live);
        QCOMPARE(cardNames(), QStringList{QStringLiteral("Acme")});
    }

    void invoicingSwitchesToInvoicesOnceCreated()
    {
        const PreferenceKey mainSection = PreferenceKey::mainSection;
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        f->entry(f->project(QStringLiteral("Website"), harbor), 3600);
        f->save();
        f->preferences.setValue(mainSection, QStringLiteral("Clients"));
        show();

        f->choose(view->makeCardMenu(harbor), QStringLiteral("Invoice Unbilled Time…"));
        QPointer<NewInvoiceSheet> sheet = qobject_cast<NewInvoiceSheet*>(view->openInvoiceSheet());
        QVERIFY(sheet);
        QCOMPARE(sheet->form().client(), harbor);
        // Cancelling the sheet creates no invoice and leaves the stored section at "Clients".
        sheet->reject();
        f->settle();
        QCOMPARE(f->preferences.stringValue(mainSection), QStringLiteral("Clients"));
        QCOMPARE(f->context().fetchCount<Invoice>(), qsizetype(0));

        view->cardFor(harbor)->invoiceButton()->click();
        sheet = qobject_cast<NewInvoiceSheet*>(view->openInvoiceSheet());
        QVERIFY(sheet);
        QCOMPARE(sheet->form().client(), harbor);
        QVERIFY(sheet->defaultButton()->isEnabled());
        // Creating the invoice closes the sheet, and its QPointer turns null. The stored main
        // section then switches to "Invoices".
        sheet->defaultButton()->click();
        f->settle();
        QVERIFY(!sheet);
        QCOMPARE(f->context().fetchCount<Invoice>(), qsizetype(1));
        QCOMPARE(f->preferences.stringValue(mainSection), QStringLiteral("Invoices"));
    }

    void doubleClickOpensTheEditor()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        show();
        // The point is inside the card's top-left area, so the double click lands on the card
        // itself.
        QTest::mouseDClick(view->cardFor(harbor), Qt::LeftButton, {}, QPoint(100, 20));
        QVERIFY(view->openEditor());
        QCOMPARE(view->openEditor()->client(), harbor);
    }

    // To assistive technology a card is one button named by its texts, whose "Edit" action opens
    // the editor as a double click does; its invoice button stays a button of its own.
    void cardIsOneButtonToAssistiveTechnology()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"), 12000);
        harbor->setEmail(QStringLiteral("ap@harbor.example"));
        f->entry(f->project(QStringLiteral("Site"), harbor), 1800);
        f->invoice(harbor, QStringLiteral("INV-2025-001"), TestCalendars::at(f->calendar, 2025, 3, 5, 12));
        show();
        ClientCard* card = view->cardFor(harbor);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(card);
        QCOMPARE(element->role(), QAccessible::Button);
        // The name joins the card's texts with ", ". $60.00 is 1800 s at $120.00/h, and the chip
        // "Site" comes last.
        QCOMPARE(element->text(QAccessible::Name),
                 QStringLiteral("Harbor, ap@harbor.example, $120.00/h, 1 Projects, 0:30 Unbilled, $60.00 Value, "
                                "Last invoice INV-2025-001 · Mar 5, Draft, Site"));
        QAccessibleActionInterface* actions = element->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QStringLiteral("Edit")});
        QCOMPARE(QAccessible::queryAccessibleInterface(card->invoiceButton())->role(), QAccessible::Button);
        actions->doAction(QStringLiteral("Edit"));
        QVERIFY(view->openEditor());
        QCOMPARE(view->openEditor()->client(), harbor);
    }

    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // At 400, 700 and 1600 px wide, the grid shows one, two and three columns.
        QTest::newRow("narrow") << 400 << 1;
        QTest::newRow("two fit") << 700 << 2;
        QTest::newRow("three at the widest column") << 1600 << 3;
    }

    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        // Six clients are more than the widest grid's three columns, so every column gets a card.
        for (int i = 0; i < 6; ++i)
            f->client(QStringLiteral("Client %1").arg(i));
        show(width);
        QCOMPARE(view->grid()->columnCount(), columns);
        // The cards in view: more than the columns hold.
        QSet<int> lefts;
        for (const ClientPtr& client : view->visibleClients()) {
            // cardFor can return null for a card that is not built, so only built cards are
            // counted.
            if (ClientCard* card = view->cardFor(client))
                lefts.insert(card->x());
        }
        // Cards in one column share their x, so the number of distinct x positions equals the
        // column count.
        QCOMPARE(lefts.size(), columns);
    }

    void onlyCardsNearTheViewportAreBuilt()
    {
        for (int i = 0; i < 300; ++i)
            f->client(QStringLiteral("Client %1").arg(i));
        show(1000);
        // All 300 clients pass the filter, yet fewer than 60 grid rows are built. Rows are built
        // only near what is in view.
        QCOMPARE(view->visibleClients().size(), size_t(300));
        QVERIFY(view->grid()->builtRowCount() > 0);
        QVERIFY(view->grid()->builtRowCount() < 60);
    }

    void longAndControlCharacterNamesKeepTheGrid()
    {
        // Tests a 10,000-character name, a 5,000-character email, and a name with tab, newline and
        // bell characters.
        f->client(QString(10'000, QLatin1Char('W')))->setEmail(QString(5'000, QLatin1Char('e')));
        f->client(QStringLiteral("Tab\tand\nline\u0007break"));
        f->client(QStringLiteral("Plain"));
        show(1000);
        const int width = view->cardFor(view->visibleClients().front())->width();
        for (const ClientPtr& client : view->visibleClients()) {
            ClientCard* card = view->cardFor(client);
            QVERIFY(qAbs(card->width() - width) <= 1); // the columns share the width to the pixel
            // Long text must not stretch a card past 260 px high, and grabbing the whole view must
            // still succeed.
            QVERIFY(card->height() < 260);
        }
        QVERIFY(!view->grab().isNull());
    }
};

QTEST_MAIN(ClientsViewTest)
#include "tst_clientsview.moc"
