#pragma once

#include "ui/KitContainer.h"

class QVariantAnimation;

// A card that answers the pointer: `surfaceRaised` while hovered or selected, else `surface`;
// a `hairlineStrong` border while selected, else `hairline`. Hover changes ease out over 0.12 s.
// No padding: the content brings its own.
class HoverCard : public KitContainer
{
    Q_OBJECT

public:
    explicit HoverCard(double corner = 12, bool selected = false, QWidget* parent = nullptr);

    double corner() const { return m_corner; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovering() const { return m_hovering; }

Q_SIGNALS:
    // A press and release of the left button inside the card's shape.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool containsPoint(const QPointF& point) const;
    void setHovering(bool hovering);

    double m_corner;
    bool m_selected;
    bool m_hovering = false;
    bool m_pressed = false;
    QVariantAnimation* m_hoverAnimation;
};
