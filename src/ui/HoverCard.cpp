/*
 * Tracks the pointer over a card's rounded shape, eases its fill between two surface colours, and
 * turns left-button presses and releases inside that shape into click and double-click signals.
 * Enter, move and leave events set the hover from a test against the continuous-corner shape
 * rather than the rectangle. A file-wide list of hovered cards, and a queued followPointer, check
 * the real pointer position again after a card or a watched ancestor is shown, hidden, moved or
 * resized, so cards under a still pointer stay right. setHovering is the one place that updates
 * that list, the ancestor filters, the animation and hoverChanged together.
 */
#include "ui/HoverCard.h"

#include "ui/HoverCardAccessible.h"
#include "ui/KitPainter.h"
#include "ui/Palette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// The length of one hover change, in milliseconds.
constexpr int hoverDurationMs = 120;

// The cards hovered now: one as a rule, more only until the pointer is looked for again.
QList<QPointer<HoverCard>> hoveredCards;
// True from a queued followPointer request until it runs, so every request made in the meantime
// collapses into one check.
bool followPending = false;

} // namespace

HoverCard::HoverCard(double corner, bool selected, QWidget* parent)
    : KitContainer(parent), m_corner(corner), m_selected(selected), m_hoverAnimation(new QVariantAnimation(this))
{
    // Installs the accessibility factory before assistive technology can ask about this card;
    // later cards find it already installed.
    HoverCardAccessible::ensureInstalled();
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and hover could
    // not follow the rounded corners.
    setMouseTracking(true);
    m_hoverAnimation->setDuration(hoverDurationMs);
    m_hoverAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Both ends start at 0 so hoverProgress reads 0 before the first hover.
    m_hoverAnimation->setStartValue(0.0);
    m_hoverAnimation->setEndValue(0.0);
    // Each animation step repaints with the new progress.
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

HoverCard::~HoverCard()
{
    hoveredCards.removeAll(this);
}

void HoverCard::setSelected(bool selected)
{
    // An unchanged value sends no accessibility event.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
    // Only the selected flag is marked as changed; assistive technology reads the new value
    // through state().
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void HoverCard::setSelectable(bool selectable)
{
    m_selectable = selectable;
}

bool HoverCard::actsOnClick() const
{
    // Clicks count as acted on only while something is connected to clicked; the accessible role
    // and action list follow from this.
    return isSignalConnected(QMetaMethod::fromSignal(&HoverCard::clicked));
}

bool HoverCard::actsOnDoubleClick() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&HoverCard::doubleClicked));
}

QStringList HoverCard::accessibleTexts() const
{
    return {};
}

void HoverCard::setHoverAnimated(bool animated)
{
    m_hoverAnimated = animated;
}

bool HoverCard::containsPoint(const QPointF& point) const
{
    // A point in a rectangle corner outside the rounding is not on the card.
    return KitPainter::continuousRect(QRectF(rect()), m_corner).contains(point);
}

double HoverCard::hoverProgress() const
{
    return m_hoverAnimation->currentValue().toDouble();
}

void HoverCard::setHovering(bool hovering, bool animated)
{
    // The early return keeps hoveredCards free of duplicates and installs the ancestor filters
    // only once per hover.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    if (hovering)
        hoveredCards.append(this);
    else
        hoveredCards.removeAll(this);
    watchAncestors(hovering);
    const double target = hovering ? 1.0 : 0.0;
    // An animated change starts from the current progress, so a reversal midway continues
    // smoothly: leaving at 0.4 eases from 0.4 to 0. Without animation, start and end are both the
    // target.
    m_hoverAnimation->stop();
    m_hoverAnimation->setStartValue(animated ? hoverProgress() : target);
    m_hoverAnimation->setEndValue(target);
    if (animated) {
        m_hoverAnimation->start();
    } else {
        // At time 0 the current value is the start value, which here equals the target; update
        // repaints at once.
        m_hoverAnimation->setCurrentTime(0);
        update();
    }
    // Called after the state and animation are set, so a subclass reads the new isHovering.
    hoverChanged();
}

void HoverCard::watchAncestors(bool watch)
{
    // Filters from an earlier hover are removed first; ancestors destroyed since then are skipped.
    for (const QPointer<QWidget>& ancestor : std::as_const(m_watched)) {
        if (ancestor)
            ancestor->removeEventFilter(this);
    }
    m_watched.clear();
    if (!watch)
        return;
    // Stops at the window, because an ancestor beyond it moving does not move the card inside the
    // window.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_watched.append(ancestor);
        if (ancestor->isWindow())
            break;
    }
}

void HoverCard::followPointerSoon()
{
    if (followPending)
        return;
    followPending = true;
    // Queued on the application object, the check runs after the events queued now, layout
    // requests among them, so it sees final geometry.
    QMetaObject::invokeMethod(
        qApp, [] { followPointer(); }, Qt::QueuedConnection);
}

