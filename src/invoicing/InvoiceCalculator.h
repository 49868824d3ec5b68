#pragma once

#include "model/Instant.h"
#include "model/PersistentIdentifier.h"
#include "model/TimeValue.h"

#include <QString>
#include <memory>
#include <span>
#include <vector>

class Invoice;
class Project;
class TimeEntry;

// Prices time entries into invoice lines and totals, in whole cents. Pure: nothing is stored,
// every caller recomputes from the invoice's entries.
namespace InvoiceCalculator {

// Every amount, sum and tax is clamped to plus or minus this.
inline constexpr qint64 maximumCents = TimeValue::maximumCents;

// Entries share a line exactly when project and rate are equal.
struct ProjectKey
{
    PersistentIdentifier project;
    qint64 rateCents = 0;

    bool operator==(const ProjectKey&) const = default;
};

// One finished entry prepared for pricing.
struct Item
{
    ProjectKey projectKey;
    QString projectName;
    qint64 rateCents = 0;
    Instant start = 0;
    // End minus start, unrounded.
    double seconds = 0;
    QString notes;

    bool operator==(const Item&) const = default;
};

// One entry as listed under its line.
struct EntryLine
{
    Instant date = 0;
    QString notes;
    // The rounded duration.
    double seconds = 0;

    bool operator==(const EntryLine&) const = default;
};

// One project at one rate.
struct Line
{
    QString projectName;
    double seconds = 0;
    qint64 rateCents = 0;
    qint64 amountCents = 0;
    // Oldest first.
    std::vector<EntryLine> entries;

    bool operator==(const Line&) const = default;
};

struct Totals
{
    std::vector<Line> lines;
    qint64 subtotalCents = 0;
    qint64 taxCents = 0;
    qint64 totalCents = 0;

    bool operator==(const Totals&) const = default;
};

// One item per finished entry with a project, in input order.
std::vector<Item> makeCalculatorItems(const std::vector<std::shared_ptr<TimeEntry>>& entries);
// The same items appended to `items`, for a copy made a part at a time.
void appendCalculatorItems(std::vector<Item>& items, std::span<const std::shared_ptr<TimeEntry>> entries);
// Lines in display order (name, then rate) with subtotal, tax and total. A rounding of less than
// one minute rounds to whole minutes.
Totals calculateLines(const std::vector<Item>& items, qint64 roundingMinutes, qint64 taxBasisPoints);
// The invoice's entries priced with its own rounding and tax rate.
Totals invoiceTotals(const Invoice& invoice);
// The total cents of invoiceTotals alone, without making the lines (what a list of invoices shows);
// each project whose own rate priced an entry (one without a billed rate) is added once to
// `pricedAtProjectRate` when given: the total changes with that rate.
qint64 invoiceTotalCents(const Invoice& invoice, std::vector<std::shared_ptr<Project>>* pricedAtProjectRate = nullptr);

} // namespace InvoiceCalculator

template <>
struct std::hash<InvoiceCalculator::ProjectKey>
{
    size_t operator()(const InvoiceCalculator::ProjectKey& key) const noexcept
    {
        return std::hash<PersistentIdentifier>()(key.project) * 31 + std::hash<qint64>()(key.rateCents);
    }
};
