#pragma once

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Project.h"
#include "model/TimeEntry.h"

#include <QByteArray>
#include <optional>
#include <tuple>

// A column of a record's table in the library file, holding one of the record's fields. Its value
// type says how it is stored: optional values may be NULL, links hold the linked record's row id
// (NULL for none), instants are seconds as REAL, flags 0 or 1, money whole cents.
template <class R, class V>
struct FieldColumn
{
    using Record = R;
    using Value = V;

    // As written in SQL (quoted where it is a keyword).
    const char* name;
    V R::Fields::*member;
    // Added to the column's definition.
    const char* constraint = nullptr;
    // Values often repeat (notes): equal ones loaded share one string.
    bool repeats = false;

    const V& get(const R& record) const { return StoredColumns<R>::fields(record).*member; }
    void set(R& record, V value) const { StoredColumns<R>::fields(record).*member = std::move(value); }
};

// A column whose value the record keeps in another form.
template <class R, class V>
struct ConvertedColumn
{
    using Record = R;
    using Value = V;

    const char* name;
    V (*get)(const R& record);
    void (*set)(R& record, V value);
    const char* constraint = nullptr;
    bool repeats = false;
};

// The table of each record: its name and its columns after the row id, in the order the file has
// them. A new field is a new column here; the store's statements and its load follow.
template <>
struct StoredColumns<Client>
{
    using F = Client::Fields;
    static const Client::Fields& fields(const Client& c) { return c.m; }
    static Client::Fields& fields(Client& c) { return c.m; }

    static constexpr const char* table = "Client";
    static constexpr std::tuple columns{
        FieldColumn<Client, QString>{"name", &F::name},
        FieldColumn<Client, QString>{"email", &F::email},
        FieldColumn<Client, QString>{"address", &F::address},
        FieldColumn<Client, QString>{"currencyCode", &F::currencyCode},
        FieldColumn<Client, qint64>{"hourlyRateCents", &F::hourlyRateCents},
        FieldColumn<Client, Instant>{"createdAt", &F::createdAt},
        FieldColumn<Client, std::optional<qint64>>{"dueDays", &F::dueDays},
        FieldColumn<Client, std::optional<qint64>>{"taxBasisPoints", &F::taxBasisPoints},
    };
};

template <>
struct StoredColumns<Project>
{
    using F = Project::Fields;
    static const Project::Fields& fields(const Project& p) { return p.m; }
    static Project::Fields& fields(Project& p) { return p.m; }

    static constexpr const char* table = "Project";
    static constexpr std::tuple columns{
        FieldColumn<Project, QString>{"name", &F::name},
        FieldColumn<Project, ClientPtr>{"client", &F::client},
        FieldColumn<Project, std::optional<qint64>>{"rateOverrideCents", &F::rateOverrideCents},
        FieldColumn<Project, QString>{"colorHex", &F::colorHex},
        FieldColumn<Project, bool>{"isArchived", &F::isArchived},
        FieldColumn<Project, std::optional<qint64>>{"budgetHours", &F::budgetHours},
    };
};

template <>
struct StoredColumns<TimeEntry>
{
    using F = TimeEntry::Fields;
    static const TimeEntry::Fields& fields(const TimeEntry& e) { return e.m; }
    static TimeEntry::Fields& fields(TimeEntry& e) { return e.m; }

    static constexpr const char* table = "TimeEntry";
    static constexpr std::tuple columns{
        FieldColumn<TimeEntry, Instant>{"start", &F::start},
        // Kept as NaN while running, and the billed rate beside a flag: see TimeEntry::Fields.
        ConvertedColumn<TimeEntry, std::optional<Instant>>{"\"end\"", [](const TimeEntry& e) { return e.end(); },
                                                           [](TimeEntry& e, std::optional<Instant> v) {
                                                               e.m.end = v ? *v : TimeEntry::noEnd;
                                                           }},
        FieldColumn<TimeEntry, QString>{"notes", &F::notes, nullptr, true},
        FieldColumn<TimeEntry, ProjectPtr>{"project", &F::project},
        FieldColumn<TimeEntry, InvoicePtr>{"invoice", &F::invoice},
        ConvertedColumn<TimeEntry, std::optional<qint64>>{"billedRateCents",
                                                          [](const TimeEntry& e) { return e.billedRateCents(); },
                                                          [](TimeEntry& e, std::optional<qint64> v) {
                                                              e.m_hasBilledRate = v.has_value();
                                                              e.m.billedRateCents = v.value_or(0);
                                                          }},
    };
};

template <>
struct StoredColumns<Invoice>
{
    using F = Invoice::Fields;
    static const Invoice::Fields& fields(const Invoice& i) { return i.m; }
    static Invoice::Fields& fields(Invoice& i) { return i.m; }

    static constexpr const char* table = "Invoice";
    static constexpr std::tuple columns{
        FieldColumn<Invoice, QString>{"number", &F::number, "UNIQUE"},
        FieldColumn<Invoice, ClientPtr>{"client", &F::client},
        FieldColumn<Invoice, Instant>{"issueDate", &F::issueDate},
        FieldColumn<Invoice, Instant>{"dueDate", &F::dueDate},
        FieldColumn<Invoice, Instant>{"periodStart", &F::periodStart},
        FieldColumn<Invoice, Instant>{"periodEnd", &F::periodEnd},
        FieldColumn<Invoice, qint64>{"taxRateBasisPoints", &F::taxRateBasisPoints},
        // The status by its text (InvoiceStatus).
        FieldColumn<Invoice, QString>{"statusRaw", &F::statusRaw},
        FieldColumn<Invoice, qint64>{"roundingMinutes", &F::roundingMinutes},
        FieldColumn<Invoice, QString>{"notes", &F::notes},
        FieldColumn<Invoice, std::optional<Instant>>{"paidAt", &F::paidAt},
        FieldColumn<Invoice, bool>{"showsEntryDetails", &F::showsEntryDetails},
        FieldColumn<Invoice, std::optional<QByteArray>>{"businessSnapshot", &F::businessSnapshot},
        FieldColumn<Invoice, QString>{"currencyCode", &F::currencyCode},
    };
};
