#pragma once

#include "common/SidebarItem.h"
#include "model/Calendar.h"
#include "model/Instant.h"

#include <functional>
#include <memory>

class Appearance;
class Client;
class DesktopServices;
class Invoice;
class LogoStore;
class ModelContext;
class Preferences;
class ProfileStore;
class QDialog;
class QWidget;
class TimerService;

// The tab the settings window opens on.
enum class SettingsTab {
    // The one it showed last.
    lastShown,
    // Business, where the name printed on invoices is entered.
    business,
};

// What the shell lends every screen: the two services, the store's main context, the
// preferences, the time, the desktop, the announcements of the look and the logo, and the window
// actions. Screens keep a copy and reach nothing global; tests build one over their own store,
// clock and desktop. Everything it refers to outlives the screens.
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
    // Tells when the program's look switched between dark and light (`changed`).
    const Appearance& appearance;
    // Tells when the invoice logo was saved or removed (`logoChanged`).
    const LogoStore& logos;
    // Opens the main window and brings the program to the front.
    std::function<void()> openMainWindow;
    // Opens the settings window on `tab`; empty while the program has none to open.
    std::function<void(SettingsTab)> openSettings;
    // Makes the invoices screen's new-invoice sheet over `parent`, with `client` chosen;
    // `onCreated` receives the saved invoice. Other screens reach that sheet only through here.
    // Open it with open(); it deletes itself once closed.
    std::function<QDialog*(const std::shared_ptr<Client>& client,
                           std::function<void(const std::shared_ptr<Invoice>&)> onCreated, QWidget* parent)>
        makeNewInvoiceSheet;

    // Shows the section in the main window, open or not, by storing it under "mainSection".
    void navigate(SidebarItem item) const;
};
