#include "exchange/BackupRestorer.h"

#include <algorithm>

BackupRestorer::BackupRestorer(const BackupExporter::Backup& backup, ModelContext& context)
    : m_backup(backup), m_context(context)
{
}

BackupExporter::RestoreResult BackupRestorer::insertContents()
{
    BackupExporter::RestoreResult result{m_backup.profile};
    for (const BackupExporter::ClientDTO& record : m_backup.clients)
        insertClient(record);
    result.restoredClients = static_cast<qint64>(m_clients.size());
    for (const BackupExporter::ProjectDTO& record : m_backup.projectsWithoutClient)
        insertProject(record, nullptr);
    for (const BackupExporter::EntryDTO& record : m_backup.entriesWithoutProject)
        insertEntry(record, nullptr);
    for (const BackupExporter::InvoiceDTO& record : m_backup.invoices)
        result.restoredInvoices += insertInvoice(record) ? 1 : 0;
    result.unlinkedEntries = link();
    return result;
}

void BackupRestorer::insertClient(const BackupExporter::ClientDTO& record)
{
    ClientPtr client = Client::make(record.name);
    client->setEmail(record.email);
    client->setAddress(record.address);
    client->setCurrencyCode(record.currencyCode);
    client->setHourlyRateCents(record.hourlyRateCents);
    client->setDueDays(record.dueDays);
    client->setTaxBasisPoints(record.taxBasisPoints);
    m_context.insert(client);
    m_clientsByName.try_emplace(record.name, client);
    m_clients.push_back(client);
    for (const BackupExporter::ProjectDTO& project : record.projects)
        insertProject(project, client);
}

void BackupRestorer::insertProject(const BackupExporter::ProjectDTO& record, const ClientPtr& client)
{
    ProjectPtr project = Project::make(record.name, client);
    project->setColorHex(record.colorHex);
    project->setRateOverrideCents(record.rateOverrideCents);
    project->setArchived(record.isArchived);
    project->setBudgetHours(record.budgetHours);
    m_context.insert(project);
    for (const BackupExporter::EntryDTO& entry : record.entries)
        insertEntry(entry, project);
}

void BackupRestorer::insertEntry(const BackupExporter::EntryDTO& record, const ProjectPtr& project)
{
    TimeEntryPtr entry = TimeEntry::make(record.start, project);
    // An entry that was running when the backup was made ends at the export, at least 1 s in.
    entry->setEnd(record.end ? *record.end : std::max(m_backup.exportedAt, record.start + 1.0));
    entry->setNotes(record.notes);
    entry->setBilledRateCents(record.billedRateCents);
    m_context.insert(entry);
    if (record.invoiceNumber)
        m_pendingLinks.push_back({entry, *record.invoiceNumber});
}

bool BackupRestorer::insertInvoice(const BackupExporter::InvoiceDTO& record)
{
    ClientPtr client;
    if (record.clientIndex && *record.clientIndex >= 0 &&
        *record.clientIndex < static_cast<qint64>(m_clients.size())) {
        client = m_clients[static_cast<size_t>(*record.clientIndex)];
    } else if (const auto it = m_clientsByName.find(record.client); it != m_clientsByName.end()) {
        client = it->second;
    }
    if (!client)
        return false;
    InvoicePtr invoice =
        Invoice::make(record.number, record.issueDate, record.dueDate, record.periodStart, record.periodEnd);
    invoice->setStatusRaw(record.status);
    invoice->setPaidAt(record.paidAt);
    invoice->setCurrencyCode(record.currencyCode);
    invoice->setNotes(record.notes);
    invoice->setTaxRateBasisPoints(record.taxRateBasisPoints);
    invoice->setRoundingMinutes(record.roundingMinutes);
    invoice->setShowsEntryDetails(record.showsEntryDetails.value_or(true));
    if (record.business)
        invoice->setBusinessSnapshot(record.business->toJSON());
    invoice->setClient(client);
    m_context.insert(invoice);
    m_invoicesByNumber.insert_or_assign(record.number, invoice);
    return true;
}

qint64 BackupRestorer::link()
{
    qint64 unlinked = 0;
    for (const PendingLink& pending : m_pendingLinks) {
        if (const auto it = m_invoicesByNumber.find(pending.invoiceNumber); it != m_invoicesByNumber.end()) {
            pending.entry->setInvoice(it->second);
        } else {
            pending.entry->setBilledRateCents(std::nullopt);
            ++unlinked;
        }
    }
    return unlinked;
}
