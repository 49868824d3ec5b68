#include "menubar/MenuBarStyle.h"

QString rawValue(MenuBarStyle style)
{
    switch (style) {
    case MenuBarStyle::time:
        return QStringLiteral("time");
    case MenuBarStyle::timeAndProject:
        return QStringLiteral("timeAndProject");
    case MenuBarStyle::icon:
        return QStringLiteral("icon");
    }
    return QStringLiteral("time");
}

std::optional<MenuBarStyle> menuBarStyleFromRaw(const QString& raw)
{
    for (MenuBarStyle style : allMenuBarStyles()) {
        if (rawValue(style) == raw)
            return style;
    }
    return std::nullopt;
}

QList<MenuBarStyle> allMenuBarStyles()
{
    return {MenuBarStyle::time, MenuBarStyle::timeAndProject, MenuBarStyle::icon};
}

QString menuBarStyleTitle(MenuBarStyle style)
{
    switch (style) {
    case MenuBarStyle::time:
        return QStringLiteral("Elapsed time");
    case MenuBarStyle::timeAndProject:
        return QStringLiteral("Time and project");
    case MenuBarStyle::icon:
        return QStringLiteral("Icon only");
    }
    return {};
}
