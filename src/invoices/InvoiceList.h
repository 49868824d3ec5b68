#pragma once

#include "model/Calendar.h"
#include "model/Invoice.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <functional>
#include <vector>

// What the invoice list shows, worked out without widgets: the status filter and the sums of
// the summary tiles.
namespace InvoiceList {

// The list's status filter, named by its text.
enum class StatusFilter { all, open, overdue, paid };

// Every case, in the order the filter offers them.
QList<StatusFilter> allStatusFilters();
// "All", "Open", "Overdue", "Paid".
QString statusFilterText(StatusFilter filter);

// Whether the filter keeps the invoice. Status texts compare exactly, case included, so an
// unknown status counts as open.
bool keeps(StatusFilter filter, const Invoice& invoice, Instant now, const Calendar& calendar);
// The invoices the filter keeps, in their given order.
std::vector<InvoicePtr> filteredInvoices(const std::vector<InvoicePtr>& invoices, StatusFilter filter, Instant now,
                                         const Calendar& calendar);

// The invoices' totals summed per currency, the codes in code-point order ("CHF", "EUR", "USD"),
// each as money in `locale`, joined by " · "; "—" for no invoice.
QString formattedTotal(const std::vector<InvoicePtr>& invoices, const QLocale& locale);

// The values of the summary's tiles: the formatted total of the sent invoices, overdue or not,
// and of the overdue ones. `totalCents` gives an invoice's total (a list keeps them); by default
// each is priced.
struct SummaryTexts
{
    QString outstanding;
    QString overdue;
};
using TotalOf = std::function<qint64(const Invoice&)>;
SummaryTexts summaryTexts(const std::vector<InvoicePtr>& invoices, Instant now, const Calendar& calendar,
                          const QLocale& locale, const TotalOf& totalCents = {});

} // namespace InvoiceList
