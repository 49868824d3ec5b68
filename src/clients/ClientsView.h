#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"
#include "model/ChangeSet.h"
#include "model/Client.h"
#include "ui/RowKey.h"

#include <QPointer>

class AdaptiveGrid;
class AlertDialog;
class ClientCard;
class ClientEditor;
class ConfirmationDialog;
class KitText;
class PageHeader;
class PageScaffold;
class PendingRefresh;
class QDialog;
class QMenu;
class QPushButton;
class SearchPill;

// The main window's "Clients" section: every client as a card in a grid, searched; opens the
// client editor, invoices a client's unbilled time, and deletes clients that neither have
// invoices nor billed time, with their projects and entries. It follows the store by change
// set, building anew only the cards of the clients a change touched; while its window is closed
// it does nothing.
class ClientsView : public ScreenView
{
    Q_OBJECT

public:
    explicit ClientsView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    QString subtitle() const;
    SearchPill* searchPill() const { return m_search; }
    QPushButton* addButton() const { return m_add; }
    bool showsEmptyHero() const;
    // The clients shown, in order; only the cards near the viewport are built.
    const std::vector<ClientPtr>& visibleClients() const { return m_visible; }
    AdaptiveGrid* grid() const { return m_grid; }
    // The client's card while it is built.
    ClientCard* cardFor(const ClientPtr& client) const;
    // "No clients match “…”." while the search matches none, else empty.
    QString noMatchText() const;

    // The card's context menu: "Invoice Unbilled Time…", "Edit…", "Delete…".
    QMenu* makeCardMenu(const ClientPtr& client);
    void createClient();
    // Opens the new-invoice sheet for the client; once it has created the invoice the main
    // window switches to "Invoices".
    void invoiceClient(const ClientPtr& client);
    void editClient(const ClientPtr& client);
    // Shows the refusal when the client has invoices or billed time, else asks to delete it.
    void checkClientDeletable(const ClientPtr& client);
    ClientEditor* openEditor() const;
    AlertDialog* openRefusal() const;
    ConfirmationDialog* openConfirmation() const;
    QDialog* openInvoiceSheet() const;

private:
    // Everything anew.
    void rebuild();
    void fetchClients();
    // The cards shown for the clients and the search, and the texts around them.
    void showClients();
    void apply(const ChangeSet& changes);
    QWidget* makeCard(const RowKey& key);
    QWidget* makeEmptyHero();

    ScreenEnvironment m_environment;
    // Every client, in name order.
    std::vector<ClientPtr> m_clients;
    PageHeader* m_header;
    SearchPill* m_search;
    QPushButton* m_add;
    PageScaffold* m_page;
    QWidget* m_hero = nullptr;
    AdaptiveGrid* m_grid;
    KitText* m_noMatch;
    std::vector<ClientPtr> m_visible;
    // The search followed from the event loop, never inside one of the rows' own handlers, once
    // per turn.
    PendingRefresh* m_searched;
    QPointer<ClientEditor> m_editor;
    QPointer<AlertDialog> m_refusal;
    QPointer<ConfirmationDialog> m_confirmation;
    QPointer<QDialog> m_invoiceSheet;
};
