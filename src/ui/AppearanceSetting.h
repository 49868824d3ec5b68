#pragma once

#include <QList>
#include <QString>
#include <optional>

// The user's appearance choice, stored by its text under the preference key "appearance".
enum class AppearanceSetting { system, dark, light };

QString rawValue(AppearanceSetting setting);
// None for any text other than "system", "dark" or "light" (case matters).
std::optional<AppearanceSetting> appearanceSettingFromRaw(const QString& raw);
// system, dark, light.
QList<AppearanceSetting> allAppearanceSettings();
