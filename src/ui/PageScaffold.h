#pragma once

#include <QMargins>
#include <QScrollArea>

class QVBoxLayout;

// A screen's page: a vertical scroll area (its bar shown when needed) over a column at most 1100
// points wide (insets included) and centred in the full width. The column stacks its items at the
// leading edge, 18 points apart, inset 28 points at the sides, 2 at the top and 22 at the bottom
// unless told otherwise. The scroll area draws no background: the window's shows through.
class PageScaffold : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int maximumColumnWidth = 1100;

    explicit PageScaffold(QWidget* parent = nullptr);

    QWidget* column() const { return m_column; }
    QVBoxLayout* columnLayout() const { return m_layout; }
    void addItem(QWidget* item, int stretch = 0);
    void setInsets(const QMargins& insets);
    void setSpacing(int spacing);

private:
    QWidget* m_column;
    QVBoxLayout* m_layout;
};
