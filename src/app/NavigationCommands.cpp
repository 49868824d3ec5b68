/*
 * Builds the Go menu from every SidebarItem in allCases order, so the list index gives both the
 * shortcut digit and the slot that action() looks up.
 */
#include "app/NavigationCommands.h"

NavigationCommands::NavigationCommands(const ScreenEnvironment& environment, QWidget* parent)
    : QMenu(QStringLiteral("Go"), parent)
{
    const QList<SidebarItem> items = allCases<SidebarItem>();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const SidebarItem item = items.at(i);
        QAction* action = addAction(rawValue(item));
        // Index 0 gets Ctrl+1 and index 3 gets Ctrl+4.
        action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(action, &QAction::triggered, this, [environment, item] { environment.navigate(item); });
        m_actions.append(action);
    }
}
