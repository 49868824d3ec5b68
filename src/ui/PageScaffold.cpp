#include "ui/PageScaffold.h"

#include "ui/LazyList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// What a wheel notch or an arrow key scrolls, as in Qt's own scroll areas.
constexpr int scrollStep = 20;

} // namespace

PageScaffold::PageScaffold(QWidget* parent)
    : QAbstractScrollArea(parent), m_page(new QWidget(viewport())), m_column(new QWidget), m_layout(new QVBoxLayout)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // A click lets the keys scroll the page; Tab passes by it, as it would show no ring.
    setFocusPolicy(Qt::ClickFocus);
    verticalScrollBar()->setSingleStep(scrollStep);

    // The column fills the width up to its maximum; the two stretches share what is left.
    auto* centring = new QHBoxLayout(m_page);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->setSpacing(0);
    centring->addStretch(0);
    m_column->setMaximumWidth(maximumColumnWidth);
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centring->addWidget(m_column, 1);
    centring->addStretch(0);

    m_column->setLayout(m_layout);
    m_layout->setContentsMargins(28, 2, 28, 22);
    m_layout->setSpacing(18);
    m_layout->setAlignment(Qt::AlignTop);
    m_page->setAutoFillBackground(false);
    m_page->show();
    m_page->installEventFilter(this);
}

void PageScaffold::addItem(QWidget* item, int stretch)
{
    m_layout->addWidget(item, stretch);
    auto* list = qobject_cast<LazyList*>(item);
    if (!list || m_list)
        return;
    m_list = list;
    list->setVirtual(true);
    connect(list, &LazyList::contentHeightChanged, this, &PageScaffold::updatePage);
}

int PageScaffold::listExtra() const
{
    if (!m_list || !m_list->isVisibleTo(m_page))
        return 0;
    return std::max(0, m_list->contentHeight() - m_list->height());
}

int PageScaffold::listTop() const
{
    return m_list ? m_list->mapTo(m_page, QPoint(0, 0)).y() : 0;
}

void PageScaffold::updatePage()
{
    // The page's own layout and the list answer a new size with a new height: once more then.
    if (m_updating) {
        m_updatePending = true;
        return;
    }
    m_updating = true;
    for (int round = 0; round < 4; ++round) {
        m_updatePending = false;
        const QSize area = viewport()->size();
        const int width = std::max(area.width(), m_page->minimumSizeHint().width());
        const int natural = m_page->hasHeightForWidth() ? m_page->heightForWidth(width) : m_page->sizeHint().height();
        m_page->resize(width, std::max(natural, area.height()));
        QScrollBar* bar = verticalScrollBar();
        bar->setPageStep(area.height());
        bar->setRange(0, std::max(0, m_page->height() + listExtra() - area.height()));
        placePage();
        if (!m_updatePending)
            break;
    }
    m_updating = false;
}

void PageScaffold::placePage()
{
    // Above the list the page scrolls; over the list the page stays and the rows move; past the
    // list's last row the page scrolls on.
    const int value = verticalScrollBar()->value();
    const int offset = std::clamp(value - listTop(), 0, listExtra());
    m_page->move(0, offset - value);
    if (m_list)
        m_list->setContentOffset(offset);
}

void PageScaffold::ensureWidgetVisible(const QWidget* child, int xmargin, int ymargin)
{
    Q_UNUSED(xmargin);
    if (!child || !m_page->isAncestorOf(child))
        return;
    // The child's place along the scrolled length: a row of the list lies at its offset in it.
    int top = child->mapTo(m_page, QPoint(0, 0)).y();
    if (m_list && m_list->isAncestorOf(child))
        top += m_list->contentOffset();
    else if (m_list && top >= listTop() + m_list->height())
        top += listExtra();
    const int bottom = top + child->height();
    QScrollBar* bar = verticalScrollBar();
    const int shown = viewport()->height();
    if (top >= bar->value() && bottom <= bar->value() + shown)
        return;
    // As Qt's scroll areas do: with its margins, a child too tall for the view shows its middle.
    const int from = top - ymargin;
    const int to = bottom + ymargin;
    if (to - from > shown)
        bar->setValue((from + to) / 2 - shown / 2);
    else if (to > bar->value() + shown)
        bar->setValue(to - shown);
    else if (from < bar->value())
        bar->setValue(from);
}

QSize PageScaffold::sizeHint() const
{
    const int line = fontMetrics().height();
    const int frame = 2 * frameWidth();
    return (m_page->sizeHint() + QSize(frame, frame)).boundedTo(QSize(36 * line, 24 * line));
}

bool PageScaffold::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange)
        updatePage();
    return QAbstractScrollArea::event(event);
}

bool PageScaffold::eventFilter(QObject* watched, QEvent* event)
{
    // An item of the page changed its size: the page is laid out, then sized and placed again.
    if (watched == m_page && event->type() == QEvent::LayoutRequest) {
        m_page->layout()->activate();
        updatePage();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void PageScaffold::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updatePage();
}

void PageScaffold::scrollContentsBy(int, int)
{
    placePage();
}

bool PageScaffold::focusNextPrevChild(bool next)
{
    if (!QAbstractScrollArea::focusNextPrevChild(next))
        return false;
    if (QWidget* focused = focusWidget(); focused && m_page->isAncestorOf(focused))
        ensureWidgetVisible(focused);
    return true;
}
