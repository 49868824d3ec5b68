#include "exchange/RestoreError.h"

namespace BackupExporter {

namespace {

QString text(RestoreError::Code code, const QString& invoiceNumber)
{
    switch (code) {
    case RestoreError::Code::notEmpty:
        break;
    case RestoreError::Code::duplicateInvoiceNumber:
        return QStringLiteral("This backup has more than one invoice numbered ") + invoiceNumber +
               QStringLiteral(". Nothing was restored.");
    }
    return QStringLiteral(
        "Restoring needs an empty library. Delete your clients first, or restore on a fresh install.");
}

} // namespace

RestoreError::RestoreError(Code code, const QString& invoiceNumber) : UserError(text(code, invoiceNumber)), m_code(code)
{
}

} // namespace BackupExporter
