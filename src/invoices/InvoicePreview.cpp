/*
 * Draws an invoice's pages inside a widget. setDocument splits the model into page spans once, and
 * paintEvent draws each page the repaint touches through InvoicePageView, over one shared blurred
 * shadow. The page width follows the widget's width through pageWidth, and heightForWidth stacks
 * the pages with their spacing and shadow margins. Drawn pages are kept as pixmaps keyed by page
 * index. The cache is cleared when a new document arrives or the page width changes, and each
 * paint trims it to the visible pages.
 */
#include "invoices/InvoicePreview.h"

#include "invoicing/InvoicePageView.h"
#include "platform/ReleaseOnWorker.h"
#include "ui/KitPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr double corner = 6;
constexpr double shadowBlur = 16;
constexpr double shadowOffset = 8;
constexpr double shadowOpacity = 0.3;
// The narrowest the pages get in a narrow column, in points.
constexpr double narrowestPage = 240;
// Documents of more rows are let go on a worker.
constexpr qsizetype rowsFreedHere = 2000;

// One shadow serves every preview of a page size: blurring it is the dearest part of showing a
// freshly selected invoice.
const QImage& pageShadow(const QSizeF& page, qreal ratio)
{
    // These statics hold one shadow for the whole program, rebuilt only when the page size or
    // pixel ratio changes. Two previews at different widths therefore rebuild it in turn.
    static QImage shadow;
    static QSizeF shadowPage;
    if (shadow.isNull() || shadowPage != page || shadow.devicePixelRatio() != ratio) {
        shadow =
            KitPainter::shadow(page, corner, shadowBlur, QColor(0, 0, 0, int(std::lround(255 * shadowOpacity))), ratio);
        shadowPage = page;
    }
    return shadow;
}

} // namespace

InvoicePreview::InvoicePreview(InvoiceRenderModel model, PaperSize paper, double width, QWidget* parent)
    : QWidget(parent), m_width(width)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height depends on the width, so layouts ask heightForWidth for the column's height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setDocument(std::move(model), paper);
}

void InvoicePreview::setDocument(InvoiceRenderModel model, PaperSize paper)
{
    auto document = std::make_shared<Document>();
    // The pages are split before the model is moved into the document, since pageSpans reads the
    // model.
    document->pages = pageSpans(model);
    document->model = std::move(model);
    document->paper = paper;
    setDocument(std::move(document));
}

void InvoicePreview::setDocument(std::shared_ptr<const Document> document)
{
    // The old document is held until the end, so it is released only after the widget has switched
    // to the new one.
    std::shared_ptr<const Document> before = std::exchange(m_document, std::move(document));
    // The cached pixmaps show the old document's pages, so all of them are dropped.
    m_cache.clear();
    // Geometry is recomputed only when the height can change: for a first document, another paper
    // or another page count. Versions of the same size only repaint.
    if (!before || before->paper != m_document->paper || before->pages.size() != m_document->pages.size())
        updateGeometry();
    update();
    // Long documents go to a worker. A shorter one is let go when this function's pointer ends.
    release(std::move(before));
}

InvoicePreview::~InvoicePreview()
{
    // A destroyed preview lets its document go the same way, so closing a long invoice does not
    // stall a frame either.
    release(std::move(m_document));
}

void InvoicePreview::release(std::shared_ptr<const Document> document)
{
    // Documents of more than 2000 rows go to a worker. Smaller or null documents are let go on
    // this thread when the pointer ends.
    if (document && document->model.rows.size() > rowsFreedHere)
        releaseOnWorker(std::move(document));
}

double InvoicePreview::pageWidth(double width) const
{
    const QMarginsF margins = shadowMargins();
    // The page fills the widget minus the shadow's sides, kept between 240 and m_width. For
    // example, with m_width 500, a widget 400 wide gives 400 − 32 = 368.
    return std::clamp(width - margins.left() - margins.right(), narrowestPage, m_width);
}

double InvoicePreview::scale() const
{
    return pageWidth(width()) / pointSize(m_document->paper).width();
}

QSizeF InvoicePreview::pageSize(double pageWidth) const
{
    // Keeps the paper's aspect ratio by scaling both sides by pageWidth over the paper's width in
    // points.
    return pointSize(m_document->paper) * (pageWidth / pointSize(m_document->paper).width());
}

QSizeF InvoicePreview::scaledPageSize() const
{
    return pageSize(pageWidth(width()));
}

QMarginsF InvoicePreview::shadowMargins() const
{
    // The shadow is shifted down by 8, so it reaches 8 above the page, 16 at each side and 24
    // below.
    return {shadowBlur, shadowBlur - shadowOffset, shadowBlur, shadowBlur + shadowOffset};
}