void HoverCard::followPointer()
{
    followPending = false;
    const QPoint pointer = QCursor::pos();
    QList<HoverCard*> under;
    // Walks from the topmost widget under the pointer up to its window, collecting each card whose
    // shape holds the pointer; nested cards can be hovered together.
    for (QWidget* widget = QApplication::widgetAt(pointer); widget; widget = widget->parentWidget()) {
        auto* card = qobject_cast<HoverCard*>(widget);
        if (card && card->containsPoint(card->mapFromGlobal(QPointF(pointer))))
            under.append(card);
        if (widget->isWindow())
            break;
    }
    // A copy, because setHovering removes entries from hoveredCards during the loop.
    const QList<QPointer<HoverCard>> hovered = hoveredCards;
    for (const QPointer<HoverCard>& card : hovered) {
        // A null pointer means the card was destroyed; cards no longer under the pointer drop
        // their hover without animation.
        if (card && !under.contains(card.data()))
            card->setHovering(false, false);
    }
    // Already hovered cards return early in setHovering.
    for (HoverCard* card : std::as_const(under))
        card->setHovering(true, false);
}

bool HoverCard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Any of these on an ancestor can take the card out from under the pointer or bring it there.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::Leave:
        followPointerSoon();
        break;
    default:
        break;
    }
    // The filter only observes; it never consumes the event.
    return KitContainer::eventFilter(watched, event);
}

void HoverCard::showEvent(QShowEvent* event)
{
    KitContainer::showEvent(event);
    // A card shown under a resting pointer (a row rebuilt after a change) starts hovered.
    followPointerSoon();
}

void HoverCard::hideEvent(QHideEvent* event)
{
    KitContainer::hideEvent(event);
    // A hidden card drops its hover at once, without animation.
    setHovering(false, false);
    // A card that this one covered may now lie under the pointer.
    followPointerSoon();
}

void HoverCard::moveEvent(QMoveEvent* event)
{
    KitContainer::moveEvent(event);
    // Only while visible; showEvent covers the first placement.
    if (isVisible())
        followPointerSoon();
}

void HoverCard::resizeEvent(QResizeEvent* event)
{
    KitContainer::resizeEvent(event);
    if (isVisible())
        followPointerSoon();
}

void HoverCard::enterEvent(QEnterEvent* event)
{
    // The pointer can enter through a rectangle corner outside the shape, so the shape test
    // decides rather than the enter itself.
    setHovering(containsPoint(event->position()), m_hoverAnimated);
    KitContainer::enterEvent(event);
}

void HoverCard::mouseMoveEvent(QMouseEvent* event)
{
    setHovering(containsPoint(event->position()), m_hoverAnimated);
    KitContainer::mouseMoveEvent(event);
}

void HoverCard::leaveEvent(QEvent* event)
{
    setHovering(false, m_hoverAnimated);
    KitContainer::leaveEvent(event);
}

void HoverCard::mousePressEvent(QMouseEvent* event)
{
    // Only a left press inside the shape arms a click; any other press goes on to KitContainer.
    m_pressed = event->button() == Qt::LeftButton && containsPoint(event->position());
    if (!m_pressed)
        KitContainer::mousePressEvent(event);
}

void HoverCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs both the press and the release on the shape: pressing inside, dragging out and
    // releasing emits nothing. m_pressed is cleared in every case.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && event->button() == Qt::LeftButton && containsPoint(event->position()))
        Q_EMIT clicked(event->modifiers());
    else
        KitContainer::mouseReleaseEvent(event);
}

void HoverCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the two has been reported already; the second only doubles it.
    if (event->button() == Qt::LeftButton && containsPoint(event->position()))
        Q_EMIT doubleClicked();
    else
        KitContainer::mouseDoubleClickEvent(event);
}

void HoverCard::contextMenuEvent(QContextMenuEvent* event)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&HoverCard::contextMenuRequested))) {
        // Ignored, the event propagates to the parent widget.
        event->ignore();
        return;
    }
    Q_EMIT contextMenuRequested(event->globalPos());
}

QColor HoverCard::fillColor() const
{
    // A selected card is fully raised whatever its hover; an unselected one halfway through its
    // animation mixes the two surfaces half and half.
    const double raised = m_selected ? 1.0 : hoverProgress();
    return KitPainter::mix(Palette::surface().resolved(), Palette::surfaceRaised().resolved(), raised);
}

QColor HoverCard::borderColor() const
{
    return (m_selected ? Palette::hairlineStrong() : Palette::hairline()).resolved();
}

void HoverCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KitPainter::fillShape(painter, QRectF(rect()), m_corner, fillColor(), borderColor());
    // The ring is painted over the fill and border, only when KitPainter says focus is shown.
    if (KitPainter::showsFocus(this))
        KitPainter::focusRing(painter, QRectF(rect()), m_corner);
}
