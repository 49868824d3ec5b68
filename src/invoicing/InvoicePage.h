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

// Where one page's rows lie among the model's rows.
struct PageSpan
{
    qsizetype first = 0;
    qsizetype count = 0;

    bool operator==(const PageSpan&) const = default;
};

// Estimated lines of `text` at `charactersPerLine`, counting user-perceived characters; only a
// lone line feed breaks a line.
int wrappedLineCount(const QString& text, double charactersPerLine);
// The model's rows over pages, leaving room for the header and the closing block; never empty.
// It measures the texts that wrap with the page's fonts, so it needs a GUI application.
QList<InvoicePage> makePages(const InvoiceRenderModel& model);
// The same split without the rows' texts, which a page writes when it is made.
QList<PageSpan> pageSpans(const InvoiceRenderModel& model);
// Page `index` of `spans`, its rows' texts written now.
InvoicePage makePage(const InvoiceRenderModel& model, const QList<PageSpan>& spans, int index);
// `rows` rows cut into pages; the allowances are extra text lines of the header and the footer.
QList<PageSpan> paginate(qsizetype rows, int headerAllowance, int footerAllowance);
