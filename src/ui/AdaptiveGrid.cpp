/*
 * Works out how many columns a grid width holds from the column minimum and the spacing between
 * columns; columnCountForWidth applies it with this grid's own settings.
 */
#include "ui/AdaptiveGrid.h"

#include <algorithm>

AdaptiveGrid::AdaptiveGrid(RowFactory factory, int minimumColumnWidth, int spacing, QWidget* parent)
    : LazyList(std::move(factory), parent), m_minimumColumnWidth(minimumColumnWidth)
{
    setSpacing(spacing);
}

int AdaptiveGrid::columnsFor(int width, int minimumColumnWidth, int spacing)
{
    // Spacing is added to the width because n columns need only n−1 gaps: 1000 points gives
    // (1000+14)/(270+14) = 3 columns. Any narrower width still gives one column.
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

int AdaptiveGrid::columnCountForWidth(int width) const
{
    return columnsFor(width, m_minimumColumnWidth, spacing());
}
