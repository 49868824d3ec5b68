#pragma once

#include "ui/RowKey.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

class QAbstractScrollArea;

// A vertical list of row widgets of any height that builds only the rows in the viewport of the
// scroll area it lies in (and, once that scrolls, those near it), so a year of day cards or
// thousands of records cost what a screen of them costs. Rows are named by keys: giving the keys
// again keeps the rows of the keys still there (with their hover and whatever else they show),
// builds new ones when they come near and retires the rest; updateRow rebuilds one row. A retired
// row goes to the recycler, when there is one, to show a row coming into view instead of a new
// widget being made. While the list's top is scrolled out of view, a change above the rows in view
// does not move them. A row that changes its own size is measured again.
//
// A list that is an item of a PageScaffold is virtual: its widget is never taller than the
// viewport and the page scrolls through its rows by moving them, so there is no limit to how many
// rows it can reach (a widget is at most 16,777,215 points tall). Anywhere else, inside a row of
// another list or in a plain scroll area, it is as tall as its rows, and it follows its own moves
// and those of its ancestors inside the scrolled widget. Subclasses lay the rows out in several
// columns.
class LazyList : public QWidget
{
    Q_OBJECT

public:
    // Builds the widget of a row; the list owns it, retires it when it leaves the neighbourhood
    // of the viewport and asks again when it comes back.
    using RowFactory = std::function<QWidget*(const RowKey& key)>;
    // Makes a retired row show another key; false when it cannot (a new row is built instead).
    using RowRecycler = std::function<bool(QWidget* row, const RowKey& key)>;
    // The height to assume for a row not measured yet; below 0 for the list's usual guess.
    using HeightEstimate = std::function<int(const RowKey& key)>;

    explicit LazyList(RowFactory factory, QWidget* parent = nullptr);

    void setRecycler(RowRecycler recycler);
    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }
    // The height assumed for rows not measured yet, until some are (then their average is).
    void setEstimatedRowHeight(int height);
    // Heights known for rows before they are built, so a long list scrolls to the right place.
    void setHeightEstimate(HeightEstimate estimate);

    // What becomes of the heights measured of rows not built when the keys change: kept while
    // their keys stay, or estimated again (their records changed meanwhile).
    enum class Heights { keep, estimate };
    // The rows, in order.
    void setKeys(const QList<RowKey>& keys, Heights heights = Heights::keep);
    const QList<RowKey>& keys() const { return m_keys; }
    // Rebuilds the row of `key` if it is built (its record changed); otherwise its height is
    // estimated again and it is built fresh when it comes near.
    void updateRow(const RowKey& key);
    // Rebuilds every built row.
    void updateAllRows();

    QWidget* rowWidget(const RowKey& key) const;
    // The built rows that are a T, in order.
    template <class T>
    std::vector<T*> builtRows() const
    {
        std::vector<std::pair<int, T*>> built;
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (auto* row = qobject_cast<T*>(it.value()))
                built.emplace_back(m_index.value(it.key()), row);
        }
        std::sort(built.begin(), built.end());
        std::vector<T*> rows;
        for (const auto& [index, row] : built)
            rows.push_back(row);
        return rows;
    }
    int builtRowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; }
    // Where the row lies among the rows, from the first row's top (its estimated place while it
    // is not built).
    QRect rowGeometry(const RowKey& key) const;
    // The height of all rows together: the list's own height unless it is virtual.
    int contentHeight() const;

    // Virtual lists only, for the page: making the list one, and where the widget's top lies in its
    // rows. The page sets the offset at each of its moves, also when it stays the same (the list's
    // top in view): the rows in view change all the same.
    void setVirtual(bool on);
    int contentOffset() const { return m_offset; }
    void setContentOffset(int offset);

Q_SIGNALS:
    // The rows' total height changed.
    void contentHeightChanged();

protected:
    // How many columns the rows take at a width; one for a list.
    virtual int columnCountForWidth(int width) const;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Anchor
    {
        RowKey key;
        int offset = 0;
    };

    void findScrollArea();
    // Watches the ancestors between this list and the scrolled widget for moves.
    void watchAncestors();
    // The part of the rows in view, in the rows' coordinates.
    QRect visibleArea() const;
    int cellWidth() const;
    int heightOf(int index) const;
    int averageHeight() const;
    int estimate(const RowKey& key) const;
    // The height of each row as far as it is known: measured, else estimated, else -1 (the
    // average of the measured ones).
    void knowHeights();
    void setMeasuredHeight(const RowKey& key, int height);
    void forgetHeight(const RowKey& key);
    void forgetHeightsIf(const std::function<bool(const RowKey&)>& forget);
    // The line tops, computed again when a height or the keys changed.
    void ensureLines() const;
    // Where the row of the key at `index` lies by the lines as they are.
    QRect geometryOf(int index) const;
    int lineAt(int y) const;
    // The first line in view and how far its top lies from the viewport's; none while the list's
    // top is in view (changes then show as they are).
    std::optional<Anchor> anchor() const;
    void keepAnchor(const Anchor& anchor);
    void build(const RowKey& key);
    // Takes the row out of the list: to the recycler's pool, or away.
    void retire(const RowKey& key);
    // The row goes once the handler that may have brought the change has returned.
    static void discard(QWidget* row);
    // Retired rows no row in view took over.
    void emptyPool();
    void place(int index, QWidget* row) const;
    int measure(QWidget* row) const;
    // Measures every built row again; whether a height changed.
    bool measureAll();
    // Whether the rows within half a viewport around it are built too, or only those in view.
    enum class Ahead { build, skip };
    // Lays the rows out again and then scrolls so that the line of `kept` shows where it did.
    void refresh(const std::optional<Anchor>& kept, Ahead ahead = Ahead::skip);
    // Builds the rows near the viewport, retires those far from it and places the built ones.
    void layoutRows();

    RowFactory m_factory;
    RowRecycler m_recycler;
    HeightEstimate m_heightEstimate;
    QList<RowKey> m_keys;
    QHash<RowKey, int> m_index;
    QHash<RowKey, QWidget*> m_rows;
    // Retired rows waiting to be recycled by the layout running now.
    std::vector<QWidget*> m_pool;
    // Measured heights, by key: they outlive the rows while their keys stay.
    QHash<RowKey, int> m_heights;
    qint64 m_measuredSum = 0;
    // By index.
    std::vector<int> m_knownHeights;
    mutable std::vector<int> m_lineTops{0};
    mutable bool m_linesDirty = true;
    int m_spacing = 0;
    int m_estimate = 60;
    int m_columns = 1;
    int m_measuredWidth = -1;
    int m_reportedHeight = -1;
    bool m_virtual = false;
    int m_offset = 0;
    bool m_busy = false;
    // The layout running now builds the rows ahead of the viewport.
    bool m_buildAhead = false;
    // The viewport moved or a row changed size while the rows were being laid out.
    bool m_pending = false;
    QPointer<QAbstractScrollArea> m_scrollArea;
    QList<QPointer<QWidget>> m_ancestors;
};
