#pragma once

#include "model/BusinessProfile.h"
#include "model/Instant.h"
#include "model/WriteRunner.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class ModelContext;
class SQLiteStore;

// The JSON backup: the whole library as a tree (projects inside their client, entries inside
// their project, invoices beside the clients) plus the business profile. No store identifiers:
// invoices point to their client by position and name, entries to their invoice by number.
// Field order is the order of the JSON keys as they are listed, not as they are written (they are
// written sorted).
namespace BackupExporter {

struct EntryDTO
{
    Instant start = 0;
    std::optional<Instant> end;
    QString notes;
    std::optional<QString> invoiceNumber;
    std::optional<qint64> billedRateCents;

    bool operator==(const EntryDTO&) const = default;
};

struct ProjectDTO
{
    QString name;
    QString colorHex;
    std::optional<qint64> rateOverrideCents;
    bool isArchived = false;
    std::optional<qint64> budgetHours;
    std::vector<EntryDTO> entries;

    bool operator==(const ProjectDTO&) const = default;
};

struct ClientDTO
{
    QString name;
    QString email;
    QString address;
    QString currencyCode;
    qint64 hourlyRateCents = 0;
    std::optional<qint64> dueDays;
    std::optional<qint64> taxBasisPoints;
    std::vector<ProjectDTO> projects;

    bool operator==(const ClientDTO&) const = default;
};

struct InvoiceDTO
{
    QString number;
    // The client's name; "" without a client.
    QString client;
    QString status;
    // The invoice's effective currency.
    QString currencyCode;
    QString notes;
    Instant issueDate = 0;
    Instant dueDate = 0;
    Instant periodStart = 0;
    Instant periodEnd = 0;
    qint64 taxRateBasisPoints = 0;
    qint64 roundingMinutes = 0;
    std::optional<Instant> paidAt;
    std::optional<bool> showsEntryDetails;
    std::optional<BusinessProfile> business;
    // Position of the client in Backup::clients.
    std::optional<qint64> clientIndex;

    bool operator==(const InvoiceDTO&) const = default;
};

struct Backup
{
    qint64 version = 1;
    Instant exportedAt = 0;
    BusinessProfile profile;
    std::vector<ClientDTO> clients;
    std::vector<InvoiceDTO> invoices;
    // Records with no parent to nest in, under keys of their own so that nothing of the library
    // is left out; written only when not empty.
    std::vector<ProjectDTO> projectsWithoutClient;
    std::vector<EntryDTO> entriesWithoutProject;

    bool operator==(const Backup&) const = default;
};

struct RestoreResult
{
    BusinessProfile profile;
    // Entries of the file that named an invoice number no restored invoice has.
    qint64 unlinkedEntries = 0;
    // What went into the library: an invoice whose client was not found is not counted.
    qint64 restoredClients = 0;
    qint64 restoredInvoices = 0;
};

// Larger input is refused before it is read: about nine times the backup of a 100,000-entry
// library (28 MB).
constexpr qsizetype maximumBackupBytes = 256 * 1024 * 1024;

// The whole library read through `context`. Throws StoreError when a fetch fails.
Backup makeBackup(ModelContext& context, const BusinessProfile& profile, Instant now);
// The backup file's bytes: UTF-8 JSON, keys sorted, pretty printed, instants as UTC ISO-8601 with
// whole seconds, absent fields left out (never null).
QByteArray encodeBackup(const Backup& backup);

// Told the share of the work done, from 0 to 1; answering false stops the work.
using Progress = std::function<bool(double done)>;
// The backup of the library that `store` holds, handed to `write` piece by piece: the bytes that
// encodeBackup(makeBackup(...)) gives for that library, without the whole text in memory. For a
// copy from SQLiteStore::makeCopy, on the thread that made it. False when `progress` stopped it.
// Throws StoreError, and what `write` throws.
bool writeBackup(const SQLiteStore& store, const BusinessProfile& profile, Instant now,
                 const std::function<void(const QByteArray&)>& write, const Progress& progress = {});
// The backup of the library saved in `store`, read from a copy made on the calling thread, which
// may be any: the bytes of encodeBackup(makeBackup(...)) when the library has no unsaved change.
// Throws StoreError.
QByteArray encodeSavedBackup(const SQLiteStore& store, const BusinessProfile& profile, Instant now);
// Reads a backup file strictly; throws DecodingError on anything that is not one.
Backup decodeBackup(const QByteArray& bytes);
// Loads `backup` into a library without clients and time entries and saves once, the file
// written through `runWrite` and the records inserted a piece at a time through `runPieces` when
// given; all or nothing. Throws RestoreError, or StoreError when counting or saving fails or the
// pieces stopped.
RestoreResult restoreBackup(const Backup& backup, ModelContext& context, const WriteRunner& runWrite = {},
                            const PieceRunner& runPieces = {});

} // namespace BackupExporter
