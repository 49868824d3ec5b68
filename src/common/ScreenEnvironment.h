#pragma once

#include "common/SidebarItem.h"
#include "model/Calendar.h"
#include "model/Instant.h"

#include <functional>

class DesktopServices;
class ModelContext;
class Preferences;
class ProfileStore;
class TimerService;

// What the shell lends every screen: the two services, the store's main context, the
// preferences, the time, the desktop and the window actions. Screens keep a copy and reach
// nothing global; tests build one over their own store, clock and desktop. Everything it refers
// to outlives the screens.
struct ScreenEnvironment
{
    TimerService& timer;
    ProfileStore& profiles;
    ModelContext& context;
    // The preferences of the run (the options, the main section): the sample set's with "-demo".
    Preferences& preferences;
    Clock clock;
    // The user's calendar, asked at each use so a change of time zone is followed.
    std::function<Calendar()> calendar;
    DesktopServices& desktop;
    // Opens the main window and brings the program to the front.
    std::function<void()> openMainWindow;
    // Opens the settings window; empty while the program has none to open.
    std::function<void()> openSettings;

    // Shows the section in the main window, open or not, by storing it under "mainSection".
    void navigate(SidebarItem item) const;
};
