/*
 * Supplies HoverCard's accessibility interface through a factory installed once. Each query reads
 * the card live: the role is a button and the press and Edit actions are offered only while its
 * click or double-click signals are connected, and without an explicit accessible name its texts
 * make the name. Actions run by emitting the card's own signals.
 */
#include "ui/HoverCardAccessible.h"

#include "ui/HoverCard.h"

namespace {

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    // Asked for each class of the object from the most derived up, so subclasses arrive here too.
    if (className == QLatin1String("HoverCard"))
        return new HoverCardAccessible(static_cast<HoverCard*>(object));
    // Other classes get null from this factory and are left to other factories or the default.
    return nullptr;
}

} // namespace

void HoverCardAccessible::ensureInstalled()
{
    // Process-wide flag, so the factory is installed once however many cards are made.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(makeInterface);
}

HoverCardAccessible::HoverCardAccessible(HoverCard* card) : QAccessibleWidget(card) {}

QString HoverCardAccessible::editAction()
{
    return QStringLiteral("Edit");
}

QAccessible::Role HoverCardAccessible::role() const
{
    // Without connected click signals the card is a plain client area.
    return card()->actsOnClick() || card()->actsOnDoubleClick() ? QAccessible::Button : QAccessible::Client;
}

QString HoverCardAccessible::text(QAccessible::Text t) const
{
    // Only the name is built here, and only when no accessible name is set.
    if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
        return QAccessibleWidget::text(t);
    QStringList texts = card()->accessibleTexts();
    // Dropping empty texts avoids stray separators: {"Title", "", "Note"} joins to "Title, Note".
    texts.removeAll(QString());
    return texts.join(QStringLiteral(", "));
}

HoverCard* HoverCardAccessible::card() const
{
    return static_cast<HoverCard*>(widget());
}

QAccessible::State HoverCardAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = card()->isSelectable();
    state.selected = card()->isSelected();
    return state;
}

QStringList HoverCardAccessible::actionNames() const
{
    QStringList names;
    if (card()->actsOnClick())
        names << pressAction();
    if (card()->actsOnDoubleClick())
        names << editAction();
    // The card's own actions come first, followed by the base widget's.
    return names + QAccessibleWidget::actionNames();
}

void HoverCardAccessible::doAction(const QString& actionName)
{
    // Each action emits only while its signal is connected; the press carries no modifier keys.
    if (actionName == pressAction() && card()->actsOnClick())
        Q_EMIT card()->clicked(Qt::NoModifier);
    else if (actionName == editAction() && card()->actsOnDoubleClick())
        Q_EMIT card()->doubleClicked();
    else
        QAccessibleWidget::doAction(actionName);
}
