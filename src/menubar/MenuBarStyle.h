#pragma once

#include <QList>
#include <QString>
#include <optional>

// What the tray item shows while tracking, stored by its text under the preference key
// "menuBarStyle".
enum class MenuBarStyle { time, timeAndProject, icon };

QString rawValue(MenuBarStyle style);
// None for any text other than "time", "timeAndProject" or "icon" (case matters).
std::optional<MenuBarStyle> menuBarStyleFromRaw(const QString& raw);
// time, timeAndProject, icon.
QList<MenuBarStyle> allMenuBarStyles();
// The title the general settings' picker shows: "Elapsed time", "Time and project", "Icon only".
QString menuBarStyleTitle(MenuBarStyle style);
