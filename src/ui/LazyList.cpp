#include "ui/LazyList.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWidgetItem>
#include <algorithm>

LazyList::LazyList(RowFactory factory, QWidget* parent) : QWidget(parent), m_factory(std::move(factory))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
}

void LazyList::setSpacing(int spacing)
{
    const std::optional<Anchor> kept = anchor();
    m_spacing = spacing;
    refresh(kept);
}

void LazyList::setEstimatedRowHeight(int height)
{
    const std::optional<Anchor> kept = anchor();
    m_estimate = height;
    refresh(kept);
}

void LazyList::setKeys(const QList<RowKey>& keys)
{
    QHash<RowKey, int> index;
    index.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        index.insert(keys[i], i);
    const QList<RowKey> built = m_rows.keys();
    for (const RowKey& key : built) {
        if (!index.contains(key))
            drop(key);
    }
    for (auto it = m_heights.begin(); it != m_heights.end();) {
        it = index.contains(it.key()) ? std::next(it) : m_heights.erase(it);
    }
    const std::optional<Anchor> kept = anchor();
    m_keys = keys;
    m_index = std::move(index);
    refresh(kept);
}

void LazyList::updateRow(const RowKey& key)
{
    if (!m_rows.contains(key))
        return;
    const std::optional<Anchor> kept = anchor();
    drop(key);
    build(key);
    refresh(kept);
}

void LazyList::updateAllRows()
{
    const std::optional<Anchor> kept = anchor();
    const QList<RowKey> built = m_rows.keys();
    for (const RowKey& key : built) {
        drop(key);
        build(key);
    }
    refresh(kept);
}

QWidget* LazyList::rowWidget(const RowKey& key) const
{
    return m_rows.value(key);
}

QRect LazyList::rowGeometry(const RowKey& key) const
{
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd() || m_lineTops.empty())
        return {};
    const int index = *found;
    const int column = index % m_columns;
    const int width = cellWidth();
    const int height = heightOf(index);
    return {column * (width + m_spacing), m_lineTops[size_t(index / m_columns)], width,
            height < 0 ? estimatedHeight() : height};
}

int LazyList::columnCountForWidth(int) const
{
    return 1;
}

int LazyList::cellWidth() const
{
    return std::max(0, (width() - (m_columns - 1) * m_spacing) / m_columns);
}

int LazyList::estimatedHeight() const
{
    if (m_heights.isEmpty())
        return m_estimate;
    qint64 sum = 0;
    for (int height : m_heights)
        sum += height;
    return int(sum / m_heights.size());
}

int LazyList::heightOf(int index) const
{
    return m_heights.value(m_keys[index], -1);
}

void LazyList::computeLines()
{
    const int lines = (int(m_keys.size()) + m_columns - 1) / m_columns;
    const int estimate = estimatedHeight();
    m_lineTops.assign(size_t(lines) + 1, 0);
    int y = 0;
    for (int line = 0; line < lines; ++line) {
        m_lineTops[size_t(line)] = y;
        int tallest = 0;
        const int end = std::min(int(m_keys.size()), (line + 1) * m_columns);
        for (int i = line * m_columns; i < end; ++i) {
            const int height = heightOf(i);
            tallest = std::max(tallest, height < 0 ? estimate : height);
        }
        y += tallest + (line + 1 < lines ? m_spacing : 0);
    }
    m_lineTops[size_t(lines)] = y;
}

int LazyList::lineAt(int y) const
{
    // The last line whose top is at or above y.
    const auto after = std::upper_bound(m_lineTops.begin(), m_lineTops.end() - 1, y);
    return std::max(0, int(after - m_lineTops.begin()) - 1);
}

void LazyList::findScrollArea()
{
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(ancestor);
        if (!area || !area->viewport()->isAncestorOf(this))
            continue;
        if (area != m_scrollArea) {
            if (m_scrollArea) {
                m_scrollArea->verticalScrollBar()->disconnect(this);
                m_scrollArea->viewport()->removeEventFilter(this);
            }
            m_scrollArea = area;
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    [this] { refresh(anchor(), Ahead::build); });
            area->viewport()->installEventFilter(this);
        }
        break;
    }
    watchAncestors();
}

void LazyList::watchAncestors()
{
    // The scrolled widget itself moves with the scroll bar, which is followed already.
    QList<QPointer<QWidget>> ancestors;
    if (m_scrollArea) {
        const QWidget* viewport = m_scrollArea->viewport();
        for (QWidget* ancestor = parentWidget(); ancestor && ancestor->parentWidget() != viewport;
             ancestor = ancestor->parentWidget())
            ancestors.append(ancestor);
    }
    if (ancestors == m_ancestors)
        return;
    for (const QPointer<QWidget>& ancestor : std::as_const(m_ancestors)) {
        if (ancestor)
            ancestor->removeEventFilter(this);
    }
    m_ancestors = ancestors;
    for (QWidget* ancestor : std::as_const(ancestors))
        ancestor->installEventFilter(this);
}

QRect LazyList::visibleArea() const
{
    if (!isVisible())
        return {};
    if (!m_scrollArea)
        return rect();
    const QWidget* viewport = m_scrollArea->viewport();
    return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
}

std::optional<LazyList::Anchor> LazyList::anchor() const
{
    const QRect visible = visibleArea();
    if (!m_scrollArea || visible.top() <= 0 || m_keys.isEmpty() || m_lineTops.size() < 2)
        return std::nullopt;
    const int line = lineAt(visible.top());
    return Anchor{m_keys[line * m_columns], m_lineTops[size_t(line)] - visible.top()};
}

