/*
 * Keeps a height for each key in order (measured from a built row, else from the estimate
 * callback, else the average of the measured ones) and derives from them the top of each line of
 * m_columns rows, recomputed lazily by ensureLines. Nearly every change (keys, spacing, estimates,
 * a row update, a scroll, a move, a resize, a layout request) first takes an anchor and goes
 * through refresh, which runs layoutRows and then scrolls so the anchor's line stays where it was.
 * layoutRows finds the scroll area, measures everything again when the width or column count
 * changes, retires built rows far from the viewport, builds the rows in view, places the built
 * ones and sets the widget's height. m_busy turns calls made during a layout into m_pending, which
 * refresh answers with further rounds; rows retired meanwhile wait in m_pool for the recycler and
 * are deleted when refresh ends.
 */
#include "ui/LazyList.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWidgetItem>
#include <algorithm>

LazyList::LazyList(RowFactory factory, QWidget* parent) : QWidget(parent), m_factory(std::move(factory))
{
    // Height 0 until the first layout: layoutRows sets the fixed height itself, to the rows' total
    // or, for a virtual list, at most the viewport's.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
}

void LazyList::setRecycler(RowRecycler recycler)
{
    m_recycler = std::move(recycler);
}

void LazyList::setSpacing(int spacing)
{
    // The anchor is read before the change, while the line tops still describe what the user sees.
    const std::optional<Anchor> kept = anchor();
    m_spacing = spacing;
    m_linesDirty = true;
    refresh(kept);
}

void LazyList::setEstimatedRowHeight(int height)
{
    const std::optional<Anchor> kept = anchor();
    m_estimate = height;
    m_linesDirty = true;
    refresh(kept);
}

void LazyList::setHeightEstimate(HeightEstimate estimate)
{
    const std::optional<Anchor> kept = anchor();
    m_heightEstimate = std::move(estimate);
    knowHeights();
    refresh(kept);
}

void LazyList::setKeys(const QList<RowKey>& keys, Heights heights)
{
    const std::optional<Anchor> kept = anchor();
    // Keys added at the end (a long list coming in pieces) leave the others as they are.
    if (heights == Heights::keep && keys.size() >= m_keys.size() &&
        std::equal(m_keys.cbegin(), m_keys.cend(), keys.cbegin())) {
        // Appended keys take the next indexes, and each takes a height still measured from before,
        // else its estimate; the old part of m_knownHeights is kept rather than rebuilt.
        m_index.reserve(keys.size());
        for (qsizetype i = m_keys.size(); i < keys.size(); ++i) {
            m_index.insert(keys[i], int(i));
            const auto measured = m_heights.constFind(keys[i]);
            m_knownHeights.push_back(measured != m_heights.constEnd() ? *measured : estimate(keys[i]));
        }
        m_keys = keys;
        m_linesDirty = true;
        refresh(kept);
        return;
    }
    // The full path builds a new index; with a key given twice, QHash keeps its last position.
    QHash<RowKey, int> index;
    index.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        index.insert(keys[i], i);
    const QList<RowKey> built = m_rows.keys();
    for (const RowKey& key : built) {
        if (!index.contains(key))
            retire(key);
    }
    // Heights of keys that are gone are dropped, and with Heights::estimate also those of every
    // row not built now; built rows keep theirs until they are measured again.
    forgetHeightsIf([&](const RowKey& key) {
        return !index.contains(key) || (heights == Heights::estimate && !m_rows.contains(key));
    });
    m_keys = keys;
    m_index = std::move(index);
    // Rebuilds m_knownHeights in the new order, since forgetHeightsIf leaves it alone.
    knowHeights();
    refresh(kept);
}

void LazyList::updateRow(const RowKey& key)
{
    if (!m_rows.contains(key)) {
        // An unbuilt row with no measured height already stands at its estimate, so nothing
        // changes.
        if (m_heights.contains(key)) {
            const std::optional<Anchor> kept = anchor();
            forgetHeight(key);
            refresh(kept);
        }
        return;
    }
    const std::optional<Anchor> kept = anchor();
    // Only retired here; if it is still near the viewport, refresh builds it again (or recycles
    // one), and that measuring replaces the old height.
    retire(key);
    refresh(kept);
}

void LazyList::updateAllRows()
{
    const std::optional<Anchor> kept = anchor();
    const QList<RowKey> built = m_rows.keys();
    for (const RowKey& key : built)
        retire(key);
    refresh(kept);
}

void LazyList::forgetHeightsIf(const std::function<bool(const RowKey&)>& forget)
{
    for (auto it = m_heights.begin(); it != m_heights.end();) {
        if (forget(it.key())) {
            // Keeps m_measuredSum equal to the sum of m_heights; m_knownHeights is the caller's to
            // rebuild.
            m_measuredSum -= it.value();
            it = m_heights.erase(it);
        } else {
            ++it;
        }
    }
}

