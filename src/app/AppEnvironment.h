#pragma once

#include <functional>

class ModelContext;
class ProfileStore;
class TimerService;

// What a window lends the screens it shows: the two shared services, the store's main context
// and the window actions. Screens keep a copy; everything it refers to lives as long as the
// application.
struct AppEnvironment
{
    TimerService& timer;
    ProfileStore& profiles;
    ModelContext& context;
    // Opens the main window and brings the program to the front.
    std::function<void()> openMainWindow;
    // Opens the settings window; empty while the program has none to open.
    std::function<void()> openSettings;
};
