#include "clients/ClientsView.h"

#include "clients/ClientCard.h"
#include "clients/ClientDeletion.h"
#include "clients/ClientEditor.h"
#include "clients/ClientListing.h"
#include "invoices/NewInvoiceSheet.h"
#include "model/SearchQuery.h"
#include "model/NameCollator.h"
#include "model/TimerService.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmationDialog.h"
#include "ui/EmptyHero.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/KitText.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/SearchPill.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr size_t searchFieldThreshold = 4;
constexpr int maximumColumnWidth = 1100;
constexpr int minimumCardWidth = 270;
constexpr int gap = 14;

QPushButton* prominentButton(const QString& title, const QString& icon = QString())
{
    auto* button = new QPushButton(title);
    if (!icon.isEmpty())
        button->setIcon(Symbols::icon(icon));
    GlowButtonStyle::apply(button, true);
    return button;
}

} // namespace

ClientsView::ClientsView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent),
      m_environment(environment),
      m_clients(environment.context,
                {{}, [](const Client& a, const Client& b) { return NameCollator::shared().lessThan(a.name(), b.name()); }}),
      m_search(new SearchPill(QStringLiteral("Search clients"))),
      m_add(prominentButton(QStringLiteral("Add Client"), QStringLiteral("plus")))
{
    setObjectName(QStringLiteral("ClientsView"));
    m_header = new PageHeader(QStringLiteral("Clients"), QString(), {m_search, m_add});

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setMaximumWidth(maximumColumnWidth);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(28, 2, 28, 22);
    m_column->setSpacing(18);
    m_column->addWidget(m_header);
    m_column->addStretch(1);
    centre->addWidget(column);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    connect(m_add, &QPushButton::clicked, this, &ClientsView::createClient);
    connect(m_search, &SearchPill::textChanged, this, &ClientsView::scheduleRebuild);
    connect(&m_clients, &LiveQueryBase::resultsChanged, this, &ClientsView::scheduleRebuild);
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
    return m_noMatch && m_noMatch->isVisibleTo(this) ? m_noMatch->text() : QString();
}

ClientCard* ClientsView::cardFor(const ClientPtr& client) const
{
    for (ClientCard* card : m_cards) {
        if (card->client() == client)
            return card;
    }
    return nullptr;
}

void ClientsView::scheduleRebuild()
{
    // Cards are rebuilt from the event loop, never inside one of their own handlers.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, &ClientsView::rebuild);
}

void ClientsView::rebuild()
{
    m_rebuildPending = false;
    const QString typed = m_search->text();
    const auto& clients = m_clients.results();
    m_header->setSubtitle(subtitle());
    m_search->setVisible(clients.size() > searchFieldThreshold || !typed.isEmpty());
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_cards.clear();
    m_grid = nullptr;
    m_gridLayout = nullptr;
    m_noMatch = nullptr;
    m_columns = 0;
    if (clients.empty()) {
        m_body = makeEmptyHero();
        m_column->insertWidget(1, m_body);
        return;
    }
    m_body = new QWidget;
    auto* stack = new QVBoxLayout(m_body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    m_grid = new QWidget;
    m_grid->installEventFilter(this);
    stack->addWidget(m_grid);
    const Instant now = m_environment.clock();
    const Calendar calendar = m_environment.calendar();
    for (const ClientPtr& client : ClientListing::visibleClients(clients, SearchQuery(typed))) {
        auto* card = new ClientCard(client, now, calendar, [this, client] { invoiceClient(client); });
        connect(card, &ClientCard::doubleClicked, this, [this, client] { editClient(client); });
        connect(card, &ClientCard::contextMenuRequested, this,
                [this, client](const QPoint& position) { makeCardMenu(client)->popup(position); });
        m_cards.append(card);
    }
    if (m_cards.isEmpty()) {
        m_noMatch = new KitText(u"No clients match “" + typed + u"”.", Typography::body(), Palette::secondaryLabel());
        stack->addWidget(m_noMatch);
    }
    m_column->insertWidget(1, m_body);
    placeCards();
}

bool ClientsView::eventFilter(QObject* watched, QEvent* event)
{
    // The columns follow the grid's own width, known only once the page has laid it out.
    if (watched == m_grid && event->type() == QEvent::Resize)
        placeCards();
    return ScreenView::eventFilter(watched, event);
}

void ClientsView::placeCards()
{
    if (!m_grid)
        return;
    const int columns = std::max(1, (m_grid->width() + gap) / (minimumCardWidth + gap));
    if (columns == m_columns && m_gridLayout)
        return;
    m_columns = columns;
    delete m_gridLayout;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(gap);
    for (int i = 0; i < columns; ++i)
        m_gridLayout->setColumnStretch(i, 1);
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_gridLayout->addWidget(m_cards[i], int(i / columns), int(i % columns), Qt::AlignTop);
}

QWidget* ClientsView::makeEmptyHero()
{
    QPushButton* action = prominentButton(QStringLiteral("Add your first client"));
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
    m_invoiceSheet = new NewInvoiceSheet(
        m_environment, client, [this](const InvoicePtr&) { m_environment.navigate(SidebarItem::invoices); }, this);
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

NewInvoiceSheet* ClientsView::openInvoiceSheet() const
{
    return m_invoiceSheet;
}
