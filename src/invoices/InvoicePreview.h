#pragma once

#include "invoicing/InvoicePage.h"
#include "invoicing/InvoiceRenderModel.h"
#include "model/PaperSize.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>

// The invoice's PDF pages on screen: every page drawn by the routine that writes the PDF, always
// in the document's light colours, scaled to `width` (narrower where the column is narrower) and
// stacked 16 points apart in a centred column, with rounded corners and a soft shadow. Pages are
// drawn when they scroll into view, and only the pages in view keep their pixels.
class InvoicePreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr double pageSpacing = 16;

    // What the preview shows: the texts, where its pages' rows lie and the paper. A page's rows
    // get their texts when it is drawn.
    struct Document
    {
        InvoiceRenderModel model;
        QList<PageSpan> pages;
        PaperSize paper = PaperSize::letter;
    };

    InvoicePreview(InvoiceRenderModel model, PaperSize paper, double width, QWidget* parent = nullptr);
    ~InvoicePreview() override;

    // Lets a document go; a long one's rows are freed on a worker, as that takes longer than a
    // frame.
    static void release(std::shared_ptr<const Document> document);

    // Shows another version of the document.
    void setDocument(InvoiceRenderModel model, PaperSize paper);
    // The same with its pages made already, on any thread.
    void setDocument(std::shared_ptr<const Document> document);

    // The texts shown.
    const InvoiceRenderModel& model() const { return m_document->model; }
    // The page width over the paper's width.
    double scale() const;
    int pageCount() const { return int(m_document->pages.size()); }
    // Where each page sits in the widget, in page order.
    QList<QRectF> pageFrames() const;
    // Pages whose pixels are held.
    int cachedPageCount() const { return int(m_cache.size()); }
    // One page as the preview draws it, at any scale: white paper, no corner, no shadow.
    QImage pageImage(int index, double scale, qreal devicePixelRatio = 1.0) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The pages' width in a preview `width` wide.
    double pageWidth(double width) const;
    QSizeF pageSize(double pageWidth) const;
    QSizeF scaledPageSize() const;
    QMarginsF shadowMargins() const;

    double m_width;
    std::shared_ptr<const Document> m_document;
    QHash<int, QPixmap> m_cache;
};
