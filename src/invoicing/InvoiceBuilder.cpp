/*
 * Turns a client's finished, unbilled time into a saved draft invoice, renumbers drafts and
 * deletes invoices, all in one ModelContext. eligibleEntries and isNumberInUse read the store and
 * swallow its errors; buildInvoice uses the first to choose the entries and the second to skip
 * numbers already taken. Every write runs inside saveOrUndo, so a throw rolls back only that
 * operation's changes. The BusinessProfile passed to buildInvoice is changed in place, outside any
 * savepoint.
 */
#include "invoicing/InvoiceBuilder.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/ModelContext.h"
#include "model/Project.h"
#include "model/SavepointGuard.h"
#include "model/TimeEntry.h"

#include <limits>

namespace {

constexpr qint64 largestInvoiceNumber = std::numeric_limits<qint64>::max();

} // namespace

InvoiceBuilder::InvoiceBuilder(ModelContext& context, Clock now, Calendar calendar)
    : m_context(context), m_now(std::move(now)), m_calendar(std::move(calendar))
{
}

template <class Change>
void InvoiceBuilder::saveOrUndo(Change change)
{
    // The guard opens before change() runs, so a throw from change() or save() leaves it unkept;
    // keep() is reached only after save() returns.
    SavepointGuard savepoint(m_context);
    change();
    m_context.save();
    savepoint.keep();
}

std::vector<std::shared_ptr<TimeEntry>> InvoiceBuilder::eligibleEntries(const std::shared_ptr<Client>& client,
                                                                        Instant from, Instant to) const
{
    // With a null client there are no entries, and buildInvoice throws noEntries before it uses
    // the client.
    if (!client)
        return {};
    FetchDescriptor<TimeEntry> descriptor;
    descriptor.predicate = [&](const TimeEntry& entry) {
        // Entries must be finished and unbilled, with a start in the half-open range; an entry
        // starting exactly at `to` belongs to the next period.
        if (!entry.end() || entry.invoice() || !(entry.start() >= from && entry.start() < to))
            return false;
        const auto project = entry.project();
        // Entries with no project, or whose project has no client or another client, are left out.
        return project && project->client() == client;
    };
    descriptor.sortBy = [](const TimeEntry& a, const TimeEntry& b) { return a.start() < b.start(); };
    try {
        return m_context.fetch(descriptor);
    } catch (const StoreError&) {
        return {};
    }
}

bool InvoiceBuilder::isNumberInUse(const QString& number) const
{
    FetchDescriptor<Invoice> descriptor;
    descriptor.predicate = [&number](const Invoice& invoice) { return invoice.number() == number; };
    try {
        return m_context.fetchCount(descriptor) > 0;
    } catch (const StoreError&) {
        return false;
    }
}

std::shared_ptr<Invoice> InvoiceBuilder::buildInvoice(const std::shared_ptr<Client>& client, Instant from, Instant to,
                                                      qint64 taxBasisPoints, BusinessProfile& profile)
{
    const auto entries = eligibleEntries(client, from, to);
    if (entries.empty())
        throw BuildError(BuildError::Kind::noEntries);

    const Instant issueDate = m_now();
    const qint64 year = m_calendar.date(issueDate).year();
    // A numberingYear of 0 means nothing has been numbered yet, so no reset happens. For example,
    // numberingYear set to last year with nextInvoiceNumber 42 makes this year's first invoice use
    // counter 1.
    if (profile.resetNumberingYearly && profile.numberingYear != 0 && year != profile.numberingYear)
        profile.nextInvoiceNumber = 1;
    profile.numberingYear = year;

    // The counter stops short of the largest number so advancing it never overflows; a number
    // still in use there is refused by the save.
    QString number = formattedInvoiceNumber(profile, year);
    // If the number formatted from counter 7 is already taken, for example by a renamed invoice,
    // counter 8 is formatted and checked next.
    while (profile.nextInvoiceNumber < largestInvoiceNumber && isNumberInUse(number)) {
        ++profile.nextInvoiceNumber;
        number = formattedInvoiceNumber(profile, year);
    }

    // When the calendar cannot reach the due day, the invoice is due when issued.
    const Instant dueDate =
        m_calendar.addingDays(issueDate, client->dueDays().value_or(profile.defaultDueDays)).value_or(issueDate);

    auto invoice = Invoice::make(number, issueDate, dueDate, from, to);
    saveOrUndo([&] {
        invoice->setTaxRateBasisPoints(taxBasisPoints);
        invoice->setRoundingMinutes(profile.roundingMinutes);
        invoice->setCurrencyCode(client->currencyCode());
        invoice->setBusinessSnapshot(profile.toJSON());
        m_context.insert(invoice);
        invoice->setClient(client);
        for (const auto& entry : entries) {
            // The project's current rate, even over a rate frozen earlier.
            entry->setBilledRateCents(entry->project()->effectiveRateCents());
            entry->setInvoice(invoice);
        }
    });
    // Reached only after the save succeeds; a failed save throws before this line and leaves the
    // counter on the number that was tried.
    if (profile.nextInvoiceNumber < largestInvoiceNumber)
        ++profile.nextInvoiceNumber;
    return invoice;
}

void InvoiceBuilder::renumberInvoice(const std::shared_ptr<Invoice>& invoice, const QString& number)
{
    const QString trimmed = number.trimmed();
    // Status is checked first, so a non-draft reports notDraft even when the number is empty or
    // unchanged.
    if (invoice->status() != InvoiceStatus::draft)
        throw BuildError(BuildError::Kind::notDraft);
    if (trimmed.isEmpty())
        throw BuildError(BuildError::Kind::emptyNumber);
    // An unchanged number returns early, so it is never refused as a duplicate of itself.
    if (trimmed == invoice->number())
        return;
    if (isNumberInUse(trimmed))
        throw BuildError(BuildError::Kind::duplicateNumber);
    saveOrUndo([&] { invoice->setNumber(trimmed); });
}

void InvoiceBuilder::deleteInvoice(const std::shared_ptr<Invoice>& invoice)
{
    saveOrUndo([&] {
        // Copied into a local, so clearing each entry's invoice during the loop does not disturb
        // the iteration.
        const auto entries = invoice->entries();
        // From the back, so the invoice's list shrinks without moving its rest.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            (*it)->setInvoice(nullptr);
            (*it)->setBilledRateCents(std::nullopt);
        }
        // Every entry is released first, so none still points at the deleted invoice.
        m_context.deleteRecord(invoice);
    });
}
