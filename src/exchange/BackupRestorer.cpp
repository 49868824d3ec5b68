/*
 * Inserts a decoded Backup into a ModelContext as a resumable series of small steps. step does one
 * unit of work for the current Stage. The position fields carry where to go on between calls, so
 * insertSome can stop at a deadline and resume later. Entries that name an invoice are queued in
 * m_pendingLinks and linked only in the last stage, because invoices go in after every entry. The
 * backup and context are held by reference and must outlive the restorer.
 */
#include "exchange/BackupRestorer.h"

#include "exchange/RestoreError.h"
#include "model/DateBounds.h"

#include <algorithm>

BackupRestorer::BackupRestorer(const BackupExporter::Backup& backup, ModelContext& context)
    : m_backup(backup), m_context(context)
{
}

bool BackupRestorer::insertSome(const QDeadlineTimer& deadline)
{
    // A piece whose time is up already does one step.
    for (int steps = 1; m_stage != Stage::done; ++steps) {
        step();
        // The clock is read after step 1 and then at steps 64, 128 and so on. Each call does at
        // least one step, and an already expired deadline gives exactly one.
        if ((steps == 1 || steps % stepsPerLook == 0) && deadline.hasExpired())
            break;
    }
    return m_stage == Stage::done;
}

BackupExporter::RestoreResult BackupRestorer::result() const
{
    BackupExporter::RestoreResult result{m_backup.profile};
    // A number past the one Settings takes would block every new invoice at the top of the range.
    result.profile.nextInvoiceNumber =
        std::min(result.profile.nextInvoiceNumber, BusinessProfile::maximumNextInvoiceNumber);
    result.unlinkedEntries = m_unlinked;
    result.movedDates = m_movedDates;
    // Every client in the file is inserted, so this equals the file's client count.
    result.restoredClients = static_cast<qint64>(m_clients.size());
    result.restoredInvoices = m_restoredInvoices;
    return result;
}

void BackupRestorer::moveTo(Stage stage)
{
    m_stage = stage;
    // m_nextEntry is not reset here; it is set to 0 each time a project is inserted.
    m_next = 0;
    m_nextProject = 0;
}

void BackupRestorer::step()
{
    // Each call inserts at most one record or makes one link; reaching the end of a list spends a
    // step on moving to the next stage.
    switch (m_stage) {
    case Stage::clients:
        if (m_next == m_backup.clients.size()) {
            moveTo(Stage::projectsWithoutClient);
        } else if (!m_client) {
            m_client = insertClient(m_backup.clients[m_next]);
            m_nextProject = 0;
        } else if (!stepThroughProjects(m_backup.clients[m_next].projects, m_client)) {
            m_client = nullptr;
            ++m_next;
        }
        break;
    case Stage::projectsWithoutClient:
        // The position here is m_nextProject, which moveTo reset to 0; m_project is already empty
        // after the last client's last project.
        if (!stepThroughProjects(m_backup.projectsWithoutClient, nullptr))
            moveTo(Stage::entriesWithoutProject);
        break;
    case Stage::entriesWithoutProject:
        if (m_next == m_backup.entriesWithoutProject.size())
            moveTo(Stage::invoices);
        else
            insertEntry(m_backup.entriesWithoutProject[m_next++], nullptr);
        break;
    case Stage::invoices:
        if (m_next == m_backup.invoices.size())
            moveTo(Stage::links);
        else if (insertInvoice(m_backup.invoices[m_next++]))
            ++m_restoredInvoices;
        break;
    case Stage::links:
        if (m_next == m_pendingLinks.size())
            moveTo(Stage::done);
        else
            link(m_pendingLinks[m_next++]);
        break;
    case Stage::done:
        break;
    }
}

bool BackupRestorer::stepThroughProjects(const std::vector<BackupExporter::ProjectDTO>& projects,
                                         const ClientPtr& client)
{
    // A project takes two steps plus one per entry: one to insert it, one per entry, and one to
    // let it go, so 2 entries take 4 steps.
    if (m_nextProject == projects.size())
        return false;
    const BackupExporter::ProjectDTO& record = projects[m_nextProject];
    if (!m_project) {
        m_project = insertProject(record, client);
        m_nextEntry = 0;
    } else if (m_nextEntry < record.entries.size()) {
        insertEntry(record.entries[m_nextEntry++], m_project);
    } else {
        m_project = nullptr;
        ++m_nextProject;
    }
    return true;
}

