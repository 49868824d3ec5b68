/*
 * Makes test records in three steps: create the record, insert it into the in-memory main context,
 * then set the rest of its fields, returning it unsaved. finished() is open() plus an end, and
 * bill() ties entries to an invoice from invoice().
 */
#include "LibraryBuilder.h"

ClientPtr LibraryBuilder::client(const QString& name, qint64 rateCents)
{
    return client(name, QStringLiteral("USD"), rateCents);
}

ClientPtr LibraryBuilder::client(const QString& name, const QString& currency, qint64 rateCents)
{
    ClientPtr client = Client::make(name);
    client->setCurrencyCode(currency);
    client->setHourlyRateCents(rateCents);
    context().insert(client);
    return client;
}

ProjectPtr LibraryBuilder::project(const QString& name, const ClientPtr& client, bool archived)
{
    ProjectPtr project = Project::make(name, client);
    context().insert(project);
    project->setArchived(archived);
    return project;
}

TimeEntryPtr LibraryBuilder::finished(Instant start, Instant end, const ProjectPtr& project, const QString& notes)
{
    TimeEntryPtr entry = open(start, project, notes);
    entry->setEnd(end);
    return entry;
}

TimeEntryPtr LibraryBuilder::open(Instant start, const ProjectPtr& project, const QString& notes)
{
    TimeEntryPtr entry = TimeEntry::make(start, project);
    context().insert(entry);
    entry->setNotes(notes);
    return entry;
}

InvoicePtr LibraryBuilder::invoice(const QString& number, const ClientPtr& client, Instant issued, Instant due)
{
    // The last two arguments span the 604,800 seconds before `issued`: issued 1,750,000,000 gives
    // 1,749,395,200 to 1,750,000,000.
    InvoicePtr invoice = Invoice::make(number, issued, due, issued - 7 * 86400, issued);
    context().insert(invoice);
    invoice->setClient(client);
    return invoice;
}

void LibraryBuilder::bill(const std::vector<TimeEntryPtr>& entries, const InvoicePtr& invoice)
{
    for (const TimeEntryPtr& entry : entries) {
        // The entry's current effective rate is stored as its billed rate before the entry is
        // linked to the invoice.
        entry->setBilledRateCents(entry->effectiveRateCents());
        entry->setInvoice(invoice);
    }
}
