#pragma once

#include "model/BusinessProfile.h"
#include "model/Instant.h"

#include <QString>
#include <optional>
#include <vector>

// The JSON backup as plain values: the whole library as a tree (projects inside their client,
// entries inside their project, invoices beside the clients) plus the business profile. No store
// identifiers: invoices point to their client by position and name, entries to their invoice by
// number. Field order is the order of the JSON keys as they are listed, not as they are written
// (they are written sorted).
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

} // namespace BackupExporter
