/*
 * Wires the application's services together in a fixed start-up order and handles the save at
 * quit. The constructor records each step's name in m_startupSteps as it goes. The store is made
 * lazily by sharedModelContainer, and the windows are made on demand by showWindows, mainWindow
 * and showSettings. Failures the user must see go through m_warn and m_quitSaveQuestion, which
 * start as the message-box helpers here and can be replaced.
 */
#include "app/PellwickApp.h"

#include "BuildInfo.h"
#include "app/MainWindow.h"
#include "app/MenuBarExtra.h"
#include "app/SettingsView.h"
#include "app/Updater.h"
#include "exchange/AutoBackup.h"
#include "exchange/SampleData.h"
#include "invoices/NewInvoiceSheet.h"
#include "invoicing/LogoStore.h"
#include "model/Calendar.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/SaveRetry.h"
#include "model/SystemClock.h"
#include "model/TimerService.h"
#include "platform/AppPaths.h"
#include "platform/Preferences.h"
#include "platform/SleepWatcher.h"
#include "platform/gui/SystemDesktopServices.h"
#include "ui/AppAppearance.h"
#include "ui/Appearance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// What a question or warning says also goes to the session's log, where it is seen when no
// one is at the screen (a logout) and a dialog waits in vain.
void writeToLog(const QString& text)
{
    // Flushed at once so the line is out before a modal box blocks the thread.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Returns true only when Try Again was clicked; any other way out of the box counts as quitting.
bool askToRetrySave(const QString& reason)
{
    writeToLog(QStringLiteral("Pellwick can't save your changes: ") + reason);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pellwick"),
                    QStringLiteral("Pellwick can't save your changes: ") + reason);
    // Plain text, so a reason from the store is shown literally and never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QStringLiteral("If you quit now, the changes since the last save are lost."));
    QPushButton* retry = box.addButton(QStringLiteral("Try Again"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Quit Anyway"), QMessageBox::DestructiveRole);
    // Return retries, because the default is the button that keeps the changes.
    box.setDefaultButton(retry);
    box.exec();
    return box.clickedButton() == retry;
}

void showWarning(const QString& text)
{
    writeToLog(text);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pellwick"), text);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

// The two presenters start as the message-box helpers above; the setters replace them for tests.
PellwickApp::PellwickApp(LaunchOptions options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_desktop(std::make_unique<SystemDesktopServices>()),
      m_quitSaveQuestion(askToRetrySave),
      m_warn(showWarning)
{
    // The sample library goes in before anything reads the store or the profile.
    if (m_options.isDemo()) {
        // QTemporaryDir replaces the trailing XXXXXX with a unique suffix, and the folder goes
        // away with m_sampleFolder.
        m_sampleFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/pellwick-demo-XXXXXX"));
        // Never the real folder, even when no throwaway one could be made.
        AppPaths::setDataFolder(m_sampleFolder->isValid() ? m_sampleFolder->path()
                                                          : QDir::tempPath() + QStringLiteral("/pellwick-demo"));
        // This first use of sharedModelContainer makes the store, and it is in memory because the
        // run is a demo.
        seedSampleData(sharedModelContainer().mainContext(), SystemClock::now(), Calendar::current());
        m_startupSteps << QStringLiteral("seedSampleData");
    }

    m_preferences = m_options.isDemo() ? &sampleDefaults() : &Preferences::standard();
    m_startupSteps << (m_options.isDemo() ? QStringLiteral("sampleDefaults") : QStringLiteral("standardPreferences"));

    // It is given the preferences chosen just above, so a demo's profile uses the sample set.
    m_profiles = std::make_unique<ProfileStore>(*m_preferences);
    // A settings write that fails is said once.
    connect(m_preferences, &Preferences::writeErrorChanged, this, [this] {
        // Only a non-empty error warns, so a write error that clears again shows nothing.
        if (!m_preferences->writeError().isEmpty())
            m_warn(QStringLiteral("Pellwick can't save your settings: ") + m_preferences->writeError());
    });
    m_startupSteps << QStringLiteral("ProfileStore");

    // The timer and the save retry share the store's main context with everything else.
    m_timer = std::make_unique<TimerService>(sharedModelContainer().mainContext(), SystemClock::clock());
    m_startupSteps << QStringLiteral("TimerService");
    m_saveRetry = std::make_unique<SaveRetry>(sharedModelContainer().mainContext());

    m_timer->restoreRunning();
    m_startupSteps << QStringLiteral("restoreRunning");

    // A test run never connects to the system bus for sleep and wake.
    if (!m_options.isTestRun()) {
        m_timer->observeSleepWake(QDBusConnection::systemBus());
        m_startupSteps << QStringLiteral("observeSleepWake");
    }

    // Snapshots run only for a real user library: neither test runs nor demos get an AutoBackup,
    // so autoBackup() is null there.
    if (!m_options.isTestRun() && !m_options.isDemo()) {
        m_autoBackup =
            std::make_unique<AutoBackup>(sharedModelContainer().mainContext(), *m_preferences, SystemClock::clock());
        m_autoBackup->startAutoBackup();
        // One watcher (and one logind lock) serves both the timer and the snapshots.
        if (SleepWatcher* watcher = m_timer->sleepWatcher())
            connect(watcher, &SleepWatcher::didWake, m_autoBackup.get(), &AutoBackup::systemDidWake);
        m_startupSteps << QStringLiteral("startAutoBackup");
    }

    m_updater = std::make_unique<Updater>(QString::fromUtf8(BuildInfo::updateFeedURL), m_options);
    m_startupSteps << QStringLiteral("Updater");

    // Every quit, whatever starts it, runs saveOnTerminate through aboutToQuit.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PellwickApp::saveOnTerminate);
    m_startupSteps << QStringLiteral("saveOnTerminate");
}

PellwickApp::~PellwickApp()
{
    // Only a demo changed the data folder, so only a demo sets it back, to an empty path, before
    // the member folder is removed.
    if (m_sampleFolder)
        AppPaths::setDataFolder(QString());
}

ModelContainer& PellwickApp::sharedModelContainer()
{
    if (!m_container)
        m_container = makeModelContainer(m_options.isTestRun() || m_options.isDemo());
    return *m_container;
}

ScreenEnvironment PellwickApp::screenEnvironment()
{
    // The callbacks capture this, so an environment must not outlive the app; each call builds a
    // fresh value.
    return ScreenEnvironment{*m_timer,
                             *m_profiles,
                             sharedModelContainer().mainContext(),
                             *m_preferences,
                             SystemClock::clock(),
                             [] { return Calendar::current(); },
                             *m_desktop,
                             Appearance::shared(),
                             LogoStore::shared(),
                             [this] { showMainWindow(); },
                             [this](SettingsTab tab) { showSettings(tab); },
                             [this](const ClientPtr& client, auto onCreated, QWidget* parent) {
                                 // Each sheet gets its own environment from a new
                                 // screenEnvironment call.
                                 return new NewInvoiceSheet(screenEnvironment(), client, std::move(onCreated), parent);
                             }};
}

void PellwickApp::showSettings(SettingsTab tab)
{
    // Made once and kept; later calls only switch the tab and bring the same window forward.
    if (!m_settings) {
        m_settings = std::make_unique<SettingsView>(*m_profiles, sharedModelContainer().mainContext(), *m_preferences,
                                                    *m_desktop);
        // The AppAppearance is parented to the settings view and lives as long as it does.
        new AppAppearance(*m_preferences, m_settings.get());
    }
    m_settings->selectTab(tab);
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

void PellwickApp::showWindows()
{
    // Each call makes a new tray item, which replaces the one before.
    m_menuBarExtra = std::make_unique<MenuBarExtra>(screenEnvironment());
    showMainWindow();
    // Warnings come after the main window is shown, so their boxes open once it is up.
    if (!m_preferences->readProblem().isEmpty())
        m_warn(m_preferences->readProblem());
    // There is at most one profile warning: the kept copy's path when there is one, else the error
    // from keeping it.
    if (!m_profiles->unreadableCopy().isEmpty())
        m_warn(QStringLiteral("Pellwick couldn't read your stored business profile and uses the default one. "
                              "The stored profile was kept in %1.")
                   .arg(QDir::toNativeSeparators(m_profiles->unreadableCopy())));
    else if (!m_profiles->unreadableCopyError().isEmpty())
        m_warn(QStringLiteral("Pellwick couldn't read your stored business profile and uses the default one. "
                              "Keeping a copy of it failed: ") +
               m_profiles->unreadableCopyError());
}

MainWindow& PellwickApp::mainWindow()
{
    if (!m_mainWindow)
        m_mainWindow = std::make_unique<MainWindow>(screenEnvironment());
    return *m_mainWindow;
}

void PellwickApp::showMainWindow()
{
    MainWindow& window = mainWindow();
    window.show();
    window.raise();
    window.activateWindow();
}

void PellwickApp::saveOnTerminate()
{
    // With nothing unsaved there is nothing to ask about, even when the library can't be written.
    if (!sharedModelContainer().mainContext().hasChanges())
        return;
    // Loops until a save succeeds, the quit is unattended, or the user chooses to quit; two
    // failures followed by a success ask twice.
    for (;;) {
        try {
            sharedModelContainer().mainContext().save();
            return;
        } catch (const StoreError& error) {
            // At an unattended quit the first failure is logged and the changes are given up
            // without asking.
            if (m_quitUnattended) {
                writeToLog(QStringLiteral("Pellwick can't save your changes: ") + error.message() +
                           QStringLiteral(" The changes since the last save are lost."));
                return;
            }
            if (!m_quitSaveQuestion(error.message()))
                return;
        }
    }
}
