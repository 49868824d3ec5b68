#include "ui/FittingScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

// Below this the area would show too little to scroll through.
constexpr int leastHeight = 64;

} // namespace

FittingScrollArea::FittingScrollArea(QWidget* content, QWidget* parent)
    : QScrollArea(parent), m_bar(new QScrollBar(Qt::Vertical, this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar shown lies over the content's trailing edge, so coming and going it never narrows
    // the content. The area's own bar, never shown, keeps the range and takes the wheel and keys.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->hide();
    QScrollBar* kept = verticalScrollBar();
    connect(kept, &QAbstractSlider::rangeChanged, this, &FittingScrollArea::placeBar);
    connect(kept, &QAbstractSlider::valueChanged, m_bar, &QAbstractSlider::setValue);
    connect(m_bar, &QAbstractSlider::valueChanged, kept, &QAbstractSlider::setValue);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // The content is sized here, to the viewport's width and at least its own height.
    setWidgetResizable(false);
    setWidget(content);
    // setWidget gives the content a fill of its own: the background behind must show through.
    content->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A click lets the keys scroll it; Tab passes by it to the controls inside.
    setFocusPolicy(Qt::ClickFocus);
}

int FittingScrollArea::contentHeight(int width) const
{
    const QWidget* content = widget();
    const int forWidth = content->hasHeightForWidth() ? content->heightForWidth(width) : -1;
    return std::max(forWidth >= 0 ? forWidth : content->sizeHint().height(), content->minimumSizeHint().height());
}

QSize FittingScrollArea::sizeHint() const
{
    const int width = widget()->sizeHint().width();
    return {width, contentHeight(viewport()->width() > 0 ? viewport()->width() : width)};
}

QSize FittingScrollArea::minimumSizeHint() const
{
    return {widget()->minimumSizeHint().width(), std::min(leastHeight, sizeHint().height())};
}

void FittingScrollArea::placeContent()
{
    const int width = viewport()->width();
    const QSize size(width, std::max(viewport()->height(), contentHeight(width)));
    if (widget()->size() != size)
        widget()->resize(size);
}

void FittingScrollArea::placeBar()
{
    const QScrollBar* kept = verticalScrollBar();
    m_bar->setRange(kept->minimum(), kept->maximum());
    m_bar->setPageStep(kept->pageStep());
    m_bar->setSingleStep(kept->singleStep());
    m_bar->setValue(kept->value());
    const QRect area = viewport()->geometry();
    const int width = m_bar->sizeHint().width();
    m_bar->setGeometry(isRightToLeft() ? area.left() : area.right() + 1 - width, area.top(), width, area.height());
    m_bar->setVisible(kept->maximum() > kept->minimum());
    m_bar->raise();
}

void FittingScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeContent();
    placeBar();
}

bool FittingScrollArea::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // The content asks for another size.
        updateGeometry();
        placeContent();
    } else if (event->type() == QEvent::Resize) {
        placeContent();
    }
    return QScrollArea::viewportEvent(event);
}