ClientPtr BackupRestorer::insertClient(const BackupExporter::ClientDTO& record)
{
    ClientPtr client = Client::make(record.name);
    client->setEmail(record.email);
    client->setAddress(record.address);
    client->setCurrencyCode(record.currencyCode);
    client->setHourlyRateCents(record.hourlyRateCents);
    client->setDueDays(record.dueDays);
    client->setTaxBasisPoints(record.taxBasisPoints);
    m_context.insert(client);
    // try_emplace keeps the first client of a name, so a later client of the same name is reached
    // only through clientIndex.
    m_clientsByName.try_emplace(record.name, client);
    m_clients.push_back(client);
    return client;
}

ProjectPtr BackupRestorer::insertProject(const BackupExporter::ProjectDTO& record, const ClientPtr& client)
{
    ProjectPtr project = Project::make(record.name, client);
    project->setColorHex(record.colorHex);
    project->setRateOverrideCents(record.rateOverrideCents);
    project->setArchived(record.isArchived);
    project->setBudgetHours(record.budgetHours);
    m_context.insert(project);
    return project;
}

Instant BackupRestorer::inBounds(Instant instant)
{
    // Each use counts: an invoice with four dates beyond the bounds adds 4.
    if (!DateBounds::contains(instant))
        ++m_movedDates;
    return DateBounds::clamped(instant);
}

void BackupRestorer::insertEntry(const BackupExporter::EntryDTO& record, const ProjectPtr& project)
{
    const Instant start = inBounds(record.start);
    // The start is clamped first, so a running entry's end is derived from the moved start: start
    // 1000 with exportedAt 900 gives an end of 1001.
    TimeEntryPtr entry = TimeEntry::make(start, project);
    // An entry that was running when the backup was made ends at the export, at least 1 s in.
    entry->setEnd(record.end ? inBounds(*record.end) : std::max(m_backup.exportedAt, start + 1.0));
    entry->setNotes(record.notes);
    entry->setBilledRateCents(record.billedRateCents);
    m_context.insert(entry);
    // running records that the file had no end; link refuses such an entry on an invoice.
    if (record.invoiceNumber)
        m_pendingLinks.push_back({entry, *record.invoiceNumber, !record.end});
}

bool BackupRestorer::insertInvoice(const BackupExporter::InvoiceDTO& record)
{
    ClientPtr client;
    // An index outside m_clients falls back to the name. With neither match the invoice is
    // skipped, and entries naming its number may end up unlinked.
    if (record.clientIndex && *record.clientIndex >= 0 && *record.clientIndex < static_cast<qint64>(m_clients.size())) {
        client = m_clients[static_cast<size_t>(*record.clientIndex)];
    } else if (const auto it = m_clientsByName.find(record.client); it != m_clientsByName.end()) {
        client = it->second;
    }
    if (!client)
        return false;
    InvoicePtr invoice = Invoice::make(record.number, inBounds(record.issueDate), inBounds(record.dueDate),
                                       inBounds(record.periodStart), inBounds(record.periodEnd));
    invoice->setStatusRaw(record.status);
    invoice->setPaidAt(record.paidAt ? std::optional<Instant>(inBounds(*record.paidAt)) : std::nullopt);
    invoice->setCurrencyCode(record.currencyCode);
    invoice->setNotes(record.notes);
    invoice->setTaxRateBasisPoints(record.taxRateBasisPoints);
    invoice->setRoundingMinutes(record.roundingMinutes);
    invoice->setShowsEntryDetails(record.showsEntryDetails.value_or(true));
    if (record.business)
        invoice->setBusinessSnapshot(record.business->toJSON());
    invoice->setClient(client);
    m_context.insert(invoice);
    // A later invoice with the same number replaces the earlier one here, so links go to the last
    // invoice of that number.
    m_invoicesByNumber.insert_or_assign(record.number, invoice);
    return true;
}

void BackupRestorer::link(const PendingLink& pending)
{
    const auto it = m_invoicesByNumber.find(pending.invoiceNumber);
    // An entry whose invoice is not found loses its billed rate and is counted as unlinked.
    if (it == m_invoicesByNumber.end()) {
        pending.entry->setBilledRateCents(std::nullopt);
        ++m_unlinked;
        return;
    }
    // A link the program never makes: the library would hold an invoice whose sums and client
    // disagree with its entries.
    using BackupExporter::RestoreError;
    const InvoicePtr& invoice = it->second;
    if (pending.running)
        throw RestoreError(RestoreError::Code::runningEntryOnInvoice, pending.invoiceNumber);
    const ProjectPtr project = pending.entry->project();
    // Only an entry whose project has a client is compared; entries without a project, or of a
    // project without a client, pass.
    if (project && project->client() && project->client() != invoice->client())
        throw RestoreError(RestoreError::Code::entryOfAnotherClient, pending.invoiceNumber);
    if (!pending.entry->billedRateCents())
        throw RestoreError(RestoreError::Code::billedEntryWithoutRate, pending.invoiceNumber);
    pending.entry->setInvoice(invoice);
}
