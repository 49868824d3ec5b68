#include "clients/ClientsView.h"

#include "clients/ClientCard.h"
#include "clients/ClientDeletion.h"
#include "clients/ClientEditor.h"
#include "clients/ClientListing.h"
#include "model/SearchQuery.h"
#include "model/NameCollator.h"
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
#include "ui/PendingRefresh.h"
#include "ui/Palette.h"
#include "ui/SearchPill.h"
#include "ui/Typography.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr size_t searchFieldThreshold = 4;

} // namespace

ClientsView::ClientsView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent),
      m_environment(environment),
      m_clients(environment.context,
                {{}, [](const Client& a, const Client& b) { return NameCollator::shared().lessThan(a.name(), b.name()); }}),
      m_search(new SearchPill(QStringLiteral("Search clients"))),
      m_add(GlowButtonStyle::makeButton(QStringLiteral("Add Client"), QStringLiteral("plus"), true)),
      m_page(new PageScaffold),
      m_grid(new AdaptiveGrid([this](const RowKey& key) { return makeCard(key); })),
      m_noMatch(new KitText(QString(), Typography::body(), Palette::secondaryLabel())),
      m_rebuild(new PendingRefresh([this] { rebuild(); }, this))
{
    setObjectName(QStringLiteral("ClientsView"));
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
    connect(m_search, &SearchPill::textChanged, m_rebuild, &PendingRefresh::schedule);
    connect(&m_clients, &LiveQueryBase::resultsChanged, m_rebuild, &PendingRefresh::schedule);
    rebuild();
}

QString ClientsView::subtitle() const
{
    return ClientListing::clientCountSubtitle(m_clients.results().size());
}

bool ClientsView::showsEmptyHero() const
{
    return m_clients.results().empty();
}

QString ClientsView::noMatchText() const
{
    return m_noMatch->isVisibleTo(this) ? m_noMatch->text() : QString();
}

ClientCard* ClientsView::cardFor(const ClientPtr& client) const
{
    return qobject_cast<ClientCard*>(m_grid->rowWidget(RowKey::of(client->persistentModelID())));
}

void ClientsView::rebuild()
{
    const QString typed = m_search->text();
    const auto& clients = m_clients.results();
    m_header->setSubtitle(subtitle());
    m_search->setVisible(clients.size() > searchFieldThreshold || !typed.isEmpty());
    m_visible = ClientListing::visibleClients(clients, SearchQuery(typed));
    QList<RowKey> keys;
    keys.reserve(qsizetype(m_visible.size()));
    for (const ClientPtr& client : m_visible)
        keys.append(RowKey::of(client->persistentModelID()));
    m_grid->setKeys(keys);
    // A card shows its figures as they were when it was built.
    m_grid->updateAllRows();
    m_hero->setVisible(clients.empty());
    m_grid->setVisible(!m_visible.empty());
    m_noMatch->setText(u"No clients match “" + typed + u"”.");
    m_noMatch->setVisible(!clients.empty() && m_visible.empty());
}

QWidget* ClientsView::makeCard(const RowKey& key)
{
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Invoice Unbilled Time…")), &QAction::triggered, this,
            [this, client] { invoiceClient(client); });
    connect(menu->addAction(QStringLiteral("Edit…")), &QAction::triggered, this, [this, client] { editClient(client); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Delete…")), &QAction::triggered, this,
            [this, client] { checkClientDeletable(client); });
    return menu;
}

void ClientsView::createClient()
{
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
    if (ClientDeletion::isDeletionBlocked(*client)) {
        m_refusal = new AlertDialog(ClientDeletion::blockedTitle(), ClientDeletion::blockedMessage(*client), this);
        m_refusal->open();
        return;
    }
    m_confirmation = new ConfirmationDialog(ClientDeletion::confirmationTitle(*client), ClientDeletion::confirmationMessage(),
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
