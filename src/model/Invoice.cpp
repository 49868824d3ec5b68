/*
 * Builds invoices with their instants clamped into the library's bounds. It keeps the invoice's
 * client link in step with that client's invoice list. Status is stored as raw text and read back
 * as draft when unknown; setting it also sets or clears the payment instant. Fields can be
 * captured whole and restored, with the client relinked before the copy is assigned.
 */
#include "model/Invoice.h"

#include "model/Client.h"
#include "model/TimeEntry.h"

InvoicePtr Invoice::make(const QString& number, Instant issueDate, Instant dueDate, Instant periodStart,
                         Instant periodEnd)
{
    InvoicePtr invoice(new Invoice);
    invoice->m.number = number;
    invoice->m.issueDate = DateBounds::clamped(issueDate);
    invoice->m.dueDate = DateBounds::clamped(dueDate);
    invoice->m.periodStart = DateBounds::clamped(periodStart);
    invoice->m.periodEnd = DateBounds::clamped(periodEnd);
    return invoice;
}

void Invoice::setClient(const std::shared_ptr<Client>& client)
{
    setLink(m.client, client, &Client::m_invoices);
}

InvoiceStatus Invoice::status() const
{
    return fromRawValue<InvoiceStatus>(m.statusRaw).value_or(InvoiceStatus::draft);
}

QString Invoice::invoiceCurrency() const
{
    // The invoice's own code comes first, then the client's, then the default.
    if (!m.currencyCode.isEmpty())
        return m.currencyCode;
    if (m.client)
        return m.client->currencyCode();
    return Client::defaultCurrencyCode();
}

void Invoice::setStatus(InvoiceStatus status, Instant now)
{
    setStatusRaw(rawValue(status));
    // Leaving paid clears paidAt. Becoming paid keeps an existing paidAt, so setting paid again
    // does not move it.
    if (status != InvoiceStatus::paid)
        setPaidAt(std::nullopt);
    else if (!m.paidAt)
        setPaidAt(now);
}

bool Invoice::isOverdue(Instant now, const Calendar& calendar) const
{
    if (fromRawValue<InvoiceStatus>(m.statusRaw) != InvoiceStatus::sent)
        return false;
    // Comparing day starts means an invoice due today is not yet overdue.
    return calendar.startOfDay(m.dueDate) < calendar.startOfDay(now);
}

BusinessProfile Invoice::snapshotProfile(const BusinessProfile& fallback) const
{
    if (!m.businessSnapshot)
        return fallback;
    return BusinessProfile::fromJSON(*m.businessSnapshot).value_or(fallback);
}

std::shared_ptr<const void> Invoice::captureFields() const
{
    return std::make_shared<Fields>(m);
}

void Invoice::restoreFields(const void* fields)
{
    const auto& f = *static_cast<const Fields*>(fields);
    // relink runs while m.client still holds the current client, before m is overwritten.
    relink(m.client, f.client, &Client::m_invoices);
    m = f;
}

void Invoice::forEachRelated(const std::function<void(const RecordPtr&)>& visit) const
{
    if (m.client)
        visit(m.client);
    for (const auto& e : m_entries)
        visit(e);
}

void Invoice::nullifyInverses()
{
    // The loop runs over a copy, so it is unaffected if setInvoice alters m_entries.
    const auto entries = m_entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        (*it)->setInvoice(nullptr);
}

void Invoice::leaveInverseLists()
{
    leaveList(m.client, &Client::m_invoices);
}

void Invoice::rejoinInverseLists()
{
    joinList(m.client, &Client::m_invoices);
}

void Invoice::detachLinks()
{
    leaveInverseLists();
    m.client.reset();
    m_entries.clear();
}
