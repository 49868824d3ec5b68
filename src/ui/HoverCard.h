#pragma once

#include "ui/KitContainer.h"

#include <QPointer>
#include <QStringList>

class QVariantAnimation;

// A card that answers the pointer: `surfaceRaised` while hovered or selected, else `surface`;
// a `hairlineStrong` border while selected, else `hairline`. Hover changes ease out over 0.12 s.
// No padding: the content brings its own. It reports clicks with their modifier keys, double
// clicks and context-menu requests on its shape; what they do is the screen's. With the keyboard
// focus after a key moved it, it draws the focus ring. Assistive technology sees one element:
// its texts as its name, its selection, and the actions the screen gives its clicks.
//
// It is hovered exactly while the pointer rests on its shape: when cards are shown, hidden,
// moved or resized under a still pointer (a list rebuilt or laid out again), the cards hovered and
// the card under the pointer ask again, once the layouts have run.
class HoverCard : public KitContainer
{
    Q_OBJECT

public:
    explicit HoverCard(double corner = 12, bool selected = false, QWidget* parent = nullptr);
    ~HoverCard() override;

    double corner() const { return m_corner; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Whether the card is one of a list the user selects in; false unless set.
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);
    // Whether a screen acts on the card's clicks, and on its double clicks (which open the card's
    // record in its editor). Assistive technology sees such a card as a button, with a press
    // action for the one and an "Edit" action for the other.
    bool actsOnClick() const;
    bool actsOnDoubleClick() const;
    // The texts the card shows, in reading order: assistive technology reads them, joined, as
    // the card's name when no accessible name is set. None unless a subclass says more.
    virtual QStringList accessibleTexts() const;
    bool isHovering() const { return m_hovering; }
    // Without animation the look follows the pointer at once.
    void setHoverAnimated(bool animated);

Q_SIGNALS:
    // A press and release of the left button inside the card's shape, with the keys held.
    void clicked(Qt::KeyboardModifiers modifiers);
    void doubleClicked();
    // A right click or the menu key, at a point on the screen; unconnected, the request goes to
    // the card's parent.
    void contextMenuRequested(const QPoint& globalPosition);

protected:
    // 0 at rest, 1 hovered, in between while the change animates.
    double hoverProgress() const;
    // The card started or stopped being hovered.
    virtual void hoverChanged() {}
    virtual QColor fillColor() const;
    // An invalid colour draws no border.
    virtual QColor borderColor() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool containsPoint(const QPointF& point) const;
    void setHovering(bool hovering, bool animated);
    // While hovered the card hears of its ancestors' moves, which move it too.
    void watchAncestors(bool watch);
    // The cards hovered and those under the pointer ask where the pointer is, once the events
    // queued now have run; many calls make one look.
    static void followPointerSoon();
    static void followPointer();

    double m_corner;
    bool m_selected;
    bool m_selectable = false;
    bool m_hovering = false;
    bool m_pressed = false;
    bool m_hoverAnimated = true;
    QVariantAnimation* m_hoverAnimation;
    QList<QPointer<QWidget>> m_watched;
};
