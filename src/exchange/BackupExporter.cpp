#include "exchange/BackupExporter.h"

#include "exchange/BackupReader.h"
#include "exchange/Iso8601.h"
#include "exchange/JsonTextWriter.h"
#include "exchange/RestoreError.h"
#include "model/ModelContext.h"
#include "model/NameCollator.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <unordered_map>

namespace BackupExporter {

namespace {

// Plain text order: Unicode scalar values of the canonically composed text, case-sensitive.
std::vector<ProjectPtr> sortedByPlainName(const std::vector<ProjectPtr>& projects)
{
    std::vector<std::pair<std::u32string, ProjectPtr>> keyed;
    keyed.reserve(projects.size());
    for (const auto& project : projects) {
        const QList<uint> scalars = project->name().normalized(QString::NormalizationForm_C).toUcs4();
        keyed.emplace_back(std::u32string(scalars.begin(), scalars.end()), project);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ProjectPtr> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, project] : keyed)
        sorted.push_back(std::move(project));
    return sorted;
}

EntryDTO entryDTO(const TimeEntry& entry)
{
    EntryDTO dto;
    dto.start = entry.start();
    dto.end = entry.end();
    dto.notes = entry.notes();
    if (const auto invoice = entry.invoice())
        dto.invoiceNumber = invoice->number();
    dto.billedRateCents = entry.billedRateCents();
    return dto;
}

std::vector<EntryDTO> entryDTOs(std::vector<TimeEntryPtr> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TimeEntryPtr& a, const TimeEntryPtr& b) { return a->start() < b->start(); });
    std::vector<EntryDTO> dtos;
    dtos.reserve(entries.size());
    for (const auto& entry : entries)
        dtos.push_back(entryDTO(*entry));
    return dtos;
}

ProjectDTO projectDTO(const Project& project)
{
    ProjectDTO dto;
    dto.name = project.name();
    dto.colorHex = project.colorHex();
    dto.rateOverrideCents = project.rateOverrideCents();
    dto.isArchived = project.isArchived();
    dto.budgetHours = project.budgetHours();
    dto.entries = entryDTOs(project.entries());
    return dto;
}

std::vector<ProjectDTO> projectDTOs(const std::vector<ProjectPtr>& projects)
{
    std::vector<ProjectDTO> dtos;
    dtos.reserve(projects.size());
    for (const auto& project : sortedByPlainName(projects))
        dtos.push_back(projectDTO(*project));
    return dtos;
}

void writeInstant(JsonTextWriter& out, const char* key, Instant instant)
{
    out.key(key);
    out.value(Iso8601::format(instant));
}

template <class T>
void writeOptional(JsonTextWriter& out, const char* key, const std::optional<T>& value)
{
    if (!value)
        return;
    out.key(key);
    out.value(*value);
}

void writeOptionalInstant(JsonTextWriter& out, const char* key, const std::optional<Instant>& value)
{
    if (value)
        writeInstant(out, key, *value);
}

template <class T>
void writeText(JsonTextWriter& out, const char* key, const T& value)
{
    out.key(key);
    out.value(value);
}

void writeProfile(JsonTextWriter& out, const BusinessProfile& p)
{
    out.beginObject();
    writeText(out, "address", p.address);
    writeText(out, "defaultDueDays", p.defaultDueDays);
    writeText(out, "defaultTaxBasisPoints", p.defaultTaxBasisPoints);
    writeText(out, "email", p.email);
    writeText(out, "invoicePrefix", p.invoicePrefix);
    writeText(out, "name", p.name);
    writeText(out, "nextInvoiceNumber", p.nextInvoiceNumber);
    writeText(out, "numberingYear", p.numberingYear);
    writeText(out, "paperSize", PaperSizeText::rawValue(p.paperSize));
    writeText(out, "paymentInstructions", p.paymentInstructions);
    writeText(out, "resetNumberingYearly", p.resetNumberingYearly);
    writeText(out, "roundingMinutes", p.roundingMinutes);
    writeText(out, "taxID", p.taxID);
    writeText(out, "taxLabel", p.taxLabel);
    out.endObject();
}

void writeEntries(JsonTextWriter& out, const std::vector<EntryDTO>& entries)
{
    out.beginArray();
    for (const EntryDTO& e : entries) {
        out.beginObject();
        writeOptional(out, "billedRateCents", e.billedRateCents);
        writeOptionalInstant(out, "end", e.end);
        writeOptional(out, "invoiceNumber", e.invoiceNumber);
        writeText(out, "notes", e.notes);
        writeInstant(out, "start", e.start);
        out.endObject();
    }
    out.endArray();
}

