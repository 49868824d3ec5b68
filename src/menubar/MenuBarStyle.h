#pragma once

#include "model/TextBackedEnum.h"

// What the tray item shows while tracking, stored by its text under the preference key
// "menuBarStyle".
enum class MenuBarStyle { time, timeAndProject, icon };

template <>
struct TextBackedEnum<MenuBarStyle>
{
    static constexpr auto cases =
        std::to_array<TextCase<MenuBarStyle>>({{MenuBarStyle::time, u"time"},
                                               {MenuBarStyle::timeAndProject, u"timeAndProject"},
                                               {MenuBarStyle::icon, u"icon"}});
};

// The title the general settings' picker shows: "Elapsed time", "Time and project", "Icon only".
QString menuBarStyleTitle(MenuBarStyle style);
