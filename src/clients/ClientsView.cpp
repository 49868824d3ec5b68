/*
 * Runs the clients screen. Every client is fetched in collator name order into m_clients and
 * filtered by the search pill into m_visible, and the grid gets one RowKey per visible client and
 * calls makeCard when it needs a card. Store changes arrive as change sets through ScreenChanges,
 * and apply refetches, refilters or rebuilds single cards depending on what changed. Card actions
 * open the editor, the invoice sheet or the deletion dialogs, each held in a QPointer so that its
 * accessor returns null once the dialog is destroyed.
 */
#include "clients/ClientsView.h"

#include "clients/ClientCard.h"
#include "clients/ClientDeletion.h"
#include "clients/ClientEditor.h"
#include "clients/ClientListing.h"
#include "common/ScreenChanges.h"
#include "model/ModelContext.h"
#include "model/NameCollator.h"
#include "model/SearchQuery.h"
#include "model/TimerService.h"
#include "ui/AdaptiveGrid.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmationDialog.h"
#include "ui/EmptyHero.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/KitText.h"
#include "ui/PageHeader.h"
#include "ui/PageScaffold.h"
#include "ui/Palette.h"
#include "ui/PendingRefresh.h"
#include "ui/SearchPill.h"
#include "ui/Typography.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The search pill shows only above this count: 5 clients show it and 4 do not, unless text is
// already typed.
constexpr size_t searchFieldThreshold = 4;

} // namespace