void writeProjects(JsonTextWriter& out, const std::vector<ProjectDTO>& projects)
{
    out.beginArray();
    for (const ProjectDTO& p : projects) {
        out.beginObject();
        writeOptional(out, "budgetHours", p.budgetHours);
        writeText(out, "colorHex", p.colorHex);
        out.key("entries");
        writeEntries(out, p.entries);
        writeText(out, "isArchived", p.isArchived);
        writeText(out, "name", p.name);
        writeOptional(out, "rateOverrideCents", p.rateOverrideCents);
        out.endObject();
    }
    out.endArray();
}

void writeClients(JsonTextWriter& out, const std::vector<ClientDTO>& clients)
{
    out.beginArray();
    for (const ClientDTO& c : clients) {
        out.beginObject();
        writeText(out, "address", c.address);
        writeText(out, "currencyCode", c.currencyCode);
        writeOptional(out, "dueDays", c.dueDays);
        writeText(out, "email", c.email);
        writeText(out, "hourlyRateCents", c.hourlyRateCents);
        writeText(out, "name", c.name);
        out.key("projects");
        writeProjects(out, c.projects);
        writeOptional(out, "taxBasisPoints", c.taxBasisPoints);
        out.endObject();
    }
    out.endArray();
}

void writeInvoices(JsonTextWriter& out, const std::vector<InvoiceDTO>& invoices)
{
    out.beginArray();
    for (const InvoiceDTO& i : invoices) {
        out.beginObject();
        if (i.business) {
            out.key("business");
            writeProfile(out, *i.business);
        }
        writeText(out, "client", i.client);
        writeOptional(out, "clientIndex", i.clientIndex);
        writeText(out, "currencyCode", i.currencyCode);
        writeInstant(out, "dueDate", i.dueDate);
        writeInstant(out, "issueDate", i.issueDate);
        writeText(out, "notes", i.notes);
        writeText(out, "number", i.number);
        writeOptionalInstant(out, "paidAt", i.paidAt);
        writeInstant(out, "periodEnd", i.periodEnd);
        writeInstant(out, "periodStart", i.periodStart);
        writeText(out, "roundingMinutes", i.roundingMinutes);
        writeOptional(out, "showsEntryDetails", i.showsEntryDetails);
        writeText(out, "status", i.status);
        writeText(out, "taxRateBasisPoints", i.taxRateBasisPoints);
        out.endObject();
    }
    out.endArray();
}

// Working state of one restore.
struct PendingLink
{
    TimeEntryPtr entry;
    QString invoiceNumber;
};

class Restorer
{
public:
    Restorer(const Backup& backup, ModelContext& context) : m_backup(backup), m_context(context) {}

    qint64 insertContents()
    {
        for (const ClientDTO& record : m_backup.clients)
            insertClient(record);
        for (const ProjectDTO& record : m_backup.projectsWithoutClient)
            insertProject(record, nullptr);
        for (const EntryDTO& record : m_backup.entriesWithoutProject)
            insertEntry(record, nullptr);
        for (const InvoiceDTO& record : m_backup.invoices)
            insertInvoice(record);
        return link();
    }

private:
    void insertClient(const ClientDTO& record)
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
        for (const ProjectDTO& project : record.projects)
            insertProject(project, client);
    }

    void insertProject(const ProjectDTO& record, const ClientPtr& client)
    {
        ProjectPtr project = Project::make(record.name, client);
        project->setColorHex(record.colorHex);
        project->setRateOverrideCents(record.rateOverrideCents);
        project->setArchived(record.isArchived);
        project->setBudgetHours(record.budgetHours);
        m_context.insert(project);
        for (const EntryDTO& entry : record.entries)
            insertEntry(entry, project);
    }

    void insertEntry(const EntryDTO& record, const ProjectPtr& project)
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

    void insertInvoice(const InvoiceDTO& record)
    {
        ClientPtr client;
        if (record.clientIndex && *record.clientIndex >= 0 &&
            *record.clientIndex < static_cast<qint64>(m_clients.size())) {
            client = m_clients[static_cast<size_t>(*record.clientIndex)];
        } else if (const auto it = m_clientsByName.find(record.client); it != m_clientsByName.end()) {
            client = it->second;
        }
        if (!client)
            return;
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
    }

    qint64 link()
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

    struct TextHash
    {
        size_t operator()(const QString& text) const { return qHash(text); }
    };

    const Backup& m_backup;
    ModelContext& m_context;
    std::vector<ClientPtr> m_clients;
    std::unordered_map<QString, ClientPtr, TextHash> m_clientsByName;
    std::unordered_map<QString, InvoicePtr, TextHash> m_invoicesByNumber;
    std::vector<PendingLink> m_pendingLinks;
};

