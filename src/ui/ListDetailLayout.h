#pragma once

#include <QWidget>

class QHBoxLayout;

// A list beside a detail: the list column at a fixed width (340 points for the invoices), a
// 1-point `well` divider, and the detail pane taking the rest of the width and the full height.
class ListDetailLayout : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultListWidth = 340;

    ListDetailLayout(QWidget* list, QWidget* detail, int listWidth = defaultListWidth, QWidget* parent = nullptr);

    QWidget* list() const { return m_list; }
    QWidget* detail() const { return m_detail; }
    // Puts `detail` in the pane. The pane shown before goes away once control returns to the event
    // loop, so a pane may ask for its own replacement from inside one of its handlers.
    void setDetail(QWidget* detail);

private:
    QHBoxLayout* m_layout;
    QWidget* m_list;
    QWidget* m_detail;
};
