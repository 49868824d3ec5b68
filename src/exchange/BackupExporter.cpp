#include "exchange/BackupExporter.h"

#include "exchange/BackupReader.h"
#include "exchange/BackupRestorer.h"
#include "exchange/Iso8601.h"
#include "exchange/JsonTextWriter.h"
#include "exchange/RestoreError.h"
#include "model/ModelContext.h"
#include "model/NameCollator.h"
#include "model/SavepointGuard.h"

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
void writeValue(JsonTextWriter& out, const char* key, const T& value)
{
    out.key(key);
    out.value(value);
}

void writeProfile(JsonTextWriter& out, const BusinessProfile& p)
{
    out.beginObject();
    writeValue(out, "address", p.address);
    writeValue(out, "defaultDueDays", p.defaultDueDays);
    writeValue(out, "defaultTaxBasisPoints", p.defaultTaxBasisPoints);
    writeValue(out, "email", p.email);
    writeValue(out, "invoicePrefix", p.invoicePrefix);
    writeValue(out, "name", p.name);
    writeValue(out, "nextInvoiceNumber", p.nextInvoiceNumber);
    writeValue(out, "numberingYear", p.numberingYear);
    writeValue(out, "paperSize", rawValue(p.paperSize));
    writeValue(out, "paymentInstructions", p.paymentInstructions);
    writeValue(out, "resetNumberingYearly", p.resetNumberingYearly);
    writeValue(out, "roundingMinutes", p.roundingMinutes);
    writeValue(out, "taxID", p.taxID);
    writeValue(out, "taxLabel", p.taxLabel);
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
        writeValue(out, "notes", e.notes);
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
        writeValue(out, "colorHex", p.colorHex);
        out.key("entries");
        writeEntries(out, p.entries);
        writeValue(out, "isArchived", p.isArchived);
        writeValue(out, "name", p.name);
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
        writeValue(out, "address", c.address);
        writeValue(out, "currencyCode", c.currencyCode);
        writeOptional(out, "dueDays", c.dueDays);
        writeValue(out, "email", c.email);
        writeValue(out, "hourlyRateCents", c.hourlyRateCents);
        writeValue(out, "name", c.name);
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
        writeValue(out, "client", i.client);
        writeOptional(out, "clientIndex", i.clientIndex);
        writeValue(out, "currencyCode", i.currencyCode);
        writeInstant(out, "dueDate", i.dueDate);
        writeInstant(out, "issueDate", i.issueDate);
        writeValue(out, "notes", i.notes);
        writeValue(out, "number", i.number);
        writeOptionalInstant(out, "paidAt", i.paidAt);
        writeInstant(out, "periodEnd", i.periodEnd);
        writeInstant(out, "periodStart", i.periodStart);
        writeValue(out, "roundingMinutes", i.roundingMinutes);
        writeOptional(out, "showsEntryDetails", i.showsEntryDetails);
        writeValue(out, "status", i.status);
        writeValue(out, "taxRateBasisPoints", i.taxRateBasisPoints);
        out.endObject();
    }
    out.endArray();
}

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
    // Room for the usual record sizes, so the text is rarely moved while it grows.
    qsizetype entries = static_cast<qsizetype>(backup.entriesWithoutProject.size());
    for (const ClientDTO& client : backup.clients) {
        for (const ProjectDTO& project : client.projects)
            entries += static_cast<qsizetype>(project.entries.size());
    }
    for (const ProjectDTO& project : backup.projectsWithoutClient)
        entries += static_cast<qsizetype>(project.entries.size());
    JsonTextWriter out(4096 + 320 * entries + 1536 * static_cast<qsizetype>(backup.invoices.size()));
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
    writeValue(out, "version", backup.version);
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

    SavepointGuard savepoint(context);
    const qint64 unlinked = BackupRestorer(backup, context).insertContents();
    context.save();
    savepoint.keep();
    return {backup.profile, unlinked};
}

} // namespace BackupExporter
