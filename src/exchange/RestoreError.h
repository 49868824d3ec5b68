#pragma once

#include "model/UserError.h"

namespace BackupExporter {

// A backup that cannot be restored here; nothing was changed.
class RestoreError : public UserError
{
public:
    enum class Code {
        // The library has clients or time entries.
        notEmpty,
        // Two invoices of the file share a number, which the library cannot hold.
        duplicateInvoiceNumber,
        // An entry of one client is on another client's invoice.
        entryOfAnotherClient,
        // An entry without an end is on an invoice.
        runningEntryOnInvoice,
        // An entry on an invoice has no billed rate.
        billedEntryWithoutRate,
    };

    // `invoiceNumber` names the shared number, or the invoice the entry is on.
    explicit RestoreError(Code code, const QString& invoiceNumber = {});
    Code code() const { return m_code; }

private:
    Code m_code;
};

} // namespace BackupExporter
