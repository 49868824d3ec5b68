/*
 * Gives the title for each of the three tray styles; any other value gets an empty string.
 */
#include "menubar/MenuBarStyle.h"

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
