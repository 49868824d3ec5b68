/*
 * Prices finished time entries. Each entry's duration is rounded up to whole rounding steps,
 * entries are grouped into one line per project and rate, each line is valued through TimeValue,
 * and the line amounts are summed, taxed and clamped. The item builders turn entries into Items,
 * calculateLines builds the displayed lines from them, and invoiceTotals chains the two with an
 * invoice's own settings. invoiceTotalCents reaches the same total without building lines, so both
 * paths must round and group alike; setSums holds their shared tax and clamping.
 */
#include "invoicing/InvoiceCalculator.h"

#include "model/Invoice.h"
#include "model/NameCollator.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "model/TimeValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace InvoiceCalculator {

namespace {

// Whole seconds (halves away from zero), then every started step in full; nothing for no time.
double roundedSeconds(double seconds, double stepSeconds)
{
    // Written as !(whole > 0), so NaN and negative durations also give 0. For example, 61.4 s with
    // a 900 s step rounds to 61, and ceil(61/900) = 1 gives 900 s, while 0.4 s rounds to 0 and
    // bills nothing.
    const double whole = std::round(seconds);
    if (!(whole > 0))
        return 0;
    return std::ceil(whole / stepSeconds) * stepSeconds;
}

// In double, so no step size can overflow.
double roundingStep(qint64 roundingMinutes)
{
    // Zero or negative minutes act as one minute: 0 gives 60 s, and 15 gives 900 s.
    return static_cast<double>(std::max<qint64>(roundingMinutes, 1)) * 60.0;
}

// 128 bits hold any sum of clamped amounts and any product with the basis points; the results
// saturate at the money clamp.
void setSums(Totals& totals, __int128 subtotal, qint64 taxBasisPoints)
{
    totals.subtotalCents = TimeValue::clampCents(subtotal);
    // Adding 5000 before dividing rounds non-negative amounts to the nearest cent. For example,
    // 12345 cents at 825 bp gives (10184625 + 5000) / 10000 = 1018.
    totals.taxCents =
        TimeValue::clampCents((static_cast<__int128>(totals.subtotalCents) * taxBasisPoints + 5000) / 10000);
    // Built from the already clamped subtotal and tax, then clamped again.
    totals.totalCents = TimeValue::clampCents(static_cast<__int128>(totals.subtotalCents) + totals.taxCents);
}

} // namespace

std::vector<Item> makeCalculatorItems(const std::vector<std::shared_ptr<TimeEntry>>& entries)
{
    std::vector<Item> items;
    items.reserve(entries.size());
    appendCalculatorItems(items, entries);
    return items;
}

void appendCalculatorItems(std::vector<Item>& items, std::span<const std::shared_ptr<TimeEntry>> entries)
{
    for (const auto& entry : entries) {
        const auto end = entry->end();
        const auto project = entry->project();
        // Running entries and entries without a project are skipped, so the reserve above can
        // overshoot.
        if (!end || !project)
            continue;
        // The same rate is both part of the grouping key and the price.
        const qint64 rate = entry->effectiveRateCents();
        items.push_back(Item{ProjectKey{project->persistentModelID(), rate}, project->name(), rate, entry->start(),
                             *end - entry->start(), entry->notes()});
    }
}

