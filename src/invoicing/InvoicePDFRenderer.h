#pragma once

#include "invoicing/InvoiceRenderModel.h"
#include "model/PaperSize.h"

#include <QString>

// Writes invoice documents as PDF files and keeps their copies in the Invoices folder.
namespace InvoicePDFRenderer {

// One page per `makePages` page at the paper's exact size. The file is replaced only once the
// whole document is written; on any failure the old file stays as it was. FileError when it
// cannot be written.
void renderInvoicePDF(const InvoiceRenderModel& model, PaperSize paper, const QString& path);

// Writes the copy of `number`'s PDF in the Invoices folder from the bytes of the finished PDF at
// `pdf`, so both are one document. FileError when it cannot be written.
void writeInvoiceCopy(const QString& pdf, const QString& number);

// The Invoices folder in the data folder, created with its parents; FileError when it cannot be.
QString invoicesFolderURL();
// The copy's file name: "/" and then ":" become "-", as do control characters and backslashes;
// long numbers are shortened so the name stays within the file system's limit.
QString pdfFileName(const QString& number);
// invoicesFolderURL() + "/" + pdfFileName(number).
QString invoiceCopyPath(const QString& number);

} // namespace InvoicePDFRenderer
