#pragma once

#include <QAbstractScrollArea>
#include <QMargins>
#include <QPointer>

class LazyList;
class QVBoxLayout;

// A screen's page: a vertical scroll area (its bar shown when needed) over a column at most 1100
// points wide (insets included) and centred in the full width. The column stacks its items at the
// leading edge, 18 points apart, inset 28 points at the sides, 2 at the top and 22 at the bottom
// unless told otherwise. The scroll area draws no background: the window's shows through.
//
// A lazy list added as an item is virtual: the page scrolls over everything above it, then
// through its rows however many there are, then over what follows it; only one list per page.
class PageScaffold : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int maximumColumnWidth = 1100;

    explicit PageScaffold(QWidget* parent = nullptr);

    // The scrolled widget, which holds the column.
    QWidget* widget() const { return m_page; }
    QWidget* column() const { return m_column; }
    QVBoxLayout* columnLayout() const { return m_layout; }
    void addItem(QWidget* item, int stretch = 0);
    // Scrolls the least that shows `child`, a widget of the page, with the margins around it.
    void ensureWidgetVisible(const QWidget* child, int xmargin = 50, int ymargin = 50);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    // How much taller the list's rows are than the list's widget; 0 without a shown list.
    int listExtra() const;
    int listTop() const;
    // Sizes the page for the viewport and the scroll range for the page and the list's rows.
    void updatePage();
    // Moves the page, and the list's rows, to the scroll bar's value.
    void placePage();

    QWidget* m_page;
    QWidget* m_column;
    QVBoxLayout* m_layout;
    QPointer<LazyList> m_list;
    bool m_updating = false;
    bool m_updatePending = false;
};