// The library holds one invoice per number, so a file with two cannot be restored whole.
void refuseDuplicateInvoiceNumbers(const Backup& backup)
{
    QSet<QString> numbers;
    numbers.reserve(static_cast<qsizetype>(backup.invoices.size()));
    for (const InvoiceDTO& invoice : backup.invoices) {
        if (numbers.contains(invoice.number))
            throw RestoreError(RestoreError::Code::duplicateInvoiceNumber, invoice.number);
        numbers.insert(invoice.number);
    }
}

} // namespace

Backup makeBackup(ModelContext& context, const BusinessProfile& profile, Instant now)
{
    const NameCollator& collator = NameCollator::shared();
    const auto clients = context.fetch<Client>(
        {.sortBy = [&collator](const Client& a, const Client& b) { return collator.lessThan(a.name(), b.name()); }});
    std::unordered_map<PersistentIdentifier, qint64> clientIndex;
    for (size_t i = 0; i < clients.size(); ++i)
        clientIndex.emplace(clients[i]->persistentModelID(), static_cast<qint64>(i));
    const auto invoices = context.fetch<Invoice>({.sortBy = [&collator](const Invoice& a, const Invoice& b) {
        return collator.lessThan(a.number(), b.number());
    }});
    const auto projectsWithoutClient = context.fetch<Project>({.predicate = [](const Project& p) { return !p.client(); }});
    const auto entriesWithoutProject =
        context.fetch<TimeEntry>({.predicate = [](const TimeEntry& e) { return !e.project(); }});

    Backup backup;
    backup.exportedAt = now;
    backup.profile = profile;
    backup.clients.reserve(clients.size());
    for (const auto& client : clients) {
        ClientDTO dto;
        dto.name = client->name();
        dto.email = client->email();
        dto.address = client->address();
        dto.currencyCode = client->currencyCode();
        dto.hourlyRateCents = client->hourlyRateCents();
        dto.dueDays = client->dueDays();
        dto.taxBasisPoints = client->taxBasisPoints();
        dto.projects = projectDTOs(client->projects());
        backup.clients.push_back(std::move(dto));
    }
    backup.invoices.reserve(invoices.size());
    for (const auto& invoice : invoices) {
        InvoiceDTO dto;
        dto.number = invoice->number();
        const ClientPtr client = invoice->client();
        dto.client = client ? client->name() : QString();
        dto.status = invoice->statusRaw();
        dto.currencyCode = invoice->invoiceCurrency();
        dto.notes = invoice->notes();
        dto.issueDate = invoice->issueDate();
        dto.dueDate = invoice->dueDate();
        dto.periodStart = invoice->periodStart();
        dto.periodEnd = invoice->periodEnd();
        dto.taxRateBasisPoints = invoice->taxRateBasisPoints();
        dto.roundingMinutes = invoice->roundingMinutes();
        dto.paidAt = invoice->paidAt();
        dto.showsEntryDetails = invoice->showsEntryDetails();
        if (const auto snapshot = invoice->businessSnapshot())
            dto.business = BusinessProfile::fromJSON(*snapshot);
        if (client) {
            if (const auto it = clientIndex.find(client->persistentModelID()); it != clientIndex.end())
                dto.clientIndex = it->second;
        }
        backup.invoices.push_back(std::move(dto));
    }
    backup.projectsWithoutClient = projectDTOs(projectsWithoutClient);
    backup.entriesWithoutProject = entryDTOs(entriesWithoutProject);
    return backup;
}

QByteArray encodeBackup(const Backup& backup)
{
    JsonTextWriter out;
    out.beginObject();
    out.key("clients");
    writeClients(out, backup.clients);
    if (!backup.entriesWithoutProject.empty()) {
        out.key("entriesWithoutProject");
        writeEntries(out, backup.entriesWithoutProject);
    }
    writeInstant(out, "exportedAt", backup.exportedAt);
    out.key("invoices");
    writeInvoices(out, backup.invoices);
    out.key("profile");
    writeProfile(out, backup.profile);
    if (!backup.projectsWithoutClient.empty()) {
        out.key("projectsWithoutClient");
        writeProjects(out, backup.projectsWithoutClient);
    }
    writeText(out, "version", backup.version);
    out.endObject();
    return out.finish();
}

Backup decodeBackup(const QByteArray& bytes)
{
    return BackupReader(bytes).read();
}

RestoreResult restoreBackup(const Backup& backup, ModelContext& context)
{
    if (context.fetchCount<Client>() != 0 || context.fetchCount<TimeEntry>() != 0)
        throw RestoreError(RestoreError::Code::notEmpty);
    refuseDuplicateInvoiceNumbers(backup);

    const ModelContext::Savepoint savepoint = context.beginSavepoint();
    try {
        const qint64 unlinked = Restorer(backup, context).insertContents();
        context.save();
        return {backup.profile, unlinked};
    } catch (...) {
        context.rollbackToSavepoint(savepoint);
        throw;
    }
}

} // namespace BackupExporter