ClientsView::ClientsView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent),
      m_environment(environment),
      m_search(new SearchPill(QStringLiteral("Search clients"))),
      m_add(GlowButtonStyle::makeButton(QStringLiteral("Add Client"), QStringLiteral("plus"), true)),
      m_page(new PageScaffold),
      m_grid(new AdaptiveGrid([this](const RowKey& key) { return makeCard(key); })),
      m_noMatch(new KitText(QString(), Typography::body(), Palette::secondaryLabel())),
      m_searched(new PendingRefresh([this] { showClients(); }, this))
{
    setObjectName(QStringLiteral("ClientsView"));
    // Built here rather than in the initializer list because m_header is declared before m_search
    // and m_add, so it would be initialized before them.
    m_header = new PageHeader(QStringLiteral("Clients"), QString(), {m_search, m_add});
    m_hero = makeEmptyHero();
    m_page->addItem(m_header);
    m_page->addItem(m_hero);
    m_page->addItem(m_grid);
    m_page->addItem(m_noMatch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    connect(m_add, &QPushButton::clicked, this, &ClientsView::createClient);
    connect(m_search, &SearchPill::textChanged, m_searched, &PendingRefresh::schedule);
    // Every change set the context reports is routed to apply.
    new ScreenChanges(environment.context, this, [this](const ChangeSet& changes) { apply(changes); });
    // Runs last, once every widget is in the page and the signals are connected.
    rebuild();
}

QString ClientsView::subtitle() const
{
    return ClientListing::clientCountSubtitle(m_clients.size());
}

bool ClientsView::showsEmptyHero() const
{
    return m_clients.empty();
}

QString ClientsView::noMatchText() const
{
    // isVisibleTo(this) rather than isVisible, so the answer holds even while the view itself is
    // not on screen.
    return m_noMatch->isVisibleTo(this) ? m_noMatch->text() : QString();
}

ClientCard* ClientsView::cardFor(const ClientPtr& client) const
{
    // qobject_cast yields null for a null widget or for one that is not a ClientCard.
    return qobject_cast<ClientCard*>(m_grid->rowWidget(RowKey::of(client->persistentModelID())));
}

void ClientsView::rebuild()
{
    fetchClients();
    showClients();
    // A card shows its figures as they were when it was built.
    m_grid->updateAllRows();
}

void ClientsView::fetchClients()
{
    FetchDescriptor<Client> byName;
    // The fetch sorts by the same shared collator as the rest of the screen, keeping m_clients in
    // name order.
    byName.sortBy = [](const Client& a, const Client& b) {
        return NameCollator::shared().lessThan(a.name(), b.name());
    };
    try {
        m_clients = m_environment.context.fetch(byName);
    } catch (const StoreError&) {
        // On a store error the screen shows as having no clients, with the empty hero in place of
        // the grid.
        m_clients.clear();
    }
}

void ClientsView::showClients()
{
    const QString typed = m_search->text();
    m_header->setSubtitle(subtitle());
    m_search->setVisible(m_clients.size() > searchFieldThreshold || !typed.isEmpty());
    // Filtered from m_clients, so m_visible keeps the name order and the grid shows cards in that
    // order.
    m_visible = ClientListing::visibleClients(m_clients, SearchQuery(typed));
    QList<RowKey> keys;
    keys.reserve(qsizetype(m_visible.size()));
    for (const ClientPtr& client : m_visible)
        keys.append(RowKey::of(client->persistentModelID()));
    m_grid->setKeys(keys);
    m_hero->setVisible(m_clients.empty());
    m_grid->setVisible(!m_visible.empty());
    // The text is set even when hidden; noMatchText reports it only while it is visible.
    m_noMatch->setText(u"No clients match “" + typed + u"”.");
    // Shown only when clients exist but none match. For example, with 3 clients and the query
    // "zz", the hero and grid are hidden and this line shows. With no clients at all, the hero
    // shows instead.
    m_noMatch->setVisible(!m_clients.empty() && m_visible.empty());
}

void ClientsView::apply(const ChangeSet& changes)
{
    // A reset rebuilds everything, including every built card.
    if (changes.reset) {
        rebuild();
        return;
    }
    // A card shows its client, the client's projects and their unbilled time, and its invoices.
    QSet<RowKey> touched;
    bool clientsChanged = false;
    bool projectsChanged = false;
    const auto touch = [&touched](const ClientPtr& client) {
        if (client)
            touched.insert(RowKey::of(client->persistentModelID()));
    };
    // All three lists are walked the same way, so deleting an entry touches its client's card just
    // as inserting one does.
    for (const auto* records : {&changes.inserted, &changes.updated, &changes.deleted}) {
        for (const RecordPtr& record : *records) {
            // A time entry changes its project's client's unbilled figures; an entry with no
            // project touches no card.
            if (const auto* entry = dynamic_cast<const TimeEntry*>(record.get())) {
                if (const ProjectPtr project = entry->project())
                    touch(project->client());
            } else if (const auto* project = dynamic_cast<const Project*>(record.get())) {
                projectsChanged = true;
                touch(project->client());
            } else if (const auto* invoice = dynamic_cast<const Invoice*>(record.get())) {
                touch(invoice->client());
            } else {
                // Any record that is not an entry, project or invoice is taken to be a client,
                // keyed by its own ID.
                clientsChanged = true;
                touched.insert(RowKey::of(record->persistentModelID()));
            }
        }
    }
    // Only a client change alters the set of clients, so only then is the store fetched again.
    if (clientsChanged)
        fetchClients();
    // Names, e-mails and project names decide the order and what the search finds.
    if (clientsChanged || projectsChanged)
        showClients();
    // Runs after showClients, so the grid already holds the new keys when the touched rows are
    // rebuilt.
    for (const RowKey& key : touched)
        m_grid->updateRow(key);
}

QWidget* ClientsView::makeCard(const RowKey& key)
{
    // Looks the key up in m_visible, built with the same RowKey::of call that showClients used for
    // the grid's keys.
    const auto found = std::find_if(m_visible.begin(), m_visible.end(), [&key](const ClientPtr& client) {
        return RowKey::of(client->persistentModelID()) == key;
    });
    const ClientPtr client = *found;
    auto* card = new ClientCard(client, m_environment.clock(), m_environment.calendar(),
                                [this, client] { invoiceClient(client); });
    connect(card, &HoverCard::doubleClicked, this, [this, client] { editClient(client); });
    connect(card, &HoverCard::contextMenuRequested, this,
            [this, client](const QPoint& position) { makeCardMenu(client)->popup(position); });
    return card;
}

QWidget* ClientsView::makeEmptyHero()
{
    QPushButton* action = GlowButtonStyle::makeButton(QStringLiteral("Add your first client"), QString(), true);
    connect(action, &QPushButton::clicked, this, &ClientsView::createClient);
    auto* card = new GlassCard(16, std::nullopt, false);
    card->setContent(new EmptyHero(
        QStringLiteral("person.2.fill"), Palette::violetPurple(), QStringLiteral("Add your first client"),
        QStringLiteral("Clients hold your rate, currency and billing address. Projects and invoices hang off them."),
        {action}));
    return card;
}

QMenu* ClientsView::makeCardMenu(const ClientPtr& client)
{
    auto* menu = new QMenu(this);
    // Deleted when closed, since every request makes a fresh menu parented to the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Invoice Unbilled Time…")), &QAction::triggered, this,
            [this, client] { invoiceClient(client); });
    connect(menu->addAction(QStringLiteral("Edit…")), &QAction::triggered, this,
            [this, client] { editClient(client); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Delete…")), &QAction::triggered, this,
            [this, client] { checkClientDeletable(client); });
    return menu;
}

void ClientsView::createClient()
{
    // Each call makes a new editor; m_editor tracks only the latest one.
    m_editor = new ClientEditor(m_environment, nullptr, this);
    m_editor->open();
}

void ClientsView::editClient(const ClientPtr& client)
{
    m_editor = new ClientEditor(m_environment, client, this);
    m_editor->open();
}

void ClientsView::invoiceClient(const ClientPtr& client)
{
    m_invoiceSheet = m_environment.makeNewInvoiceSheet(
        client, [this](const InvoicePtr&) { m_environment.navigate(SidebarItem::invoices); }, this);
    m_invoiceSheet->open();
}

void ClientsView::checkClientDeletable(const ClientPtr& client)
{
    // A blocked client gets only the refusal, and no confirmation is offered.
    if (ClientDeletion::isDeletionBlocked(*client)) {
        m_refusal = new AlertDialog(ClientDeletion::blockedTitle(), ClientDeletion::blockedMessage(*client), this);
        m_refusal->open();
        return;
    }
    m_confirmation =
        new ConfirmationDialog(ClientDeletion::confirmationTitle(*client), ClientDeletion::confirmationMessage(),
                               ClientDeletion::confirmationAction(), this);
    connect(m_confirmation, &ConfirmationDialog::confirmed, this,
            [this, client] { ClientDeletion::deleteClient(m_environment.timer, client); });
    m_confirmation->open();
}

ClientEditor* ClientsView::openEditor() const
{
    return m_editor;
}

AlertDialog* ClientsView::openRefusal() const
{
    return m_refusal;
}

ConfirmationDialog* ClientsView::openConfirmation() const
{
    return m_confirmation;
}

QDialog* ClientsView::openInvoiceSheet() const
{
    return m_invoiceSheet;
}
