/*
 * Converts appearance settings to and from their stored text. Parsing tries each setting's text in
 * turn and gives nullopt when none matches exactly.
 */
#include "ui/AppearanceSetting.h"

QString rawValue(AppearanceSetting setting)
{
    switch (setting) {
    case AppearanceSetting::dark:
        return QStringLiteral("dark");
    case AppearanceSetting::light:
        return QStringLiteral("light");
    case AppearanceSetting::system:
        break;
    }
    // System, and any value outside the three cases, is written as "system".
    return QStringLiteral("system");
}

std::optional<AppearanceSetting> appearanceSettingFromRaw(const QString& raw)
{
    for (AppearanceSetting setting : allAppearanceSettings()) {
        if (rawValue(setting) == raw)
            return setting;
    }
    return std::nullopt;
}

QList<AppearanceSetting> allAppearanceSettings()
{
    return {AppearanceSetting::system, AppearanceSetting::dark, AppearanceSetting::light};
}
