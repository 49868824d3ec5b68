#pragma once

#include "common/ScreenEnvironment.h"
#include "common/SidebarItem.h"

#include <QMenu>

// The "Go" menu: one item per section, Ctrl+1 to Ctrl+4. Choosing one stores the section under
// "mainSection"; an open main window follows at once.
class NavigationCommands : public QMenu
{
    Q_OBJECT

public:
    explicit NavigationCommands(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    QAction* action(SidebarItem item) const { return m_actions.value(static_cast<int>(item)); }

private:
    QList<QAction*> m_actions;
};
