#pragma once

#include "ui/RowKey.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAbstractScrollArea;

// A vertical list of row widgets of any height that builds only the rows in the viewport of the
// scroll area it lies in (and, once that scrolls, those near it), so a year of day cards or
// thousands of records cost what a screen of them costs. Rows are named by keys: giving the keys again keeps the rows of the keys still
// there (with their hover and whatever else they show), builds new ones when they come near and
// drops the rest; updateRow rebuilds one row. While the list's top is scrolled out of view, a
// change above the rows in view does not move them. A row that changes its own size is measured
// again. A list may sit inside a row of another list: it follows its own moves and those of its
// ancestors inside the scrolled widget. Subclasses lay the rows out in several columns.
class LazyList : public QWidget
{
    Q_OBJECT

public:
    // Builds the widget of a row; the list owns it, drops it when it leaves the neighbourhood of
    // the viewport and asks again when it comes back.
    using RowFactory = std::function<QWidget*(const RowKey& key)>;

    explicit LazyList(RowFactory factory, QWidget* parent = nullptr);

    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }
    // The height assumed for rows not measured yet, until some are (then their average is).
    void setEstimatedRowHeight(int height);

    // The rows, in order.
    void setKeys(const QList<RowKey>& keys);
    const QList<RowKey>& keys() const { return m_keys; }
    // Rebuilds the row of `key` if it is built (its record changed); otherwise it is built fresh
    // when it comes near anyway.
    void updateRow(const RowKey& key);
    // Rebuilds every built row.
    void updateAllRows();

    QWidget* rowWidget(const RowKey& key) const;
    // The built rows that are a T, in order.
    template <class T>
    std::vector<T*> builtRows() const
    {
        std::vector<T*> rows;
        for (const RowKey& key : m_keys) {
            if (auto* row = qobject_cast<T*>(m_rows.value(key)))
                rows.push_back(row);
        }
        return rows;
    }
    int builtRowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; }
    // Where the row lies in the list (its estimated place while it is not built).
    QRect rowGeometry(const RowKey& key) const;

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
    QRect visibleArea() const;
    int cellWidth() const;
    int heightOf(int index) const;
    int estimatedHeight() const;
    void computeLines();
    int lineAt(int y) const;
    // The first line in view and how far its top lies from the viewport's; none while the list's
    // top is in view (changes then show as they are).
    std::optional<Anchor> anchor() const;
    void keepAnchor(const Anchor& anchor);
    QWidget* build(const RowKey& key);
    void drop(const RowKey& key);
    int measure(QWidget* row) const;
    // Measures every built row again; whether a height changed.
    bool measureAll();
    // Whether the rows within half a viewport around it are built too, or only those in view.
    enum class Ahead { build, skip };
    // Lays the rows out again and then scrolls so that the line of `kept` shows where it did.
    void refresh(const std::optional<Anchor>& kept, Ahead ahead = Ahead::skip);
    // Builds the rows near the viewport, drops those far from it and places the built ones.
    void layoutRows();

    RowFactory m_factory;
    QList<RowKey> m_keys;
    QHash<RowKey, int> m_index;
    QHash<RowKey, QWidget*> m_rows;
    QHash<RowKey, int> m_heights;
    std::vector<int> m_lineTops;
    int m_spacing = 0;
    int m_estimate = 60;
    int m_columns = 1;
    int m_measuredWidth = -1;
    bool m_busy = false;
    // The layout running now builds the rows ahead of the viewport.
    bool m_buildAhead = false;
    // The viewport moved or a row changed size while the rows were being laid out.
    bool m_pending = false;
    QPointer<QAbstractScrollArea> m_scrollArea;
    QList<QPointer<QWidget>> m_ancestors;
};
