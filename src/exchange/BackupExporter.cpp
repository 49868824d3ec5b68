/*
 * Builds the JSON backup in one of two ways: whole in memory (makeBackup, then encodeBackup), or
 * streamed from a store copy (writeBackup). It also restores a decoded backup into an empty
 * library. Both writing paths share makeOutline, which orders the records, and writeDocument,
 * which writes the keys in a fixed order and asks an EntrySource callback for each list of
 * entries. The in-memory source reads the entries from the Backup. The streaming source reads them
 * list by list from the store, reports progress, and stops by throwing a private type. A restore
 * refuses a library that is not empty and repeated invoice numbers, then inserts under a savepoint
 * that is kept only once the save has succeeded.
 */
#include "exchange/BackupExporter.h"

#include "exchange/BackupReader.h"
#include "exchange/BackupRestorer.h"
#include "exchange/ISO8601.h"
#include "exchange/JSONFileDocument.h"
#include "exchange/JSONTextWriter.h"
#include "exchange/RestoreError.h"
#include "model/ModelContext.h"
#include "model/NameCollator.h"
#include "model/SQLiteStore.h"
#include "model/SavepointGuard.h"

#include <QSet>
#include <algorithm>
#include <unordered_map>

namespace BackupExporter {

namespace {

// Progress is told after every so many entries.
constexpr qint64 entriesPerProgress = 4096;

// Plain text order: Unicode scalar values of the canonically composed text, case-sensitive.
std::vector<ProjectPtr> sortedByPlainName(const std::vector<ProjectPtr>& projects)
{
    // Keys are built once per project, so normalizing runs once per name rather than once per
    // comparison.
    std::vector<std::pair<std::u32string, ProjectPtr>> keyed;
    keyed.reserve(projects.size());
    for (const auto& project : projects) {
        // NFC first, so "e" plus a combining accent sorts as the composed "é". toUcs4 turns
        // surrogate pairs into single scalars, so the comparison is by code point rather than by
        // UTF-16 unit.
        const QList<uint> scalars = project->name().normalized(QString::NormalizationForm_C).toUcs4();
        keyed.emplace_back(std::u32string(scalars.begin(), scalars.end()), project);
    }
    // Case-sensitive code point order puts "Zeta" before "alpha" (0x5A < 0x61). Equal names keep
    // their given order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ProjectPtr> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, project] : keyed)
        sorted.push_back(std::move(project));
    return sorted;
}

// Copies an entry's fields. The invoice link is kept only as the invoice's number.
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

// Takes the list by value, so sorting by start reorders only this copy. Entries with the same
// start keep their given order.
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

// A project's fields; its entries come separately.
ProjectDTO projectDTO(const Project& project)
{
    ProjectDTO dto;
    dto.name = project.name();
    dto.colorHex = project.colorHex();
    dto.rateOverrideCents = project.rateOverrideCents();
    dto.isArchived = project.isArchived();
    dto.budgetHours = project.budgetHours();
    return dto;
}

// The backup without any entries, and the project each ProjectDTO was made from, so the entries
// can be added from the records or read from a file.
struct Outline
{
    Backup backup;
    // Parallel to backup.clients[c].projects.
    std::vector<std::vector<ProjectPtr>> projectsOfClients;
    // Parallel to backup.projectsWithoutClient.
    std::vector<ProjectPtr> projectsWithoutClient;
};

void addProjects(std::vector<ProjectDTO>& dtos, std::vector<ProjectPtr>& sources,
                 const std::vector<ProjectPtr>& projects)
{
    // The DTOs are made from `sources` in its sorted order, so sources[i] stays the record behind
    // dtos[i]; later lookups rely on this.
    sources = sortedByPlainName(projects);
    dtos.reserve(sources.size());
    for (const auto& project : sources)
        dtos.push_back(projectDTO(*project));
}

Outline makeOutline(ModelContext& context, const BusinessProfile& profile, Instant now)
{
    const NameCollator& collator = NameCollator::shared();
    // Clients are in collator order. An invoice's clientIndex is a position in this order.
    const auto clients = context.fetch<Client>(
        {.sortBy = [&collator](const Client& a, const Client& b) { return collator.lessThan(a.name(), b.name()); }});
    // Maps each client's identity to its position, so an invoice's client becomes an index into
    // backup.clients.
    std::unordered_map<PersistentIdentifier, qint64> clientIndex;
    for (size_t i = 0; i < clients.size(); ++i)
        clientIndex.emplace(clients[i]->persistentModelID(), static_cast<qint64>(i));
    const auto invoices = context.fetch<Invoice>({.sortBy = [&collator](const Invoice& a, const Invoice& b) {
        return collator.lessThan(a.number(), b.number());
    }});

    Outline outline;
    Backup& backup = outline.backup;
    backup.exportedAt = now;
    backup.profile = profile;
    backup.clients.reserve(clients.size());
    // Sized up front so addProjects can fill slot c for client c.
    outline.projectsOfClients.resize(clients.size());
    for (size_t c = 0; c < clients.size(); ++c) {
        const Client& client = *clients[c];
        ClientDTO dto;
        dto.name = client.name();
        dto.email = client.email();
        dto.address = client.address();
        dto.currencyCode = client.currencyCode();
        dto.hourlyRateCents = client.hourlyRateCents();
        dto.dueDays = client.dueDays();
        dto.taxBasisPoints = client.taxBasisPoints();
        addProjects(dto.projects, outline.projectsOfClients[c], client.projects());
        backup.clients.push_back(std::move(dto));
    }
    backup.invoices.reserve(invoices.size());
    for (const auto& invoice : invoices) {
        InvoiceDTO dto;
        dto.number = invoice->number();
        const ClientPtr client = invoice->client();
        // An invoice without a client gets an empty name and no clientIndex.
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
        // The stored snapshot text is parsed back into a profile. Without one, `business` keeps
        // its default.
        if (const auto snapshot = invoice->businessSnapshot())
            dto.business = BusinessProfile::fromJSON(*snapshot);
        if (client) {
            // A client missing from the fetched list leaves clientIndex unset.
            if (const auto it = clientIndex.find(client->persistentModelID()); it != clientIndex.end())
                dto.clientIndex = it->second;
        }
        backup.invoices.push_back(std::move(dto));
    }
    addProjects(backup.projectsWithoutClient, outline.projectsWithoutClient,
                context.fetch<Project>({.predicate = [](const Project& p) { return !p.client(); }}));
    return outline;
}

template <class T>
void writeValue(JSONTextWriter& out, const char* key, const T& value)
{
    out.key(key);
    out.value(value);
}

void writeProfile(JSONTextWriter& out, const BusinessProfile& p)
{
    out.beginObject();
    // Folds over profileKeys, writing each key and its jsonValue in the tuple's order.
    std::apply([&](const auto&... k) { (writeValue(out, k.key, jsonValue(p.*k.member)), ...); }, profileKeys);
    out.endObject();
}

// Where a list of entries sits in the backup: in clients[client].projects[project], in
// projectsWithoutClient[project] when there is no client, in entriesWithoutProject with neither.
struct EntryList
{
    std::optional<size_t> client;
    std::optional<size_t> project;
};
using EntryWriter = std::function<void(const EntryDTO&)>;
// Writes a list's entries, oldest first, through the writer it is given.
using EntrySource = std::function<void(const EntryList&, const EntryWriter&)>;

void writeScalar(JSONTextWriter& out, const QString& value)
{
    out.value(value);
}

void writeScalar(JSONTextWriter& out, qint64 value)
{
    out.value(value);
}

void writeScalar(JSONTextWriter& out, bool value)
{
    out.value(value);
}

// Instants go out as ISO-8601 text.
void writeScalar(JSONTextWriter& out, Instant value)
{
    out.value(ISO8601::format(value));
}

void writeScalar(JSONTextWriter& out, const BusinessProfile& value)
{
    writeProfile(out, value);
}

template <class T>
constexpr bool isList = false;
// Tells writeRecord which fields are vectors of records, so they are handed to the `list` callback
// instead of written as scalars.
template <class T>
constexpr bool isList<std::vector<T>> = true;

// A record's keys in the order of its table, absent optional values left out; `list` writes the
// value of a key that holds records.
template <class D, class List>
void writeRecord(JSONTextWriter& out, const D& record, List&& list)
{
    out.beginObject();
    std::apply(
        [&](const auto&... k) {
            const auto writeKey = [&](const auto& field) {
                using V = typename std::decay_t<decltype(field)>::Value;
                const V& value = record.*field.member;
                // A list's contents come from the caller's callback, which is how clients nest
                // projects and projects nest entries.
                if constexpr (isList<V>) {
                    out.key(field.key);
                    list(value);
                } else if constexpr (requires { value.has_value(); }) {
                    if (value) {
                        out.key(field.key);
                        writeScalar(out, *value);
                    }
                } else {
                    out.key(field.key);
                    writeScalar(out, value);
                }
            };
            (writeKey(k), ...);
        },
        BackupKeys<D>::keys);
    out.endObject();
}

// A list writer that writes nothing, for records written without nested lists.
const auto noLists = [](const auto&) {};

void writeEntries(JSONTextWriter& out, const EntryList& list, const EntrySource& entries)
{
    out.beginArray();
    // Each entry is written as the source hands it over, so no list of entries is built here.
    entries(list, [&out](const EntryDTO& e) { writeRecord(out, e, noLists); });
    out.endArray();
}

void writeProjects(JSONTextWriter& out, const std::vector<ProjectDTO>& projects, std::optional<size_t> client,
                   const EntrySource& entries)
{
    out.beginArray();
    for (size_t i = 0; i < projects.size(); ++i) {
        // The entries come from the source, which may read them from the file as they are written.
        writeRecord(out, projects[i], [&](const std::vector<EntryDTO>&) { writeEntries(out, {client, i}, entries); });
    }
    out.endArray();
}

void writeClients(JSONTextWriter& out, const std::vector<ClientDTO>& clients, const EntrySource& entries)
{
    out.beginArray();
    for (size_t i = 0; i < clients.size(); ++i)
        writeRecord(out, clients[i],
                    [&](const std::vector<ProjectDTO>& projects) { writeProjects(out, projects, i, entries); });
    out.endArray();
}

void writeInvoices(JSONTextWriter& out, const std::vector<InvoiceDTO>& invoices)
{
    out.beginArray();
    for (const InvoiceDTO& invoice : invoices)
        writeRecord(out, invoice, noLists);
    out.endArray();
}

// The whole file, the entries taken from `entries`; the key of the entries without project is
// written only when there are some.
void writeDocument(JSONTextWriter& out, const Backup& backup, bool hasEntriesWithoutProject, const EntrySource& entries)
{
    // Keys are written in alphabetical order: clients, entriesWithoutProject, exportedAt,
    // invoices, profile, projectsWithoutClient, version.
    out.beginObject();
    out.key("clients");
    writeClients(out, backup.clients, entries);
    if (hasEntriesWithoutProject) {
        out.key("entriesWithoutProject");
        writeEntries(out, {}, entries);
    }
    out.key("exportedAt");
    writeScalar(out, backup.exportedAt);
    out.key("invoices");
    writeInvoices(out, backup.invoices);
    out.key("profile");
    writeProfile(out, backup.profile);
    // An empty list leaves the key out altogether.
    if (!backup.projectsWithoutClient.empty()) {
        out.key("projectsWithoutClient");
        writeProjects(out, backup.projectsWithoutClient, std::nullopt, entries);
    }
    writeValue(out, "version", backup.version);
    out.endObject();
}

// The whole file, from a backup held in memory.
void writeBackupDocument(JSONTextWriter& out, const Backup& backup)
{
    writeDocument(out, backup, !backup.entriesWithoutProject.empty(),
                  [&backup](const EntryList& list, const EntryWriter& write) {
                      // No project: the loose entries. Client and project: that client's project.
                      // Project only: the projects without a client.
                      const std::vector<EntryDTO>& entries =
                          !list.project ? backup.entriesWithoutProject
                          : list.client ? backup.clients[*list.client].projects[*list.project].entries
                                        : backup.projectsWithoutClient[*list.project].entries;
                      for (const EntryDTO& e : entries)
                          write(e);
                  });
}

// The library holds one invoice per number, so a file with two cannot be restored whole.
void refuseDuplicateInvoiceNumbers(const Backup& backup)
{
    // The second time a number appears it throws with that number; for "A-1", "A-2", "A-1" it
    // throws at the third, naming "A-1".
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
    Outline outline = makeOutline(context, profile, now);
    Backup& backup = outline.backup;
    for (size_t c = 0; c < backup.clients.size(); ++c) {
        for (size_t p = 0; p < backup.clients[c].projects.size(); ++p)
            backup.clients[c].projects[p].entries = entryDTOs(outline.projectsOfClients[c][p]->entries());
    }
    for (size_t p = 0; p < backup.projectsWithoutClient.size(); ++p)
        backup.projectsWithoutClient[p].entries = entryDTOs(outline.projectsWithoutClient[p]->entries());
    backup.entriesWithoutProject =
        entryDTOs(context.fetch<TimeEntry>({.predicate = [](const TimeEntry& e) { return !e.project(); }}));
    // `backup` is a reference into `outline`, so without the move it would be copied.
    return std::move(backup);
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
    JSONTextWriter out(4096 + 320 * entries + 1536 * static_cast<qsizetype>(backup.invoices.size()));
    writeBackupDocument(out, backup);
    return out.finish();
}

void encodeBackup(const Backup& backup, const std::function<void(const QByteArray&)>& write)
{
    // The text goes to `write` piece by piece, so finish's result is not needed here.
    JSONTextWriter out(write);
    writeBackupDocument(out, backup);
    out.finish();
}

bool writeBackup(const SQLiteStore& store, const BusinessProfile& profile, Instant now,
                 const std::function<void(const QByteArray&)>& write, const Progress& progress)
{
    // The records the entries link to come from the copy; the entries are read list by list.
    const LoadedRecords linked = store.load(SQLiteStore::Contents::withoutEntries);
    ModelContext owners(nullptr);
    owners.adopt(linked);
    const Outline outline = makeOutline(owners, profile, now);

    // Thrown from inside forEachEntry to unwind out of writeDocument; it is caught only below.
    struct Stopped
    {
    };
    // At least 1, so an empty library never divides by zero.
    const double total = static_cast<double>(std::max<qint64>(1, store.entryCount()));
    qint64 done = 0;
    const auto entries = [&](const EntryList& list, const EntryWriter& writeEntry) {
        std::optional<qint64> project;
        if (list.project) {
            // The outline's parallel vectors give the project record, and its rowId names the
            // project to the store. With no project, nullopt asks for the entries without one.
            const ProjectPtr& record = list.client ? outline.projectsOfClients[*list.client][*list.project]
                                                   : outline.projectsWithoutClient[*list.project];
            project = record->persistentModelID().rowId;
        }
        store.forEachEntry(project, linked, [&](const TimeEntry& entry) {
            writeEntry(entryDTO(entry));
            // Progress is asked after every 4096 entries: with 10000 entries it hears 0.4096 and
            // 0.8192. A false answer throws Stopped.
            if (++done % entriesPerProgress == 0 && progress && !progress(static_cast<double>(done) / total))
                throw Stopped();
            // True asks for the next entry.
            return true;
        });
    };
    bool hasEntriesWithoutProject = false;
    // Returning false stops after the first loose entry, so this learns only whether any exist;
    // the key is written only then.
    store.forEachEntry(std::nullopt, linked, [&](const TimeEntry&) {
        hasEntriesWithoutProject = true;
        return false;
    });
    JSONTextWriter out(write);
    try {
        writeDocument(out, outline.backup, hasEntriesWithoutProject, entries);
    } catch (const Stopped&) {
        return false;
    }
    out.finish();
    return true;
}

void writeSavedBackup(const SQLiteStore& store, const BusinessProfile& profile, Instant now, const QString& path)
{
    // The copy is made here, on the thread that then reads it, as writeBackup requires.
    const std::unique_ptr<SQLiteStore> copy = store.makeCopy();
    JSONFileDocument::write(path, [&](const JSONFileDocument::Write& write) {
        return writeBackup(*copy, profile, now, write);
    });
}

Backup decodeBackup(const QByteArray& bytes)
{
    // BackupReader does the strict reading and throws on anything that is not a backup.
    return BackupReader(bytes).read();
}

Backup decodeBackup(QIODevice& input)
{
    return BackupReader(input).read();
}

RestoreResult restoreBackup(const Backup& backup, ModelContext& context, const WriteRunner& runWrite,
                            const PieceRunner& runPieces)
{
    // Only clients and time entries are counted. Other records already present do not block the
    // restore.
    if (context.fetchCount<Client>() != 0 || context.fetchCount<TimeEntry>() != 0)
        throw RestoreError(RestoreError::Code::notEmpty);
    // Checked before any insert, so a file with repeated numbers changes nothing.
    refuseDuplicateInvoiceNumbers(backup);

    // Until keep() runs below, a throw from inserting, stopping or saving leaves through the
    // guard.
    SavepointGuard savepoint(context);
    BackupRestorer restorer(backup, context);
    if (!runPieces) {
        // Without a runner, everything is inserted in one call with a deadline that never passes.
        restorer.insertSome(QDeadlineTimer(QDeadlineTimer::Forever));
    } else {
        // Nothing is shown half-restored.
        const ModelContext::ChangesHeld held(context);
        // The runner calls insertSome with deadlines of its choosing. A false result means it was
        // stopped.
        if (!runPieces([&restorer](const QDeadlineTimer& deadline) { return restorer.insertSome(deadline); }))
            throw StoreError(QStringLiteral("The restore was stopped."));
    }
    // One save for the whole restore, written through runWrite.
    context.save(runWrite);
    savepoint.keep();
    return restorer.result();
}

} // namespace BackupExporter
