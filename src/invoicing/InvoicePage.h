#pragma once

#include "invoicing/InvoiceRenderModel.h"

#include <QList>

// One page of an invoice document and the estimate that splits the rows over pages.
struct InvoicePage
{
    // 0-based position; the preview uses it as the page's identity.
    int index = 0;
    // Pages in the document, the same on every page.
    int count = 1;
    QList<InvoiceRenderModel::Row> rows;

    bool operator==(const InvoicePage&) const = default;
};

// Estimated lines of `text` at `charactersPerLine`, counting user-perceived characters; only a
// lone line feed breaks a line.
int wrappedLineCount(const QString& text, double charactersPerLine);
// The model's rows over pages, leaving room for the header and the closing block; never empty.
// It measures the texts that wrap with the page's fonts, so it needs a GUI application.
QList<InvoicePage> makePages(const InvoiceRenderModel& model);
// The rows cut into pages; the allowances are extra text lines of the header and the footer.
QList<InvoicePage> paginate(const QList<InvoiceRenderModel::Row>& rows, int headerAllowance, int footerAllowance);