QWidget* LazyList::rowWidget(const RowKey& key) const
{
    return m_rows.value(key);
}

QRect LazyList::rowGeometry(const RowKey& key) const
{
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return {};
    // The tops may be stale after a height or key change.
    ensureLines();
    return geometryOf(*found);
}

QRect LazyList::geometryOf(int index) const
{
    const int column = index % m_columns;
    const int width = cellWidth();
    return {column * (width + m_spacing), m_lineTops[size_t(index / m_columns)], width, heightOf(index)};
}

int LazyList::contentHeight() const
{
    ensureLines();
    // The last entry is the bottom of the last line, 0 when there are no keys.
    return m_lineTops.back();
}

void LazyList::setVirtual(bool on)
{
    if (on == m_virtual)
        return;
    m_virtual = on;
    // The offset only means something while virtual, so it starts again at 0 either way.
    m_offset = 0;
    refresh(std::nullopt);
}

void LazyList::setContentOffset(int offset)
{
    if (!m_virtual)
        return;
    m_offset = offset;
    // The viewport moved through the rows, so the rows ahead of it are built too.
    refresh(anchor(), Ahead::build);
}

int LazyList::columnCountForWidth(int) const
{
    return 1;
}

int LazyList::cellWidth() const
{
    // For a width of 330, 3 columns and spacing 15: (330 - 30) / 3 = 100; never below 0.
    return std::max(0, (width() - (m_columns - 1) * m_spacing) / m_columns);
}

int LazyList::averageHeight() const
{
    if (m_heights.isEmpty())
        return m_estimate;
    // Integer division of the running sum; m_estimate stands only until some row is measured.
    return int(m_measuredSum / m_heights.size());
}

int LazyList::heightOf(int index) const
{
    const int known = m_knownHeights[size_t(index)];
    // A negative known height means the average, read at each call, so it moves as rows get
    // measured.
    return known >= 0 ? known : averageHeight();
}

int LazyList::estimate(const RowKey& key) const
{
    // Also negative when the callback is given but returns a guess below 0.
    return m_heightEstimate ? m_heightEstimate(key) : -1;
}

void LazyList::knowHeights()
{
    m_knownHeights.resize(size_t(m_keys.size()));
    for (int i = 0; i < m_keys.size(); ++i) {
        const auto measured = m_heights.constFind(m_keys[i]);
        // A measured height wins over the estimate.
        m_knownHeights[size_t(i)] = measured != m_heights.constEnd() ? *measured : estimate(m_keys[i]);
    }
    m_linesDirty = true;
}

void LazyList::setMeasuredHeight(const RowKey& key, int height)
{
    auto found = m_heights.find(key);
    if (found == m_heights.end()) {
        m_heights.insert(key, height);
        m_measuredSum += height;
    } else if (*found != height) {
        m_measuredSum += height - *found;
        *found = height;
    } else {
        // An unchanged height leaves the lines clean; measureAll tells changes apart by this.
        return;
    }
    // The key has to be one of the current keys for this slot to be its own.
    m_knownHeights[size_t(m_index.value(key))] = height;
    m_linesDirty = true;
}

void LazyList::forgetHeight(const RowKey& key)
{
    const auto found = m_heights.find(key);
    if (found == m_heights.end())
        return;
    m_measuredSum -= *found;
    m_heights.erase(found);
    // Back to the estimate, or to the average when that is negative.
    m_knownHeights[size_t(m_index.value(key))] = estimate(key);
    m_linesDirty = true;
}

void LazyList::ensureLines() const
{
    if (!m_linesDirty)
        return;
    m_linesDirty = false;
    // Lines round up: 5 keys in 2 columns make 3 lines.
    const int lines = (int(m_keys.size()) + m_columns - 1) / m_columns;
    m_lineTops.assign(size_t(lines) + 1, 0);
    int y = 0;
    for (int line = 0; line < lines; ++line) {
        m_lineTops[size_t(line)] = y;
        int tallest = 0;
        const int end = std::min(int(m_keys.size()), (line + 1) * m_columns);
        for (int i = line * m_columns; i < end; ++i)
            tallest = std::max(tallest, heightOf(i));
        // Each line is as tall as its tallest row, with spacing only between lines. Rows of 40 and
        // 60 on the first line and 30 on the second, spacing 8, give tops 0 and 68 and a bottom of
        // 98.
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
        // A scroll area whose viewport does not hold this list is passed over for the next one up.
        if (!area || !area->viewport()->isAncestorOf(this))
            continue;
        if (area != m_scrollArea) {
            if (m_scrollArea) {
                // The old area's scroll bar and viewport stop feeding this list.
                m_scrollArea->verticalScrollBar()->disconnect(this);
                m_scrollArea->viewport()->removeEventFilter(this);
            }
            m_scrollArea = area;
            // A virtual list hears of the scrolling from its page, once the page has moved.
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
                if (!m_virtual)
                    refresh(anchor(), Ahead::build);
            });
            area->viewport()->installEventFilter(this);
        }
        break;
    }
    // Run each time, since the chain of ancestors may change without the scroll area changing.
    watchAncestors();
}