void LazyList::keepAnchor(const Anchor& anchor)
{
    const auto found = m_index.constFind(anchor.key);
    if (found == m_index.constEnd() || !m_scrollArea)
        return;
    // The scroll range follows this list's new height only once the layouts above have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int top = m_lineTops[size_t(*found / m_columns)];
    const int shift = top - anchor.offset - visibleArea().top();
    if (shift != 0) {
        QScrollBar* bar = m_scrollArea->verticalScrollBar();
        bar->setValue(bar->value() + shift);
    }
}

int LazyList::measure(QWidget* row) const
{
    QWidgetItem item(row);
    const int width = cellWidth();
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

bool LazyList::measureAll()
{
    bool changed = false;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const int height = measure(it.value());
        changed = changed || m_heights.value(it.key(), -1) != height;
        m_heights.insert(it.key(), height);
    }
    return changed;
}

QWidget* LazyList::build(const RowKey& key)
{
    QWidget* row = m_factory(key);
    row->setParent(this);
    // In its place and width before it shows, so that it lays out once and a lazy list inside
    // it builds what is in view there.
    row->setGeometry(rowGeometry(key));
    // Shown first: a hidden widget measures as nothing.
    row->show();
    m_rows.insert(key, row);
    m_heights.insert(key, measure(row));
    return row;
}

void LazyList::drop(const RowKey& key)
{
    QWidget* row = m_rows.take(key);
    if (!row)
        return;
    // The row may be the one whose handler brought the change: it goes once that has returned.
    row->hide();
    row->deleteLater();
}

void LazyList::refresh(const std::optional<Anchor>& kept, Ahead ahead)
{
    if (m_busy) {
        m_pending = true;
        m_buildAhead = m_buildAhead || ahead == Ahead::build;
        return;
    }
    m_busy = true;
    m_buildAhead = ahead == Ahead::build;
    // Scrolling to keep the anchor brings other rows into view, and building them can move the
    // anchor again: a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        m_pending = false;
        layoutRows();
        if (kept)
            keepAnchor(*kept);
        if (!m_pending)
            break;
    }
    m_busy = false;
    m_buildAhead = false;
}

void LazyList::layoutRows()
{
    findScrollArea();
    const int columns = std::max(1, columnCountForWidth(width()));
    if (columns != m_columns || width() != m_measuredWidth) {
        m_columns = columns;
        m_measuredWidth = width();
        m_heights.clear();
        measureAll();
    }
    computeLines();

    const QRect visible = visibleArea();
    // Rows ahead of the viewport are built once it moves, so that showing a list costs only the
    // rows in view and scrolling finds the next ones there.
    const int margin = m_buildAhead ? visible.height() / 2 : 0;
    const bool near = visible.bottom() + margin >= 0 && visible.top() - margin < height();
    if (!visible.isEmpty() && near && width() > 0 && !m_keys.isEmpty()) {
        // Building rows measures them, which moves the lines below: repeat until the range holds.
        for (int pass = 0; pass < 8; ++pass) {
            const int first = lineAt(visible.top() - margin) * m_columns;
            const int last =
                std::min(int(m_keys.size()), (lineAt(visible.bottom() + margin) + 1) * m_columns);
            bool built = false;
            for (int i = first; i < last; ++i) {
                if (!m_rows.contains(m_keys[i])) {
                    build(m_keys[i]);
                    built = true;
                }
            }
            if (!built)
                break;
            computeLines();
        }
        // Rows well away from the viewport go, unless one holds the keyboard focus.
        const int keepFirst = lineAt(visible.top() - 2 * visible.height()) * m_columns;
        const int keepLast = (lineAt(visible.bottom() + 2 * visible.height()) + 1) * m_columns;
        const QList<RowKey> built = m_rows.keys();
        for (const RowKey& key : built) {
            const int index = m_index.value(key);
            QWidget* row = m_rows.value(key);
            if ((index < keepFirst || index >= keepLast) && !row->isAncestorOf(QApplication::focusWidget()))
                drop(key);
        }
    }

    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setGeometry(rowGeometry(it.key()));
    setFixedHeight(m_lineTops.back());
}

bool LazyList::event(QEvent* event)
{
    // Rows shown, hidden or asking for another size.
    if (event->type() == QEvent::LayoutRequest) {
        if (m_busy) {
            m_pending = true;
        } else {
            const std::optional<Anchor> kept = anchor();
            if (measureAll())
                refresh(kept);
        }
    } else if (event->type() == QEvent::ParentChange) {
        findScrollArea();
    } else if (event->type() == QEvent::Move && m_scrollArea) {
        refresh(anchor());
    }
    return QWidget::event(event);
}

bool LazyList::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport resized, or an ancestor inside the scrolled widget moved. The scroll area is
    // asked only then: other events also come while it is being destroyed.
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::Move) {
        const bool viewport = m_scrollArea && watched == m_scrollArea->viewport();
        if (viewport == (type == QEvent::Resize))
            refresh(anchor());
    }
    return QWidget::eventFilter(watched, event);
}

void LazyList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (width() == m_measuredWidth)
        return;
    // A new width comes from the layouts above while they run: the rows are laid out for it now
    // and the rows in view put back in place once those layouts are done.
    const std::optional<Anchor> kept = anchor();
    if (m_busy) {
        m_pending = true;
        return;
    }
    m_busy = true;
    layoutRows();
    m_busy = false;
    if (kept)
        QMetaObject::invokeMethod(
            this, [this, anchor = *kept] { refresh(anchor); }, Qt::QueuedConnection);
}

void LazyList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh(anchor());
}
