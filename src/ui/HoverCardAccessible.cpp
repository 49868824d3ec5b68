#include "ui/HoverCardAccessible.h"

#include "ui/HoverCard.h"

namespace {

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    // Asked for each class of the object from the most derived up, so subclasses arrive here too.
    if (className == QLatin1String("HoverCard"))
        return new HoverCardAccessible(static_cast<HoverCard*>(object));
    return nullptr;
}

} // namespace

void HoverCardAccessible::ensureInstalled()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(makeInterface);
}

HoverCardAccessible::HoverCardAccessible(HoverCard* card) : QAccessibleWidget(card)
{
}

QAccessible::Role HoverCardAccessible::role() const
{
    return card()->accessibleRole();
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
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void HoverCardAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        Q_EMIT card()->clicked(Qt::NoModifier);
    else
        QAccessibleWidget::doAction(actionName);
}
