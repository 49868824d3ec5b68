#pragma once

#include "ui/Palette.h"

#include <QWidget>

// A 4-point bar of how much of a project's hours budget is used (1.0: used up; above: overrun).
// Its own colours: violet-blue, amber-orange from 80 %, orange-pink beyond the budget.
class BudgetBar : public QWidget
{
    Q_OBJECT

public:
    explicit BudgetBar(double fraction, QWidget* parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);

    static const ColorList& colors(double fraction);
    // The fill in a track `width` wide: the used share, at most the track, at least 4 points.
    static double fillWidth(double fraction, double width);
    // The share in whole percent, halves away from zero.
    static qint64 percent(double fraction);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction;
};