void LazyList::watchAncestors()
{
    // The scrolled widget itself moves with the scroll bar, which is followed already.
    QList<QPointer<QWidget>> ancestors;
    if (m_scrollArea) {
        const QWidget* viewport = m_scrollArea->viewport();
        // Stops at the scrolled widget, the viewport's direct child, and leaves it out.
        for (QWidget* ancestor = parentWidget(); ancestor && ancestor->parentWidget() != viewport;
             ancestor = ancestor->parentWidget())
            ancestors.append(ancestor);
    }
    // Filters are reinstalled only when the chain differs; QPointer skips ancestors already
    // deleted.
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
    // Nothing is in view while hidden, so nothing is built until showEvent.
    if (!isVisible())
        return {};
    if (!m_scrollArea)
        return rect().translated(0, m_offset);
    const QWidget* viewport = m_scrollArea->viewport();
    // The viewport's origin in this list's coordinates: -100 when the list starts 100 points below
    // the viewport's top, shifted by the offset of a virtual list.
    return QRect(mapFrom(viewport, QPoint(0, 0)) + QPoint(0, m_offset), viewport->size());
}

std::optional<LazyList::Anchor> LazyList::anchor() const
{
    const QRect visible = visibleArea();
    if (!m_scrollArea || visible.top() <= 0 || m_keys.isEmpty())
        return std::nullopt;
    ensureLines();
    const int line = lineAt(visible.top());
    // The key of the line's first row; the offset is 0 or negative: a line top at 120 in a
    // viewport whose top is at 150 gives -30.
    return Anchor{m_keys[line * m_columns], m_lineTops[size_t(line)] - visible.top()};
}

