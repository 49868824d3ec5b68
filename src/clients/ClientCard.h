#pragma once

#include "clients/ClientFigures.h"
#include "model/Calendar.h"
#include "ui/HoverCard.h"

#include <functional>

class ClientFigureStrip;
class InvoiceUnbilledButton;
class KitText;
class ProjectChip;
class StatusBadge;

// One client of the clients grid: avatar, name, e-mail and rate; its active projects, unbilled
// time and the value of that time; its last invoice; chips of its active projects; and, while at
// least one cent is unbilled, the button that invoices it. Its figures are taken when it is made;
// the screen makes cards anew when the store changes.
class ClientCard : public HoverCard
{
    Q_OBJECT

public:
    // `now` and `calendar` date the last invoice's status.
    ClientCard(const ClientPtr& client, Instant now, const Calendar& calendar, std::function<void()> onInvoice,
               QWidget* parent = nullptr);

    ClientPtr client() const { return m_client; }
    const ClientFigures& figures() const { return m_figures; }
    // "Projects", "Unbilled" and "Value", in that order.
    QStringList figureTexts() const;
    QStringList chipNames() const;
    // "+3" beyond four active projects, else empty.
    QString moreProjectsText() const;
    // "INV-2025-001 · Mar 5", or empty without an invoice.
    QString lastInvoiceText() const;
    // The last invoice's status, or none without an invoice.
    StatusBadge* statusBadge() const { return m_statusBadge; }
    // None while less than one cent is unbilled.
    InvoiceUnbilledButton* invoiceButton() const { return m_invoiceButton; }
    // Every text of the card but the invoice button's, which is a button of its own.
    QStringList accessibleTexts() const override;

private:
    QWidget* makeHeader();
    QWidget* makeFigures();
    QWidget* makeLastInvoice(Instant now, const Calendar& calendar);
    QWidget* makeChips();

    ClientPtr m_client;
    ClientFigures m_figures;
    ClientFigureStrip* m_figureStrip = nullptr;
    QList<ProjectChip*> m_chips;
    KitText* m_moreProjects = nullptr;
    QString m_lastInvoiceText;
    StatusBadge* m_statusBadge = nullptr;
    InvoiceUnbilledButton* m_invoiceButton = nullptr;
    QStringList m_texts;
};
