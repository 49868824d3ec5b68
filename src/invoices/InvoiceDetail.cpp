/*
 * Widget-free helpers for the invoice detail pane. Some derive display strings from an Invoice or
 * its render model. The others change the invoice and then call saveIgnoringFailure, so no
 * StoreError reaches the caller. Notes are measured in grapheme clusters through
 * QTextBoundaryFinder, the same count used by characterCount, limitedNotes and notesCounter.
 */
#include "invoices/InvoiceDetail.h"

#include "invoicing/InvoicePDFRenderer.h"
#include "invoicing/InvoiceRenderModel.h"
#include "model/Client.h"
#include "model/DateFormatter.h"
#include "model/Formatting.h"
#include "model/ModelContext.h"

#include <QTextBoundaryFinder>

namespace InvoiceDetail {

namespace {

// Only StoreError is caught. Any other exception passes to the caller.
void saveIgnoringFailure(ModelContext& context)
{
    try {
        context.save();
    } catch (const StoreError&) {
        // The change stays in memory and goes with the next save.
    }
}

} // namespace

std::optional<NextStep> nextStepAction(const Invoice& invoice)
{
    // There is no default case. A paid invoice breaks out and returns std::nullopt.
    switch (invoice.status()) {
    case InvoiceStatus::draft:
        return NextStep{InvoiceStatus::sent, QStringLiteral("Mark Sent"), QStringLiteral("paperplane.fill")};
    case InvoiceStatus::sent:
        return NextStep{InvoiceStatus::paid, QStringLiteral("Mark Paid"), QStringLiteral("checkmark.circle.fill")};
    case InvoiceStatus::paid:
        break;
    }
    return std::nullopt;
}

QString statusTitle(InvoiceStatus status)
{
    // Only the first character is uppercased, so a raw value such as "sent" becomes "Sent".
    const QString raw = rawValue(status);
    return raw.left(1).toUpper() + raw.mid(1);
}

void applyStatus(Invoice& invoice, InvoiceStatus status, Instant now, ModelContext& context)
{
    invoice.setStatus(status, now);
    saveIgnoringFailure(context);
}

bool isLocked(const Invoice& invoice)
{
    return invoice.status() != InvoiceStatus::draft;
}

QString subtitle(const Invoice& invoice, const InvoiceRenderModel& model)
{
    const auto client = invoice.client();
    return (client ? client->name() : QStringLiteral("\u2014")) + QStringLiteral(" \u00b7 ") + model.period;
}

QString totalDetail(const Invoice& invoice)
{
    // Zero or negative basis points read "No tax". Basis points are hundredths of a percent, so
    // 825 is written as 8.25.
    if (invoice.taxRateBasisPoints() < 1)
        return QStringLiteral("No tax");
    return QStringLiteral("incl. ") + formatHundredths(invoice.taxRateBasisPoints()) + QStringLiteral("% tax");
}

QString hoursValue(const InvoiceCalculator::Totals& totals)
{
    // Sums each line's seconds before converting to hours. Lines of 480 and 240 seconds give 720
    // seconds, written by the header's example as "0.20".
    double seconds = 0;
    for (const InvoiceCalculator::Line& line : totals.lines)
        seconds += line.seconds;
    return formatDecimalHours(seconds);
}

QString hoursDetail(const Invoice& invoice)
{
    return QString::number(invoice.entries().size()) + QStringLiteral(" entries \u00b7 ") +
           QString::number(invoice.roundingMinutes()) + QStringLiteral("-min rounding");
}

QString dueCaption(const Invoice& invoice, Instant now, const Calendar& calendar, const DateFormatter& monthDay)
{
    if (invoice.status() == InvoiceStatus::paid) {
        const auto paidAt = invoice.paidAt();
        return paidAt ? QStringLiteral("Paid ") + monthDay.string(*paidAt) : QStringLiteral("Paid");
    }
    const QDate today = calendar.date(now);
    const QDate due = calendar.date(invoice.dueDate());
    // Counts calendar days, not 24-hour blocks. An invalid date counts as 0, which reads "Due
    // today". With today March 3 and due March 1, days is -2, giving "2 days late".
    const qint64 days = today.isValid() && due.isValid() ? today.daysTo(due) : 0;
    if (days < 0)
        return QString::number(-days) + QStringLiteral(" days late");
    if (days == 0)
        return QStringLiteral("Due today");
    return QStringLiteral("In ") + QString::number(days) + QStringLiteral(" days");
}

void setInvoiceDate(Invoice& invoice, DateField field, Instant date, const Calendar& calendar, ModelContext& context)
{
    if (field == DateField::issue) {
        // Whole calendar days: seconds would move the due date an hour off its day across a
        // daylight-saving change.
        const QDate from = calendar.date(invoice.issueDate());
        // With the issue date moving from March 1 to March 4, the due date moves three days, so
        // March 31 becomes April 3. If addingDays gives no date, the old due date stays.
        const QDate to = calendar.date(date);
        if (from.isValid() && to.isValid())
            invoice.setDueDate(calendar.addingDays(invoice.dueDate(), from.daysTo(to)).value_or(invoice.dueDate()));
        invoice.setIssueDate(date);
    } else {
        invoice.setDueDate(date);
    }
    // Applied after either branch, so a due date picked before the issue date is pulled up to it.
    if (invoice.dueDate() < invoice.issueDate())
        invoice.setDueDate(invoice.issueDate());
    saveIgnoringFailure(context);
}

void setShowsEntryDetails(Invoice& invoice, bool shows, ModelContext& context)
{
    invoice.setShowsEntryDetails(shows);
    saveIgnoringFailure(context);
}

void setNotes(Invoice& invoice, const QString& notes, ModelContext& context)
{
    invoice.setNotes(limitedNotes(notes));
    saveIgnoringFailure(context);
}

qsizetype characterCount(const QString& text)
{
    // Each step to the next boundary ends one grapheme. Empty text returns -1 at once, giving 0.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() != -1)
        ++count;
    return count;
}

QString limitedNotes(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // Steps past at most notesLimit graphemes. Text that ends sooner is returned unchanged.
    // Otherwise the text is cut where the 600th grapheme ends, so a combined emoji is never split.
    for (qsizetype count = 0; count < notesLimit; ++count) {
        if (graphemes.toNextBoundary() == -1)
            return text;
    }
    return text.left(graphemes.position());
}

QString notesCounter(const QString& notes)
{
    return QString::number(characterCount(notes)) + QLatin1Char('/') + QString::number(notesLimit);
}

QString proposedExportName(const Invoice& invoice)
{
    const auto client = invoice.client();
    // trimmed() drops the trailing space left when there is no client name.
    const QString name = QString(invoice.number() + QLatin1Char(' ') + (client ? client->name() : QString())).trimmed();
    return InvoicePDFRenderer::pdfFileName(name);
}

QString deleteTitle(const Invoice& invoice)
{
    return QStringLiteral("Delete ") + invoice.number() + QLatin1Char('?');
}

QString deleteMessage(const Invoice& invoice)
{
    // Counts the entries attached to the invoice now.
    return QStringLiteral("Its ") + QString::number(invoice.entries().size()) +
           QStringLiteral(" time entries become unbilled again.");
}

} // namespace InvoiceDetail
