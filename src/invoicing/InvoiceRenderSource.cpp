/*
 * Copies an invoice's fields, its sender profile, client, entries and logo into a plain
 * InvoiceRenderSource, so later formatting and pricing need no access to the records.
 */
#include "invoicing/InvoiceRenderSource.h"

#include "invoicing/LogoStore.h"
#include "model/Client.h"
#include "model/Invoice.h"

InvoiceRenderSource makeRenderSource(const Invoice& invoice, const BusinessProfile& profile, std::optional<QImage> logo,
                                     RenderItems items)
{
    InvoiceRenderSource source;
    source.number = invoice.number();
    source.issueDate = invoice.issueDate();
    source.dueDate = invoice.dueDate();
    source.periodStart = invoice.periodStart();
    source.periodEnd = invoice.periodEnd();
    source.sender = invoice.snapshotProfile(profile);
    // Without a client the bill-to block stays empty; the recipient's tax ID is always left empty.
    if (const auto client = invoice.client())
        source.billTo = {client->name(), client->address(), client->email(), QString()};
    source.currency = invoice.invoiceCurrency();
    source.roundingMinutes = invoice.roundingMinutes();
    source.taxRateBasisPoints = invoice.taxRateBasisPoints();
    source.showsEntryDetails = invoice.showsEntryDetails();
    source.notes = invoice.notes();
    // With RenderItems::leftOut the items stay empty for the caller to fill.
    if (items == RenderItems::copied)
        source.items = InvoiceCalculator::makeCalculatorItems(invoice.entries());
    // The logo store keeps its decoded image for this thread's callers.
    source.logo = logo ? std::move(logo) : LogoStore::loadLogo();
    return source;
}
