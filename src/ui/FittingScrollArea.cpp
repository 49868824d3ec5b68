#include "ui/FittingScrollArea.h"

#include <QEvent>
#include <algorithm>

namespace {

// Below this the area would show too little to scroll through.
constexpr int leastHeight = 64;

} // namespace

FittingScrollArea::FittingScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

void FittingScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeContent();
}

bool FittingScrollArea::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // The content asks for another size.
        updateGeometry();
        placeContent();
    } else if (event->type() == QEvent::Resize) {
        // The viewport narrows when the scroll bar comes, and widens when it goes.
        placeContent();
    }
    return QScrollArea::viewportEvent(event);
}
