#pragma once

#include "invoicing/InvoiceCalculator.h"
#include "model/Calendar.h"
#include "model/Invoice.h"

#include <QString>
#include <optional>

class DateFormatter;
class ModelContext;
struct InvoiceRenderModel;

// What the invoice detail pane shows and writes, worked out without widgets.
namespace InvoiceDetail {

// User-perceived characters the notes may hold.
inline constexpr qsizetype notesLimit = 600;

// The button that moves an invoice on: a draft is marked sent, a sent invoice paid.
struct NextStep
{
    InvoiceStatus target;
    QString title;
    QString icon;

    bool operator==(const NextStep&) const = default;
};

// None for a paid invoice.
std::optional<NextStep> nextStepAction(const Invoice& invoice);
// The status as the status menu names it: "Draft", "Sent", "Paid".
QString statusTitle(InvoiceStatus status);
// Sets the status (stamping the payment date with `now`, or clearing it) and saves; a failed save
// leaves the change in memory for the next one.
void applyStatus(Invoice& invoice, InvoiceStatus status, Instant now, ModelContext& context);

// Sent and paid invoices keep their dates and their number.
bool isLocked(const Invoice& invoice);

// The client's name ("—" without one), " · " and the period as the document writes it.
QString subtitle(const Invoice& invoice, const InvoiceRenderModel& model);

// The Total card's detail: "No tax" or "incl. 8.25% tax".
QString totalDetail(const Invoice& invoice);
// The Hours card's value: the rounded time of the lines in hours, "0.20".
QString hoursValue(const InvoiceCalculator::Totals& totals);
// The Hours card's detail: "3 entries · 6-min rounding".
QString hoursDetail(const Invoice& invoice);
// "Paid Mar 5" (just "Paid" without a payment date), else the whole days from today to the due
// day: "Due today", "In 3 days", "2 days late". `monthDay` writes the payment date.
QString dueCaption(const Invoice& invoice, Instant now, const Calendar& calendar, const DateFormatter& monthDay);

enum class DateField { issue, due };
// Writes a picked date. Moving the issue date moves the due date by as many calendar days, at
// its own clock time; a due date before the issue date becomes the issue date. Then saves; a
// failed save leaves the change in memory.
void setInvoiceDate(Invoice& invoice, DateField field, Instant date, const Calendar& calendar, ModelContext& context);

// Writes whether the PDF lists the entries under each line, then saves (a failure keeps it in
// memory).
void setShowsEntryDetails(Invoice& invoice, bool shows, ModelContext& context);
// Writes the notes cut to their limit, then saves (a failure keeps them in memory).
void setNotes(Invoice& invoice, const QString& notes, ModelContext& context);

// User-perceived characters of the text (an emoji with its modifiers is one).
qsizetype characterCount(const QString& text);
// The notes cut to their first `notesLimit` user-perceived characters.
QString limitedNotes(const QString& text);
// "120/600".
QString notesCounter(const QString& notes);

// The name the export proposes: number and client name, trimmed, safe as a file name, ".pdf".
QString proposedExportName(const Invoice& invoice);

// The delete confirmation's title and message.
QString deleteTitle(const Invoice& invoice);
QString deleteMessage(const Invoice& invoice);

} // namespace InvoiceDetail