void LazyList::keepAnchor(const Anchor& anchor)
{
    const auto found = m_index.constFind(anchor.key);
    if (found == m_index.constEnd() || !m_scrollArea)
        return;
    // The scroll range follows this list's new height only once the layouts above have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ensureLines();
    const int top = m_lineTops[size_t(*found / m_columns)];
    // With an offset of -30 and the line now at 170 in a viewport still at 150, shift is 170 + 30
    // - 150 = 50 points down. Moving the bar reaches refresh again through valueChanged or the
    // moves that follow, and while busy that only marks another round.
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
    // Measured at the cell width, since a row that wraps text is taller when narrower.
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

bool LazyList::measureAll()
{
    const bool wasDirty = m_linesDirty;
    // Cleared so that any height the loop changes shows as the flag set again; the dirtiness from
    // before is then put back.
    m_linesDirty = false;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        setMeasuredHeight(it.key(), measure(it.value()));
    const bool changed = m_linesDirty;
    m_linesDirty = m_linesDirty || wasDirty;
    return changed;
}

void LazyList::place(int index, QWidget* row) const
{
    // Minus the offset: a virtual list shows its rows by moving them inside its window.
    row->setGeometry(geometryOf(index).translated(0, -m_offset));
}

void LazyList::build(const RowKey& key)
{
    QWidget* row = nullptr;
    // The pool only fills while there is a recycler, so one is there to ask; each pooled row it
    // refuses is discarded.
    while (!row && !m_pool.empty()) {
        QWidget* retired = m_pool.back();
        m_pool.pop_back();
        if (m_recycler(retired, key))
            row = retired;
        else
            discard(retired);
    }
    if (!row) {
        row = m_factory(key);
        row->setParent(this);
    }
    // In its place and width before it shows (where the lines lay before the rows built just now
    // were measured), so that it lays out once and a lazy list inside it builds what is in view.
    place(m_index.value(key), row);
    // Shown first: a hidden widget measures as nothing.
    row->show();
    // Entered before it is measured: setMeasuredHeight writes into the slot of the key's index.
    m_rows.insert(key, row);
    setMeasuredHeight(key, measure(row));
}

void LazyList::retire(const RowKey& key)
{
    QWidget* row = m_rows.take(key);
    if (!row)
        return;
    // Hidden at once, whether it waits in the pool or goes away.
    row->hide();
    if (m_recycler)
        m_pool.push_back(row);
    else
        discard(row);
}

void LazyList::discard(QWidget* row)
{
    row->hide();
    // Deleted later, so a handler of the row still on the stack keeps its widget.
    row->deleteLater();
}

void LazyList::emptyPool()
{
    for (QWidget* row : m_pool)
        discard(row);
    m_pool.clear();
}

void LazyList::refresh(const std::optional<Anchor>& kept, Ahead ahead)
{
    // A call made during a layout only asks the running refresh for another round and for building
    // ahead if any caller wanted it.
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
    // After all rounds, so a row retired in one round can still be recycled in the next.
    emptyPool();
    m_busy = false;
    m_buildAhead = false;
}

void LazyList::layoutRows()
{
    findScrollArea();
    const int columns = std::max(1, columnCountForWidth(width()));
    // Starts at -1, so the first layout always comes here. Heights measured at another width no
    // longer hold, so all are dropped and the built rows measured again.
    if (columns != m_columns || width() != m_measuredWidth) {
        m_columns = columns;
        m_measuredWidth = width();
        m_heights.clear();
        m_measuredSum = 0;
        knowHeights();
        measureAll();
    }
    ensureLines();

    const QRect visible = visibleArea();
    // Rows ahead of the viewport are built once it moves, so that showing a list costs only the
    // rows in view and scrolling finds the next ones there.
    const int margin = m_buildAhead ? visible.height() / 2 : 0;
    // Whether the viewport, widened by the margin, overlaps the rows from 0 to the content height.
    const bool near = visible.bottom() + margin >= 0 && visible.top() - margin < contentHeight();
    if (!visible.isEmpty() && near && width() > 0 && !m_keys.isEmpty()) {
        // Rows well away from the viewport go first, unless one holds the keyboard focus, so
        // that the rows coming into view can take them over.
        const int keepFirst = lineAt(visible.top() - 2 * visible.height()) * m_columns;
        const int keepLast = (lineAt(visible.bottom() + 2 * visible.height()) + 1) * m_columns;
        const QList<RowKey> built = m_rows.keys();
        for (const RowKey& key : built) {
            const int index = m_index.value(key);
            if ((index < keepFirst || index >= keepLast) &&
                !m_rows.value(key)->isAncestorOf(QApplication::focusWidget()))
                retire(key);
        }
        // Building rows measures them, which moves the lines below: repeat until the range holds.
        for (int pass = 0; pass < 8; ++pass) {
            // The range is read again each pass from the lines just recomputed, at most eight
            // times.
            const int first = lineAt(visible.top() - margin) * m_columns;
            const int last = std::min(int(m_keys.size()), (lineAt(visible.bottom() + margin) + 1) * m_columns);
            bool built = false;
            for (int i = first; i < last; ++i) {
                if (!m_rows.contains(m_keys[i])) {
                    build(m_keys[i]);
                    built = true;
                }
            }
            if (!built)
                break;
            ensureLines();
        }
    }

    // Every built row is placed, also a far one kept for its focus.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        place(m_index.value(it.key()), it.value());
    const int content = contentHeight();
    // A virtual list is a window on its rows, as tall as the viewport at most.
    const int windowHeight =
        m_virtual && m_scrollArea ? std::min(content, m_scrollArea->viewport()->height()) : content;
    setFixedHeight(windowHeight);
    // m_reportedHeight starts at -1, so the first layout always emits.
    if (content != m_reportedHeight) {
        m_reportedHeight = content;
        Q_EMIT contentHeightChanged();
    }
}

bool LazyList::event(QEvent* event)
{
    // Rows shown, hidden or asking for another size.
    if (event->type() == QEvent::LayoutRequest) {
        // Rows change size while they are laid out; the running refresh takes another round for
        // that.
        if (m_busy) {
            m_pending = true;
        } else {
            const std::optional<Anchor> kept = anchor();
            // Refreshes only when a height really changed.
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
        // Acts on a resize of the viewport or a move of any other watched widget; a move of the
        // viewport or a resize of an ancestor is ignored.
        if (viewport == (type == QEvent::Resize))
            refresh(anchor());
    }
    return QWidget::eventFilter(watched, event);
}

void LazyList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A change of height alone (setFixedHeight's own) needs no new layout.
    if (width() == m_measuredWidth)
        return;
    // A new width comes from the layouts above while they run: the rows are laid out for it now
    // and the rows in view put back in place once those layouts are done.
    const std::optional<Anchor> kept = anchor();
    // A resize coming from this list's own layout is taken up by the running refresh.
    if (m_busy) {
        m_pending = true;
        return;
    }
    m_busy = true;
    layoutRows();
    emptyPool();
    m_busy = false;
    // The anchor is kept through a queued refresh, after the outer layouts have finished.
    if (kept)
        QMetaObject::invokeMethod(
            this, [this, anchor = *kept] { refresh(anchor); }, Qt::QueuedConnection);
}

void LazyList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first layout in view: while hidden, visibleArea was empty and nothing was built.
    refresh(anchor());
}
