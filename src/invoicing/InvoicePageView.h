#pragma once

#include "invoicing/InvoicePage.h"
#include "invoicing/InvoiceRenderModel.h"
#include "model/PaperSize.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;

// Draws one invoice page: header on the first page, the table, the closing block on the last page
// and the page counter. The PDF draws it at scale 1 (one unit per point); the preview draws the
// same routine under a scaling transform, so both show identical pages.
class InvoicePageView
{
public:
    // Where the last pass put things, in page points, for callers and tests that check the
    // layout without looking at pixels. Empty rectangles are parts the page does not show.
    struct Layout
    {
        struct Text
        {
            QRectF rect;
            QString text;
            QFont font;
        };

        QRectF page;
        QRectF header;
        QRectF logo;
        QRectF sender;
        QRectF invoiceColumn;
        QRectF billTo;
        QRectF period;
        QRectF table;
        QRectF columnHeaders;
        QRectF tableRule;
        QList<QRectF> rows;
        QRectF closingBlock;
        QRectF closingRule;
        QRectF totals;
        QRectF notes;
        QRectF payment;
        QRectF footer;
        // Every text drawn, in drawing order, as drawn (after truncation); a wrapped text gives
        // one entry per line.
        QList<Text> texts;
        // What the wrapped texts take beyond one line each, in lines of the page's 10-point text,
        // for the page split: in the header (but the addresses, which the split estimates by
        // itself) and in the totals.
        int headerExtraLines = 0;
        int totalsExtraLines = 0;
    };

    InvoicePageView(InvoicePage page, InvoiceRenderModel model, PaperSize paper, double margin, double rowHeight,
                    QColor ink, QColor muted, QColor rule);
    // The page as the PDF and the preview draw it: margin 48, rows 17, black, greys 0.45 and 0.82.
    static InvoicePageView printed(InvoicePage page, InvoiceRenderModel model, PaperSize paper);

    QSizeF pageSize() const;
    // Lays the page out without drawing.
    Layout layout() const;
    // Draws the page with its top-left corner at the painter's origin, one unit per point.
    Layout paint(QPainter& painter) const;

private:
    class Pass;

    InvoicePage m_page;
    InvoiceRenderModel m_model;
    PaperSize m_paper;
    double m_margin;
    double m_rowHeight;
    QColor m_ink;
    QColor m_muted;
    QColor m_rule;
};
