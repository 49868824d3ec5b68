#include "invoices/InvoicePreview.h"

#include "invoicing/InvoicePageView.h"
#include "ui/KitPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {

constexpr double corner = 6;
constexpr double shadowBlur = 16;
constexpr double shadowOffset = 8;
constexpr double shadowOpacity = 0.3;

// One shadow serves every preview of a page size: blurring it is the dearest part of showing a
// freshly selected invoice.
const QImage& pageShadow(const QSizeF& page, qreal ratio)
{
    static QImage shadow;
    static QSizeF shadowPage;
    if (shadow.isNull() || shadowPage != page || shadow.devicePixelRatio() != ratio) {
        shadow = KitPainter::shadow(page, corner, shadowBlur, QColor(0, 0, 0, int(std::lround(255 * shadowOpacity))),
                                    ratio);
        shadowPage = page;
    }
    return shadow;
}

} // namespace

InvoicePreview::InvoicePreview(InvoiceRenderModel model, PaperSize paper, double width, QWidget* parent)
    : QWidget(parent), m_width(width)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setDocument(std::move(model), paper);
}

void InvoicePreview::setDocument(InvoiceRenderModel model, PaperSize paper)
{
    const bool resized = paper != m_paper || m_pages.isEmpty();
    m_model = std::move(model);
    m_paper = paper;
    const qsizetype before = m_pages.size();
    m_pages = makePages(m_model);
    m_cache.clear();
    if (resized || before != m_pages.size())
        updateGeometry();
    update();
}

double InvoicePreview::scale() const
{
    return m_width / pointSize(m_paper).width();
}

QSizeF InvoicePreview::scaledPageSize() const
{
    return pointSize(m_paper) * scale();
}

QMarginsF InvoicePreview::shadowMargins() const
{
    return {shadowBlur, shadowBlur - shadowOffset, shadowBlur, shadowBlur + shadowOffset};
}

QList<QRectF> InvoicePreview::pageFrames() const
{
    const QSizeF page = scaledPageSize();
    const double left = std::max(shadowMargins().left(), (width() - page.width()) / 2);
    QList<QRectF> frames;
    for (int i = 0; i < m_pages.size(); ++i)
        frames.append(QRectF(QPointF(left, shadowMargins().top() + i * (page.height() + pageSpacing)), page));
    return frames;
}

QSize InvoicePreview::sizeHint() const
{
    const QSizeF page = scaledPageSize();
    const QMarginsF margins = shadowMargins();
    const double height = m_pages.size() * page.height() + (m_pages.size() - 1) * pageSpacing;
    return QSize(int(std::ceil(page.width() + margins.left() + margins.right())),
                 int(std::ceil(height + margins.top() + margins.bottom())));
}

QSize InvoicePreview::minimumSizeHint() const
{
    return sizeHint();
}

QImage InvoicePreview::pageImage(int index, double scale, qreal devicePixelRatio) const
{
    const QSizeF size = pointSize(m_paper) * scale * devicePixelRatio;
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(scale * devicePixelRatio, scale * devicePixelRatio);
    InvoicePageView::printed(m_pages.at(index), m_model, m_paper).paint(painter);
    painter.end();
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
        if (!frame.marginsAdded(shadowMargins()).intersects(event->rect()))
            continue;
        painter.drawImage(frame.topLeft() - QPointF(shadowBlur, shadowBlur - shadowOffset), shadow);
        if (!frame.intersects(event->rect()))
            continue;
        // Pages drawn off screen (a grab) are not kept.
        QPixmap page;
        if (const auto cached = m_cache.constFind(i); cached != m_cache.cend())
            page = *cached;
        else
            page = QPixmap::fromImage(pageImage(i, scale(), ratio));
        if (frame.intersects(visible))
            m_cache.insert(i, page);
        painter.save();
        painter.setClipPath(KitPainter::continuousRect(frame, corner));
        painter.drawPixmap(frame.topLeft(), page);
        painter.restore();
    }
}
