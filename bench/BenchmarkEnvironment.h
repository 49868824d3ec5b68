/*
 * Builds the ScreenEnvironment a screen gets in a benchmark from services the caller supplies,
 * adding the shared appearance and logo store. The clock and calendar are moved in, and the other
 * services are handed on as given.
 */
#pragma once

#include "common/ScreenEnvironment.h"
#include "invoicing/LogoStore.h"
#include "ui/Appearance.h"

// A screen's environment in a benchmark: the program's own look and logo, and no windows to open.
inline ScreenEnvironment benchmarkEnvironment(TimerService& timer, ProfileStore& profiles, ModelContext& context,
                                              Preferences& preferences, Clock clock, std::function<Calendar()> calendar,
                                              DesktopServices& desktop)
{
    // The three trailing members get callbacks that do nothing and an empty value.
    return ScreenEnvironment{timer,
                             profiles,
                             context,
                             preferences,
                             std::move(clock),
                             std::move(calendar),
                             desktop,
                             Appearance::shared(),
                             LogoStore::shared(),
                             [] {},
                             [](SettingsTab) {},
                             {}};
}
