#pragma once

#include "model/BusinessProfile.h"
#include "model/Instant.h"

#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

// The JSON backup as plain values: the whole library as a tree (projects inside their client,
// entries inside their project, invoices beside the clients) plus the business profile. No store
// identifiers: invoices point to their client by position and name, entries to their invoice by
// number. Each record's keys are listed in BackupKeys below, which the writer and the reader
// follow.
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
    // Dates of the restored records that lay beyond DateBounds and were moved to the nearest one.
    qint64 movedDates = 0;
};

// A key of a record in the file and the member holding its value. The member's type says how it
// is written and read: an optional value may be missing or null (and is left out when absent),
// any other must be there; instants are UTC ISO-8601 text with whole seconds; lists hold records.
template <class D, class V>
struct BackupKey
{
    using Value = V;

    const char* key;
    V D::*member;
};

// The keys of each record in the order they are written: ascending, as the file has them.
template <class D>
struct BackupKeys;

template <>
struct BackupKeys<EntryDTO>
{
    static constexpr std::tuple keys{
        BackupKey<EntryDTO, std::optional<qint64>>{"billedRateCents", &EntryDTO::billedRateCents},
        BackupKey<EntryDTO, std::optional<Instant>>{"end", &EntryDTO::end},
        BackupKey<EntryDTO, std::optional<QString>>{"invoiceNumber", &EntryDTO::invoiceNumber},
        BackupKey<EntryDTO, QString>{"notes", &EntryDTO::notes},
        BackupKey<EntryDTO, Instant>{"start", &EntryDTO::start},
    };
};

template <>
struct BackupKeys<ProjectDTO>
{
    static constexpr std::tuple keys{
        BackupKey<ProjectDTO, std::optional<qint64>>{"budgetHours", &ProjectDTO::budgetHours},
        BackupKey<ProjectDTO, QString>{"colorHex", &ProjectDTO::colorHex},
        BackupKey<ProjectDTO, std::vector<EntryDTO>>{"entries", &ProjectDTO::entries},
        BackupKey<ProjectDTO, bool>{"isArchived", &ProjectDTO::isArchived},
        BackupKey<ProjectDTO, QString>{"name", &ProjectDTO::name},
        BackupKey<ProjectDTO, std::optional<qint64>>{"rateOverrideCents", &ProjectDTO::rateOverrideCents},
    };
};

template <>
struct BackupKeys<ClientDTO>
{
    static constexpr std::tuple keys{
        BackupKey<ClientDTO, QString>{"address", &ClientDTO::address},
        BackupKey<ClientDTO, QString>{"currencyCode", &ClientDTO::currencyCode},
        BackupKey<ClientDTO, std::optional<qint64>>{"dueDays", &ClientDTO::dueDays},
        BackupKey<ClientDTO, QString>{"email", &ClientDTO::email},
        BackupKey<ClientDTO, qint64>{"hourlyRateCents", &ClientDTO::hourlyRateCents},
        BackupKey<ClientDTO, QString>{"name", &ClientDTO::name},
        BackupKey<ClientDTO, std::vector<ProjectDTO>>{"projects", &ClientDTO::projects},
        BackupKey<ClientDTO, std::optional<qint64>>{"taxBasisPoints", &ClientDTO::taxBasisPoints},
    };
};

template <>
struct BackupKeys<InvoiceDTO>
{
    static constexpr std::tuple keys{
        BackupKey<InvoiceDTO, std::optional<BusinessProfile>>{"business", &InvoiceDTO::business},
        BackupKey<InvoiceDTO, QString>{"client", &InvoiceDTO::client},
        BackupKey<InvoiceDTO, std::optional<qint64>>{"clientIndex", &InvoiceDTO::clientIndex},
        BackupKey<InvoiceDTO, QString>{"currencyCode", &InvoiceDTO::currencyCode},
        BackupKey<InvoiceDTO, Instant>{"dueDate", &InvoiceDTO::dueDate},
        BackupKey<InvoiceDTO, Instant>{"issueDate", &InvoiceDTO::issueDate},
        BackupKey<InvoiceDTO, QString>{"notes", &InvoiceDTO::notes},
        BackupKey<InvoiceDTO, QString>{"number", &InvoiceDTO::number},
        BackupKey<InvoiceDTO, std::optional<Instant>>{"paidAt", &InvoiceDTO::paidAt},
        BackupKey<InvoiceDTO, Instant>{"periodEnd", &InvoiceDTO::periodEnd},
        BackupKey<InvoiceDTO, Instant>{"periodStart", &InvoiceDTO::periodStart},
        BackupKey<InvoiceDTO, qint64>{"roundingMinutes", &InvoiceDTO::roundingMinutes},
        BackupKey<InvoiceDTO, std::optional<bool>>{"showsEntryDetails", &InvoiceDTO::showsEntryDetails},
        BackupKey<InvoiceDTO, QString>{"status", &InvoiceDTO::status},
        BackupKey<InvoiceDTO, qint64>{"taxRateBasisPoints", &InvoiceDTO::taxRateBasisPoints},
    };
};

// The writer relies on the tables' order for the file's.
constexpr bool keysAscend(const auto& table)
{
    return std::apply(
        [](const auto&... k) {
            const std::string_view keys[] = {k.key...};
            for (size_t i = 1; i < std::size(keys); ++i) {
                if (!(keys[i - 1] < keys[i]))
                    return false;
            }
            return true;
        },
        table);
}
static_assert(keysAscend(BackupKeys<EntryDTO>::keys) && keysAscend(BackupKeys<ProjectDTO>::keys) &&
              keysAscend(BackupKeys<ClientDTO>::keys) && keysAscend(BackupKeys<InvoiceDTO>::keys) &&
              keysAscend(profileKeys));

// Larger input is refused before it is read: about nine times the backup of a 100,000-entry
// library (28 MB).
constexpr qsizetype maximumBackupBytes = 256 * 1024 * 1024;

} // namespace BackupExporter
