#pragma once

#include "ui/HoverCard.h"

// A row of a list inside a card: clear at rest, `surface` while hovered, `surfaceRaised` with a
// `hairlineStrong` border while selected; with its hover eased over 0.12 s or following the
// pointer at once. The whole rounded rectangle takes clicks, double clicks and the context menu.
class ListRow : public HoverCard
{
    Q_OBJECT

public:
    explicit ListRow(double corner, bool selected = false, bool hoverAnimated = true, QWidget* parent = nullptr);

protected:
    QColor fillColor() const override;
    QColor borderColor() const override;
};
