#pragma once

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Project.h"

#include <vector>

// What a client card shows, gathered from the client's projects and invoices. Only finished
// entries on no invoice count as unbilled, archived projects' entries included.
struct ClientFigures
{
    double unbilledSeconds = 0;
    // Each entry valued on its own (rounded to the cent) before the sum; the sum saturates.
    qint64 unbilledCents = 0;
    // The projects not archived, in name order.
    std::vector<ProjectPtr> activeProjects;
    // The invoice with the latest issue date; the first in the client's list on a tie.
    InvoicePtr lastInvoice;

    static ClientFigures of(const Client& client);

    // Whether the card offers to invoice: at least one cent is unbilled.
    bool canInvoice() const { return unbilledCents >= 1; }
};
