/*
 * Works out what the invoice list shows, without widgets: which invoices a status filter keeps,
 * and the per-currency sums for the list total and the two summary tiles. Filtering runs each
 * invoice through keeps, which compares the raw status text. The sums gather cents into a map
 * keyed by each invoice's currency through add, and formattedSums turns that map into one line.
 * summaryTexts takes totals from the caller's function when one is given, and otherwise prices
 * each invoice with InvoiceCalculator.
 */
#include "invoices/InvoiceList.h"

#include "invoicing/InvoiceCalculator.h"
#include "model/Formatting.h"
#include "model/TimeValue.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace InvoiceList {

namespace {

// Only "sent" invoices reach the summary tiles, and only "paid" ones leave the open filter.
const QString sentRaw = QStringLiteral("sent");
const QString paidRaw = QStringLiteral("paid");

// Copies the pointers the predicate keeps into a new vector, in the given order. The predicate
// gets the invoice itself, so every pointer must be non-null.
template <class Keep>
std::vector<InvoicePtr> kept(const std::vector<InvoicePtr>& invoices, Keep keep)
{
    std::vector<InvoicePtr> result;
    std::copy_if(invoices.begin(), invoices.end(), std::back_inserter(result),
                 [&keep](const InvoicePtr& invoice) { return keep(*invoice); });
    return result;
}

// Cents per currency code; the map keeps the codes in code-point order (QString compares UTF-16
// code units, which is code-point order for currency codes).
using CurrencySums = std::map<QString, qint64>;

void add(CurrencySums& sums, const Invoice& invoice, qint64 cents)
{
    // operator[] starts an unseen currency at zero cents, so the first invoice in a currency sets
    // its sum. For example, two EUR invoices of 1000 and 250 cents leave {"EUR": 1250}.
    qint64& sum = sums[invoice.invoiceCurrency()];
    sum = TimeValue::addCents(sum, cents);
}

QString formattedSums(const CurrencySums& sums, const QLocale& locale)
{
    // This is also what a summary tile shows when no invoice is sent or overdue, not only for an
    // empty list.
    if (sums.empty())
        return QStringLiteral("\u2014");
    QStringList texts;
    // The map's order keeps the line stable: {"USD": 500, "EUR": 1250} prints the EUR sum first,
    // then the USD sum.
    for (const auto& [code, cents] : sums)
        texts << formatMoney(cents, code, locale);
    return texts.join(QStringLiteral(" \u00b7 "));
}

} // namespace

QList<StatusFilter> allStatusFilters()
{
    return {StatusFilter::all, StatusFilter::open, StatusFilter::overdue, StatusFilter::paid};
}

QString statusFilterText(StatusFilter filter)
{
    switch (filter) {
    case StatusFilter::all:
        return QStringLiteral("All");
    case StatusFilter::open:
        return QStringLiteral("Open");
    case StatusFilter::overdue:
        return QStringLiteral("Overdue");
    case StatusFilter::paid:
        return QStringLiteral("Paid");
    }
    // Reached only by a value outside the four named cases.
    return {};
}

bool keeps(StatusFilter filter, const Invoice& invoice, Instant now, const Calendar& calendar)
{
    switch (filter) {
    case StatusFilter::all:
        return true;
    case StatusFilter::open:
        return invoice.statusRaw() != paidRaw;
    case StatusFilter::overdue:
        // Whether an invoice is overdue is left to the invoice itself, as of now and in the given
        // calendar.
        return invoice.isOverdue(now, calendar);
    case StatusFilter::paid:
        return invoice.statusRaw() == paidRaw;
    }
    return false;
}

std::vector<InvoicePtr> filteredInvoices(const std::vector<InvoicePtr>& invoices, StatusFilter filter, Instant now,
                                         const Calendar& calendar)
{
    return kept(invoices, [&](const Invoice& invoice) { return keeps(filter, invoice, now, calendar); });
}

QString formattedTotal(const std::vector<InvoicePtr>& invoices, const QLocale& locale)
{
    CurrencySums sums;
    for (const InvoicePtr& invoice : invoices)
        add(sums, *invoice, InvoiceCalculator::invoiceTotals(*invoice).totalCents);
    return formattedSums(sums, locale);
}

SummaryTexts summaryTexts(const std::vector<InvoicePtr>& invoices, Instant now, const Calendar& calendar,
                          const QLocale& locale, const TotalOf& totalCents)
{
    // Only sent invoices are ever overdue, so each total is worked out once for both tiles.
    CurrencySums outstanding;
    CurrencySums overdue;
    for (const InvoicePtr& invoice : invoices) {
        // Any status other than exactly "sent" is skipped before the overdue check, so such
        // invoices count in neither tile.
        if (invoice->statusRaw() != sentRaw)
            continue;
        // An empty TotalOf tests false, so the default argument falls back to pricing the invoice.
        const qint64 total = totalCents ? totalCents(*invoice) : InvoiceCalculator::invoiceTotals(*invoice).totalCents;
        add(outstanding, *invoice, total);
        // An overdue invoice counts in both tiles: a sent, overdue invoice of 300 cents adds 300
        // to Outstanding and 300 to Overdue.
        if (invoice->isOverdue(now, calendar))
            add(overdue, *invoice, total);
    }
    return {formattedSums(outstanding, locale), formattedSums(overdue, locale)};
}

} // namespace InvoiceList
