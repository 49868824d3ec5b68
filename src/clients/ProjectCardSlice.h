#pragma once

#include "ui/KitContainer.h"

// One row's share of a client's card on the projects screen. The card is cut into slices, one per
// row, so that the list builds only the rows near the viewport: the first slice carries the
// card's top edge and corners, the last its bottom, the ones between only its sides. Each slice
// insets its row as the whole card would (6 points inside, 4 between rows).
class ProjectCardSlice : public KitContainer
{
    Q_OBJECT

public:
    ProjectCardSlice(QWidget* row, bool first, bool last, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_first;
    bool m_last;
};