Totals calculateLines(const std::vector<Item>& items, qint64 roundingMinutes, qint64 taxBasisPoints)
{
    std::vector<const Item*> sorted;
    sorted.reserve(items.size());
    for (const Item& item : items)
        sorted.push_back(&item);
    // The stable sort keeps input order among equal starts, so each line's entries list oldest
    // first and its seconds are added in that order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Item* a, const Item* b) { return a->start < b->start; });

    const double step = roundingStep(roundingMinutes);

    Totals totals;
    std::unordered_map<ProjectKey, size_t> groupOf;
    for (const Item* item : sorted) {
        // A new key records the index its line is about to take; lines stay in order of their
        // earliest entry until the display sort.
        auto [it, opened] = groupOf.try_emplace(item->projectKey, totals.lines.size());
        if (opened)
            totals.lines.push_back(Line{item->projectName, 0, item->rateCents, 0, {}});
        Line& line = totals.lines[it->second];
        const double seconds = roundedSeconds(item->seconds, step);
        line.seconds += seconds;
        line.entries.push_back(EntryLine{item->start, item->notes, seconds});
    }

    __int128 subtotal = 0;
    for (Line& line : totals.lines) {
        // Valued once per line from its summed rounded seconds, not entry by entry.
        line.amountCents = TimeValue::valueOfTime(line.seconds, line.rateCents);
        subtotal += line.amountCents;
    }

    const NameCollator& collator = NameCollator::shared();
    // Ties on the name are ordered by rate, so one project at two rates shows its lower rate
    // first.
    std::stable_sort(totals.lines.begin(), totals.lines.end(), [&collator](const Line& a, const Line& b) {
        const int order = collator.compare(a.projectName, b.projectName);
        return order != 0 ? order < 0 : a.rateCents < b.rateCents;
    });

    setSums(totals, subtotal, taxBasisPoints);
    return totals;
}

Totals invoiceTotals(const Invoice& invoice)
{
    return calculateLines(makeCalculatorItems(invoice.entries()), invoice.roundingMinutes(),
                          invoice.taxRateBasisPoints());
}

qint64 invoiceTotalCents(const Invoice& invoice, std::vector<std::shared_ptr<Project>>* pricedAtProjectRate)
{
    // A line's seconds are whole steps, so its sum is exact in any order (up to 2^53 seconds): no
    // sorting by start. An invoice has few lines: each is found again through a small table
    // by project and rate, and by a look along them when two share a slot.
    struct LineSum
    {
        const Project* project;
        qint64 rateCents;
        double seconds;
        // Whether an entry without a billed rate is on the line.
        bool atProjectRate;
    };
    std::vector<LineSum> lines;
    constexpr size_t slots = 64;
    std::array<size_t, slots> slotLine;
    slotLine.fill(SIZE_MAX);
    const double step = roundingStep(invoice.roundingMinutes());
    for (const auto& entry : invoice.entries()) {
        const auto end = entry->end();
        const std::shared_ptr<Project>& project = entry->project();
        if (!end || !project)
            continue;
        const qint64 rate = entry->effectiveRateCents();
        // Dividing the pointer by the pointer size drops the alignment bits that are always zero.
        // A slot remembers the last line hashed to it; on a miss, the linear search finds or
        // appends the line and takes the slot over.
        const size_t slot = (reinterpret_cast<quintptr>(project.get()) / sizeof(void*) ^ size_t(rate)) % slots;
        size_t found = slotLine[slot];
        if (found == SIZE_MAX || lines[found].project != project.get() || lines[found].rateCents != rate) {
            found = size_t(std::find_if(lines.begin(), lines.end(),
                                        [&](const LineSum& line) {
                                            return line.project == project.get() && line.rateCents == rate;
                                        }) -
                           lines.begin());
            if (found == lines.size())
                lines.push_back({project.get(), rate, 0, false});
            slotLine[slot] = found;
        }
        LineSum& line = lines[found];
        line.seconds += roundedSeconds(*end - entry->start(), step);
        // atProjectRate lets each line report its project at most once, and the find keeps a
        // project listed once across several rates.
        if (pricedAtProjectRate && !line.atProjectRate && !entry->billedRateCents()) {
            line.atProjectRate = true;
            if (std::find(pricedAtProjectRate->begin(), pricedAtProjectRate->end(), project) ==
                pricedAtProjectRate->end())
                pricedAtProjectRate->push_back(project);
        }
    }
    __int128 subtotal = 0;
    for (const LineSum& line : lines)
        subtotal += TimeValue::valueOfTime(line.seconds, line.rateCents);
    Totals totals;
    setSums(totals, subtotal, invoice.taxRateBasisPoints());
    return totals.totalCents;
}

} // namespace InvoiceCalculator
