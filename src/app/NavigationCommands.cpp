#include "app/NavigationCommands.h"

#include "platform/Preferences.h"

NavigationCommands::NavigationCommands(QWidget* parent) : QMenu(QStringLiteral("Go"), parent)
{
    const QList<SidebarItem> items = allSidebarItems();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString raw = rawValue(items.at(i));
        QAction* action = addAction(raw);
        action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(action, &QAction::triggered, this, [raw] {
            Preferences::standard().setValue(QString::fromLatin1(Preferences::Key::mainSection), raw);
        });
        m_actions.append(action);
    }
}
