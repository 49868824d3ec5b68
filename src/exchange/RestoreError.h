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
    };

    // `invoiceNumber` names the shared number of duplicateInvoiceNumber.
    explicit RestoreError(Code code, const QString& invoiceNumber = {});
    Code code() const { return m_code; }

private:
    Code m_code;
};

} // namespace BackupExporter
