#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"
#include "model/LiveQuery.h"

#include <QPointer>

class AlertDialog;
class ClientCard;
class ClientEditor;
class ConfirmationDialog;
class KitText;
class NewInvoiceSheet;
class PageHeader;
class QGridLayout;
class QMenu;
class QPushButton;
class QVBoxLayout;
class SearchPill;

// The main window's "Clients" section: every client as a card in a grid, searched; opens the
// client editor, invoices a client's unbilled time, and deletes clients that neither have
// invoices nor billed time, with their projects and entries.
class ClientsView : public ScreenView
{
    Q_OBJECT

public:
    explicit ClientsView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    QString subtitle() const;
    SearchPill* searchPill() const { return m_search; }
    QPushButton* addButton() const { return m_add; }
    bool showsEmptyHero() const;
    QList<ClientCard*> cards() const { return m_cards; }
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
    NewInvoiceSheet* openInvoiceSheet() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void placeCards();
    QWidget* makeEmptyHero();

    ScreenEnvironment m_environment;
    LiveQuery<Client> m_clients;
    PageHeader* m_header;
    SearchPill* m_search;
    QPushButton* m_add;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    KitText* m_noMatch = nullptr;
    QList<ClientCard*> m_cards;
    int m_columns = 0;
    bool m_rebuildPending = false;
    QPointer<ClientEditor> m_editor;
    QPointer<AlertDialog> m_refusal;
    QPointer<ConfirmationDialog> m_confirmation;
    QPointer<NewInvoiceSheet> m_invoiceSheet;
};
