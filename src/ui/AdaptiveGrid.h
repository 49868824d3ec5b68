#pragma once

#include "ui/LazyList.h"

// A lazy grid of cards: as many columns as fit at least `minimumColumnWidth` (270 points) each
// with `spacing` (14 points) between columns and between rows; the columns share the width
// equally and cards sit at the top of their row.
class AdaptiveGrid : public LazyList
{
    Q_OBJECT

public:
    static constexpr int defaultMinimumColumnWidth = 270;
    static constexpr int defaultSpacing = 14;

    explicit AdaptiveGrid(RowFactory factory, int minimumColumnWidth = defaultMinimumColumnWidth,
                          int spacing = defaultSpacing, QWidget* parent = nullptr);

    // The columns a width holds: at least one.
    static int columnsFor(int width, int minimumColumnWidth = defaultMinimumColumnWidth, int spacing = defaultSpacing);

protected:
    int columnCountForWidth(int width) const override;

private:
    int m_minimumColumnWidth;
};
