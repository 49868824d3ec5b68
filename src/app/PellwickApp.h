#pragma once

#include "app/LaunchOptions.h"
#include "common/ScreenEnvironment.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class AutoBackup;
class MainWindow;
class MenuBarExtra;
class ModelContainer;
class Preferences;
class ProfileStore;
class QTemporaryDir;
class SaveRetry;
class SettingsView;
class SystemDesktopServices;
class TimerService;
class Updater;

// The application: opens the one store, seeds the sample library with "-demo", creates the
// profile store and the timer service, starts the background duties, saves at quit, and shows
// the main window and the tray item. One per process; tests construct their own with the launch
// options they need. With "-demo" nothing of the user's is read or written: the store is in
// memory, the preferences are the sample set's and the data folder is a throwaway one.
class PellwickApp : public QObject
{
    Q_OBJECT

public:
    // Runs the start-up in its order.
    explicit PellwickApp(LaunchOptions options, QObject* parent = nullptr);
    ~PellwickApp() override;

    const LaunchOptions& options() const { return m_options; }
    // The store, created on the first call: in memory under a test run or with "-demo", else
    // the library file.
    ModelContainer& sharedModelContainer();
    // The preferences of the run, the business profile's and the options': the sample set's own
    // file with "-demo", so a demo writes nothing into the real ones.
    Preferences& preferences() const { return *m_preferences; }
    ProfileStore& profiles() const { return *m_profiles; }
    TimerService& timer() const { return *m_timer; }
    Updater& updater() const { return *m_updater; }
    // The automatic snapshots; none under a test run or with "-demo".
    AutoBackup* autoBackup() const { return m_autoBackup.get(); }
    // The start-up steps taken, in order (each named after what it called).
    QStringList startupSteps() const { return m_startupSteps; }

    // Shows the main window and the tray item.
    void showWindows();
    // The window with the identifier "main", made on first use.
    MainWindow& mainWindow();
    // Opens the main window and brings the program to the front.
    void showMainWindow();
    // Opens the settings window on `tab`, made on first use.
    void showSettings(SettingsTab tab);
    MenuBarExtra* menuBarExtra() const { return m_menuBarExtra.get(); }
    // What the windows lend their screens.
    ScreenEnvironment screenEnvironment();

    // At quit: saves the store when something is unsaved. When that fails the user chooses
    // between trying again and quitting without the unsaved changes; at an unattended quit no one
    // is asked. Nothing is stopped.
    void saveOnTerminate();
    // The coming quit is the session's end (a logout, Ctrl+C), when no one may be there to answer:
    // the quit-time save asks nothing, and what it cannot save is said on the error output and
    // left as it was on disk.
    void setQuitUnattended() { m_quitUnattended = true; }
    // Asks, with the reason a save failed, whether to try again (true) or quit anyway. Tests
    // answer it; by default a message box asks.
    using SaveFailureQuestion = std::function<bool(const QString& reason)>;
    void setQuitSaveQuestion(SaveFailureQuestion question) { m_quitSaveQuestion = std::move(question); }
    // Shows a warning the user must read once (an unreadable profile kept aside, settings that
    // cannot be written). Tests read it; by default a message box shows it.
    using Warning = std::function<void(const QString& text)>;
    void setWarningPresenter(Warning warn) { m_warn = std::move(warn); }

private:
    LaunchOptions m_options;
    std::unique_ptr<ModelContainer> m_container;
    // With "-demo", the folder that stands in for the data folder (logo, invoice copies), removed
    // at the end.
    std::unique_ptr<QTemporaryDir> m_sampleFolder;
    Preferences* m_preferences = nullptr;
    std::unique_ptr<ProfileStore> m_profiles;
    std::unique_ptr<TimerService> m_timer;
    std::unique_ptr<SaveRetry> m_saveRetry;
    std::unique_ptr<AutoBackup> m_autoBackup;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<SystemDesktopServices> m_desktop;
    // Declared after the services and the store they refer to, so they go first.
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<SettingsView> m_settings;
    std::unique_ptr<MenuBarExtra> m_menuBarExtra;
    QStringList m_startupSteps;
    SaveFailureQuestion m_quitSaveQuestion;
    bool m_quitUnattended = false;
    Warning m_warn;
};
