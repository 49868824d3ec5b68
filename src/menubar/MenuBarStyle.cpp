#include "menubar/MenuBarStyle.h"

QString rawValue(MenuBarStyle style)
{
    switch (style) {
    case MenuBarStyle::timeAndProject:
        return QStringLiteral("timeAndProject");
    case MenuBarStyle::icon:
        return QStringLiteral("icon");
    case MenuBarStyle::time:
        break;
    }
    return QStringLiteral("time");
}

QString title(MenuBarStyle style)
{
    switch (style) {
    case MenuBarStyle::timeAndProject:
        return QStringLiteral("Time and project");
    case MenuBarStyle::icon:
        return QStringLiteral("Icon only");
    case MenuBarStyle::time:
        break;
    }
    return QStringLiteral("Elapsed time");
}

MenuBarStyle menuBarStyleFromRaw(const QString& raw)
{
    for (MenuBarStyle style : allMenuBarStyles()) {
        if (rawValue(style) == raw)
            return style;
    }
    return MenuBarStyle::time;
}

QList<MenuBarStyle> allMenuBarStyles()
{
    return {MenuBarStyle::time, MenuBarStyle::timeAndProject, MenuBarStyle::icon};
}
