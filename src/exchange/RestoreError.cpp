/*
 * Turns a RestoreError code, together with the invoice number it concerns, into the message passed
 * to UserError. The code is kept beside the message.
 */
#include "exchange/RestoreError.h"

namespace BackupExporter {

namespace {

QString text(RestoreError::Code code, const QString& invoiceNumber)
{
    // Puts the invoice number between two fixed phrases. For example, number A-17 with
    // duplicateInvoiceNumber reads "This backup has more than one invoice numbered A-17. Nothing
    // was restored."
    const auto refused = [&invoiceNumber](const char* before, const char* after = ".") {
        // One pass: a number holding "%1" stays as it is.
        return QStringLiteral("%1%2%3 Nothing was restored.")
            .arg(QLatin1StringView(before), invoiceNumber, QLatin1StringView(after));
    };
    switch (code) {
    // notEmpty ignores the invoice number and falls through to the empty-library message below.
    case RestoreError::Code::notEmpty:
        break;
    case RestoreError::Code::duplicateInvoiceNumber:
        return refused("This backup has more than one invoice numbered ");
    case RestoreError::Code::entryOfAnotherClient:
        return refused("This backup has another client's entry on invoice ");
    case RestoreError::Code::runningEntryOnInvoice:
        return refused("This backup has a running entry on invoice ");
    case RestoreError::Code::billedEntryWithoutRate:
        return refused("This backup has an entry on invoice ", " without its billed rate.");
    }
    return QStringLiteral(
        "Restoring needs an empty library. Delete your clients first, or restore on a fresh install.");
}

} // namespace

RestoreError::RestoreError(Code code, const QString& invoiceNumber) : UserError(text(code, invoiceNumber)), m_code(code)
{
}

} // namespace BackupExporter
