#pragma once

#include <QList>
#include <QString>

// What the tray item shows while an entry runs, stored by its text under "menuBarStyle".
enum class MenuBarStyle { time, timeAndProject, icon };

QString rawValue(MenuBarStyle style);
// The title the settings list it under.
QString title(MenuBarStyle style);
// The style a stored text names (case matters); any other text counts as `time`.
MenuBarStyle menuBarStyleFromRaw(const QString& raw);
// time, timeAndProject, icon.
QList<MenuBarStyle> allMenuBarStyles();
