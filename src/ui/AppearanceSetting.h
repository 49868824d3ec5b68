#pragma once

#include "model/TextBackedEnum.h"

// The user's appearance choice, stored by its text under the preference key "appearance".
enum class AppearanceSetting { system, dark, light };

template <>
struct TextBackedEnum<AppearanceSetting>
{
    static constexpr auto cases = std::to_array<TextCase<AppearanceSetting>>({{AppearanceSetting::system, u"system"},
                                                                              {AppearanceSetting::dark, u"dark"},
                                                                              {AppearanceSetting::light, u"light"}});
};