QList<QRectF> InvoicePreview::pageFrames() const
{
    const QSizeF page = scaledPageSize();
    // Pages are centred in the widget, but never sit closer to the left edge than the shadow's
    // margin.
    const double left = std::max(shadowMargins().left(), (width() - page.width()) / 2);
    QList<QRectF> frames;
    for (int i = 0; i < pageCount(); ++i)
        frames.append(QRectF(QPointF(left, shadowMargins().top() + i * (page.height() + pageSpacing)), page));
    return frames;
}

QSize InvoicePreview::sizeHint() const
{
    const QMarginsF margins = shadowMargins();
    // The preferred width is the full configured page width plus the 32 taken by the shadow's
    // sides.
    const int width = int(std::ceil(m_width + margins.left() + margins.right()));
    return {width, heightForWidth(width)};
}

QSize InvoicePreview::minimumSizeHint() const
{
    const QMarginsF margins = shadowMargins();
    // The minimum width is 240 + 32 = 272: the narrowest page with its shadow.
    const int width = int(std::ceil(narrowestPage + margins.left() + margins.right()));
    return {width, heightForWidth(width)};
}

bool InvoicePreview::hasHeightForWidth() const
{
    return true;
}

int InvoicePreview::heightForWidth(int width) const
{
    const QSizeF page = pageSize(pageWidth(width));
    const QMarginsF margins = shadowMargins();
    // N pages take N page heights and N − 1 gaps. For example, two pages 300 high give 616; adding
    // 8 and 24 of shadow gives 648.
    const double height = pageCount() * page.height() + (pageCount() - 1) * pageSpacing;
    return int(std::ceil(height + margins.top() + margins.bottom()));
}

void InvoicePreview::resizeEvent(QResizeEvent* event)
{
    // Pages drawn at another width are drawn again.
    if (pageWidth(event->oldSize().width()) != pageWidth(event->size().width()))
        m_cache.clear();
    QWidget::resizeEvent(event);
}

QImage InvoicePreview::pageImage(int index, double scale, qreal devicePixelRatio) const
{
    // The image is sized in device pixels, so a screen with ratio 2 gets twice the pixels, and the
    // painter scales points up to them.
    const QSizeF size = pointSize(m_document->paper) * scale * devicePixelRatio;
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // Filled white under the page, whatever the widget's colours.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale * devicePixelRatio, scale * devicePixelRatio);
    const Document& document = *m_document;
    // Only page `index` is built, from its span, so drawing one page does not build the others.
    InvoicePageView::printed(makePage(document.model, document.pages, index), document.model, document.paper)
        .paint(painter);
    painter.end();
    // With the ratio set on the image, the pixmap made from it is drawn at its logical size.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

void InvoicePreview::paintEvent(QPaintEvent* event)
{
    const QList<QRectF> frames = pageFrames();
    const QRect visible = visibleRegion().boundingRect();
    const qreal ratio = devicePixelRatioF();
    // Pages that left the view give their pixels back.
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // An index past the last page gets an empty rect, which intersects nothing, so it is
        // dropped. A pixmap drawn for another screen ratio is dropped too.
        if (!frames.value(it.key()).intersects(visible) || it->devicePixelRatio() != ratio)
            it = m_cache.erase(it);
        else
            ++it;
    }
    const QImage& shadow = pageShadow(scaledPageSize(), ratio);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < frames.size(); ++i) {
        const QRectF& frame = frames.at(i);
        // A page whose shadow lies outside the repaint rect is skipped entirely.
        if (!frame.marginsAdded(shadowMargins()).intersects(event->rect()))
            continue;
        // The shadow image starts 16 left of and 8 above the page, matching shadowMargins.
        painter.drawImage(frame.topLeft() - QPointF(shadowBlur, shadowBlur - shadowOffset), shadow);
        // The shadow can need repainting when the page itself does not.
        if (!frame.intersects(event->rect()))
            continue;
        // Pages drawn off screen (a grab) are not kept.
        QPixmap page;
        // A cached pixmap is reused; otherwise the page is drawn at the current scale and screen
        // ratio.
        if (const auto cached = m_cache.constFind(i); cached != m_cache.cend())
            page = *cached;
        else
            page = QPixmap::fromImage(pageImage(i, scale(), ratio));
        if (frame.intersects(visible))
            m_cache.insert(i, page);
        painter.save();
        // Clipped to a rounded rect with a radius of 6, the same corner the shadow uses.
        painter.setClipPath(KitPainter::continuousRect(frame, corner));
        painter.drawPixmap(frame.topLeft(), page);
        painter.restore();
    }
}
