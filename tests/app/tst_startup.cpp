/*
 * Tests the program's start: how launch arguments and environment choose the startup steps and
 * whether the library stays in memory, how a demo keeps the user's preferences and data folder
 * untouched, what the built program prints for help, version and refused arguments, how quit
 * saves, and how a single running instance is kept. Some tests build a PellwickApp in this
 * process; others start the built program found beside the test binary, or start this same binary
 * with a child argument, and talk to them through standard streams, signals and a local socket. Qt
 * Test calls init before each test slot, clearing the default store file and the standard
 * preferences so no test inherits another's library or settings. main decides whether this process
 * runs the tests or acts as the signal-quit child.
 */
#include "BuildInfo.h"
#include "TestFiles.h"
#include "app/BusinessSettings.h"
#include "app/GeneralSettings.h"
#include "app/LaunchOptions.h"
#include "app/MainView.h"
#include "app/MainWindow.h"
#include "app/PellwickApp.h"
#include "app/SettingsView.h"
#include "app/Updater.h"
#include "app/WelcomeView.h"
#include "exchange/AutoBackup.h"
#include "exchange/SampleData.h"
#include "invoices/NewInvoiceSheet.h"
#include "invoicing/LogoStore.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/AppPaths.h"
#include "platform/FatalStop.h"
#include "platform/Preferences.h"
#include "platform/gui/FatalDialog.h"
#include "platform/gui/QuitSignalHandler.h"
#include "platform/gui/SingleInstanceGuard.h"

#include <QApplication>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

// Presence alone marks a test run: testVariableCountsWhenPresent shows that an empty value counts
// and that a similar name does not.
const QString testVariable = QStringLiteral("PELLWICK_TEST_RUN");
// When this is the first argument, main runs runQuitSaveChild instead of the tests;
// signalQuitSavesUnsavedNotes starts this very binary with it.
const QString childArgument = QStringLiteral("--quit-save-child");
// The child sets these notes on its running entry without saving, and the parent reads them back
// from the child's library to prove that the signal quit saved them.
const QString childNotes = QStringLiteral("Typed but not yet saved");

// Builds an environment holding nothing but the named variables, each set to "1"; for example
// {testVariable} yields just PELLWICK_TEST_RUN=1 and nothing from the system.
QProcessEnvironment environmentWith(const QStringList& names)
{
    QProcessEnvironment environment;
    for (const QString& name : names)
        environment.insert(name, QStringLiteral("1"));
    return environment;
}

// The test binary sits one folder below the built program; the tests that need the program skip
// when this path does not exist.
QString builtProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../pellwick");
}

// A start of the built program in a home of its own below `root` (its folders not made), with
// no display and no platform chosen: a program that needed a display would fail.
QProcessEnvironment withoutDisplay(const QString& root)
{
    // Starts from the system environment so that the rest of it still reaches the child, then
    // strips every variable that could give it a display or a platform plugin, and the test
    // variable so that it starts as a normal run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PELLWICK_TEST_RUN"})
        environment.remove(QString::fromLatin1(name));
    // Home and each XDG folder point below root without being created, so any file the program
    // wrote would leave an entry under root that the tests can find.
    environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    // For example "config" becomes XDG_CONFIG_HOME=<root>/config.
    for (const char* name : {"config", "data", "cache"})
        environment.insert(QStringLiteral("XDG_%1_HOME").arg(QString::fromLatin1(name).toUpper()),
                           root + QLatin1Char('/') + QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    return environment;
}

// The system environment minus the test variable, so the app or child started with it keeps a
// persistent library instead of an in-memory one.
QProcessEnvironment withoutTestVariable()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(testVariable);
    return environment;
}

// Child process: a persistent library in the given data folder, one running entry whose notes
// are changed without saving, then the event loop until a signal ends it.
int runQuitSaveChild(int argc, char* argv[])
{
    // The application object comes first because its event loop is what the signal ends at the
    // bottom of this function.
    QApplication app(argc, argv);
    QuitSignalHandler quitOnSignals;
    // No test variable, so the library is kept on disk, under the XDG_DATA_HOME that the parent
    // chose.
    PellwickApp pellwick(LaunchOptions({QStringLiteral("pellwick")}, withoutTestVariable()));
    ModelContext& context = pellwick.sharedModelContainer().mainContext();
    auto client = Client::make(QStringLiteral("Acme"));
    context.insert(client);
    auto project = Project::make(QStringLiteral("Site"), client);
    // Tracking creates the running entry whose notes are set below.
    pellwick.timer().startTracking(project);
    // The notes change after tracking starts and is not saved, so only a quit-time save can put it
    // into the library file.
    pellwick.timer().running()->setNotes(childNotes);
    // "ready" tells the parent that the entry exists and the loop is about to run; the flush
    // matters because standard output to a pipe is buffered, and without it the parent would wait
    // until its timeout.
    std::puts("ready");
    std::fflush(stdout);
    // Blocks until a signal ends the loop; its result becomes the exit code, which the parent
    // expects to be 0.
    return QApplication::exec();
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Removing the store file lets the tests that check whether it exists see only what their
        // own start made, and clearing the preferences drops any stored profile or section.
        QFile::remove(ModelContainer::defaultStorePath());
        Preferences::standard().clear();
    }

    // The rows show that "-demo" counts only as a whole argument after the first, which is taken
    // as the program name: "-demox", "--demo", or "-demo" standing first all give no demo.
    void demoArgumentMatchedWhole_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("demo");
        QTest::newRow("none") << QStringList{QStringLiteral("pellwick")} << false;
        QTest::newRow("demo") << QStringList{QStringLiteral("pellwick"), QStringLiteral("-demo")} << true;
        QTest::newRow("demo later") << QStringList{QStringLiteral("pellwick"), QStringLiteral("-x"),
                                                   QStringLiteral("-demo")}
                                    << true;
        QTest::newRow("longer") << QStringList{QStringLiteral("pellwick"), QStringLiteral("-demox")} << false;
        QTest::newRow("program name") << QStringList{QStringLiteral("-demo")} << false;
        QTest::newRow("double dash") << QStringList{QStringLiteral("pellwick"), QStringLiteral("--demo")} << false;
    }
    void demoArgumentMatchedWhole()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, demo);
        // An empty environment, so only the arguments decide.
        QCOMPARE(LaunchOptions(arguments, {}).isDemo(), demo);
    }

    void testVariableCountsWhenPresent()
    {
        // A variable whose name only resembles the test variable does not make a test run.
        QVERIFY(!LaunchOptions({}, environmentWith({QStringLiteral("PELLWICK_TEST")})).isTestRun());
        QProcessEnvironment empty;
        empty.insert(testVariable, QString());
        QVERIFY(LaunchOptions({}, empty).isTestRun());
    }

    // Each row gives the arguments, whether the test variable is set, the expected step names in
    // order and whether the library stays in memory. In these rows observeSleepWake appears only
    // without the test variable, a demo puts seedSampleData and sampleDefaults where
    // standardPreferences stands, and only the normal rows start the auto backup and keep the
    // library on disk.
    void startupStepsInOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("testRun");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("inMemory");
        const QStringList plain{QStringLiteral("pellwick")};
        const QStringList demo{QStringLiteral("pellwick"), QStringLiteral("-demo")};
        QTest::newRow("test run") << plain << true
                                  << QStringList{"standardPreferences", "ProfileStore", "TimerService",
                                                 "restoreRunning",      "Updater",      "saveOnTerminate"}
                                  << true;
        QTest::newRow("demo") << demo << false
                              << QStringList{"seedSampleData", "sampleDefaults",   "ProfileStore", "TimerService",
                                             "restoreRunning", "observeSleepWake", "Updater",      "saveOnTerminate"}
                              << true;
        QTest::newRow("demo in a test run")
            << demo << true << QStringList{"seedSampleData", "sampleDefaults", "ProfileStore",   "TimerService",
                                           "restoreRunning", "Updater",        "saveOnTerminate"}
            << true;
        QTest::newRow("normal")
            << plain << false
            << QStringList{"standardPreferences", "ProfileStore",    "TimerService", "restoreRunning",
                           "observeSleepWake",    "startAutoBackup", "Updater",      "saveOnTerminate"}
            << false;
        QTest::newRow("-demox is normal")
            << QStringList{QStringLiteral("pellwick"), QStringLiteral("-demox")} << false
            << QStringList{"standardPreferences", "ProfileStore",    "TimerService", "restoreRunning",
                           "observeSleepWake",    "startAutoBackup", "Updater",      "saveOnTerminate"}
            << false;
    }
    void startupStepsInOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, testRun);
        QFETCH(QStringList, steps);
        QFETCH(bool, inMemory);
        // testRun chooses between an environment holding only the test variable and an empty one.
        PellwickApp app(LaunchOptions(arguments, environmentWith(testRun ? QStringList{testVariable} : QStringList{})));
        QCOMPARE(app.startupSteps(), steps);
        QCOMPARE(app.sharedModelContainer().isStoredInMemoryOnly(), inMemory);
        // init removed the store file, so a file here was made by this start, and it must exist
        // exactly when the library is not in memory.
        QCOMPARE(QFile::exists(ModelContainer::defaultStorePath()), !inMemory);
        QCOMPARE(app.autoBackup() != nullptr, steps.contains(QStringLiteral("startAutoBackup")));
        // The updater is disabled in every row, and the shared updater is this app's own.
        QVERIFY(!app.updater().isEnabled());
        QCOMPARE(Updater::shared(), &app.updater());
    }

    // The demo reads and writes only its own preferences and keeps what a library keeps beside
    // it in a throwaway folder: the user's settings stay byte for byte, no data folder appears.
    void demoRunsOnTheSampleLibrary()
    {
        // Writing a value first makes sure a settings file exists, so that it can be compared byte
        // for byte after the demo.
        Preferences::standard().setValue(PreferenceKey::mainSection, QStringLiteral("Clients"));
        const QByteArray settings = readFile(Preferences::standardFilePath());
        const QString dataFolder = AppPaths::dataFolder();
        // With the data folder removed, its reappearance could only come from the demo, which the
        // checks below rule out.
        QVERIFY(QDir(dataFolder).removeRecursively());
        QTemporaryDir images;
        const QString logo = images.filePath(QStringLiteral("logo.png"));
        // A small image saved as a PNG gives LogoStore a real file to take in.
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(logo));
        {
            // The inner scope destroys the app before the final checks, so whatever the demo
            // leaves behind after it ends is visible.
            PellwickApp app(LaunchOptions({QStringLiteral("pellwick"), QStringLiteral("-demo")}, {}));
            ModelContext& context = app.sharedModelContainer().mainContext();
            // The sample library holds three clients.
            QCOMPARE(context.fetchCount<Client>(), 3);
            // The sample library's running entry is adopted and ticks.
            QVERIFY(app.timer().running());
            QCOMPARE(app.timer().running()->notes(), QStringLiteral("Case study page"));
            QVERIFY(app.timer().isTicking());
            // The app's preferences are the sample defaults object itself, not the standard
            // preferences.
            QCOMPARE(&app.preferences(), &sampleDefaults());
            QVERIFY(!app.profiles().profile().name.isEmpty());

            // The welcome pages start afresh and their mark goes to the demo's own preferences.
            app.showWindows();
            MainView* main = app.mainWindow().mainView();
            // The welcome sheet can appear only after events are processed, so the check retries
            // until it is visible.
            QTRY_VERIFY(main->welcomeSheet() && main->welcomeSheet()->isVisible());
            main->welcomeSheet()->done(QDialog::Accepted);
            QVERIFY(sampleDefaults().boolValue(PreferenceKey::didOnboard));
            app.screenEnvironment().navigate(SidebarItem::invoices);
            // The section is written to the demo's preferences, while the user's file keeps the
            // "Clients" written at the start.
            QCOMPARE(sampleDefaults().stringValue(PreferenceKey::mainSection), QStringLiteral("Invoices"));
            // A logo and the snapshot folder land in the throwaway folder.
            LogoStore::saveLogo(logo);
            QVERIFY(LogoStore::loadLogo());
            // The snapshot folder lies outside the user's data folder, and the data folder has not
            // been recreated by the logo save either.
            QVERIFY(!AutoBackup::autoBackupFolder().startsWith(dataFolder));
            QVERIFY(!QFileInfo::exists(dataFolder));
        }
        // After the app is gone the user's settings file is unchanged, no store file exists, the
        // data folder path is the same as before and the logo cannot be loaded, since it went with
        // the throwaway folder.
        QCOMPARE(readFile(Preferences::standardFilePath()), settings);
        QVERIFY(!QFile::exists(ModelContainer::defaultStorePath()));
        QVERIFY(!QFileInfo::exists(dataFolder));
        QCOMPARE(AppPaths::dataFolder(), dataFolder);
        QVERIFY(!LogoStore::loadLogo());
    }

    // The built program, as a Linux program answers: help and the version without a display and
    // without touching a file, even beside Qt's own options.
    void helpAndVersionNeedNoDisplay_data()
    {
        // Each row gives the arguments and the expected output: the start of the usage text, or
        // the whole version line.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("answer");
        const QString usage = QStringLiteral("Usage: pellwick [options] [-demo]\n");
        // The version line is built from BuildInfo, so the test follows whatever version was
        // built.
        const QString version = QStringLiteral("Pellwick ") + QString::fromUtf8(BuildInfo::shortVersion) + u'\n';
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << usage;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << usage;
        QTest::newRow("-help") << QStringList{QStringLiteral("-help")} << usage;
        // "-platform xcb" is Qt's own option together with its value; the help must still answer
        // even though that platform would need a display, and "-demo" beside it starts nothing.
        QTest::newRow("beside Qt's options and -demo")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-demo"),
                           QStringLiteral("--help")}
            << usage;
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << version;
    }
    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, answer);
        if (!QFileInfo::exists(builtProgram()))
            QSKIP("the pellwick program is not built");
        QTemporaryDir root;
        QProcess run;
        // The folders under root are not made, so the emptiness check at the end catches any
        // folder the program created.
        run.setProcessEnvironment(withoutDisplay(root.path()));
        run.start(builtProgram(), arguments);
        // Waits at most 20 seconds; a program blocked waiting for a display would fail here.
        QVERIFY(run.waitForFinished(20000));
        const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
        // Nothing may appear on standard error, not even a Qt warning about the missing display.
        QCOMPARE(run.readAllStandardError(), QByteArray());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        // For help only the first line and two option names are checked, so the rest of the text
        // can change; the version line must match in full.
        if (answer.startsWith(QStringLiteral("Usage:"))) {
            QVERIFY2(output.startsWith(answer), qPrintable(output));
            QVERIFY(output.contains(QStringLiteral("--version")));
            // A newline and two spaces before "-demo" show that it is listed on an option line of
            // its own.
            QVERIFY(output.contains(QStringLiteral("\n  -demo ")));
        } else {
            QCOMPARE(output, answer);
        }
        // Hidden entries are included, so no dot folder under the fake home escapes the check.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // What the program does not take is refused with a message, before any file is touched.
    void unknownArgumentsAreRefused_data()
    {
        // Each row gives the arguments and the message expected after "pellwick: ".
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")}
                                        << QStringLiteral("Unknown option 'bogus'.");
        QTest::newRow("-demox") << QStringList{QStringLiteral("-demox")} << QStringLiteral("Unknown option 'demox'.");
        QTest::newRow("--demo") << QStringList{QStringLiteral("--demo")} << QStringLiteral("Unknown option 'demo'.");
        // A valid "-demo" does not hide the unknown "-x" after it.
        QTest::newRow("beside -demo") << QStringList{QStringLiteral("-demo"), QStringLiteral("-x")}
                                      << QStringLiteral("Unknown option 'x'.");
        // An argument without a dash is refused with a different message from an unknown option.
        QTest::newRow("a file") << QStringList{QStringLiteral("hours.csv")}
                                << QStringLiteral("Unexpected argument 'hours.csv'.");
    }
    void unknownArgumentsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        if (!QFileInfo::exists(builtProgram()))
            QSKIP("the pellwick program is not built");
        QTemporaryDir root;
        QProcess run;
        run.setProcessEnvironment(withoutDisplay(root.path()));
        // Qt's platform option goes before each row's arguments, so the refusal is tested with Qt
        // options present and is not caused by them.
        run.start(builtProgram(), QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + arguments);
        QVERIFY(run.waitForFinished(20000));
        QCOMPARE(run.readAllStandardOutput(), QByteArray());
        // Standard error holds exactly the message and the hint, and standard output stays empty.
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardError()),
                 QStringLiteral("pellwick: ") + message +
                     QStringLiteral("\nTry 'pellwick --help' for more information.\n"));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        // A refused argument ends with exit code 2, not 0 or a crash.
        QCOMPARE(run.exitCode(), 2);
        // No configuration or data folder for the program appeared under root.
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("config/Pellwick"))));
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("data/Pellwick"))));
    }

    // A demo run of the built program, with Qt's own options beside "-demo": the user's settings
    // stay byte for byte, no data folder appears and the throwaway folder goes at quit.
    void aDemoRunLeavesTheUsersFilesAlone()
    {
        if (!QFileInfo::exists(builtProgram()))
            QSKIP("the pellwick program is not built");
        QTemporaryDir root;
        // Unlike in the help tests these folders are made, since the demo really starts and shows
        // its window offscreen.
        for (const char* folder : {"home", "config/Pellwick", "data", "cache", "runtime", "tmp"})
            QVERIFY(QDir().mkpath(root.filePath(QString::fromLatin1(folder))));
        // The runtime folder is made owner-only, the mode Qt checks for on XDG_RUNTIME_DIR.
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The user's own settings file, with known content to compare byte for byte at the end.
        const QString settings = root.filePath(QStringLiteral("config/Pellwick/Pellwick.conf"));
        const QByteArray stored = "[General]\ndidOnboard=false\nmainSection=Clients\n";
        {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stored);
        }
        QProcess run;
        run.setProcessEnvironment(withoutDisplay(root.path()));
        run.start(builtProgram(), {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
                                   QStringLiteral("Fusion"), QStringLiteral("-demo")});
        // If a check fails part way, the guard kills the program and waits for it, so no demo
        // process outlives the test.
        const auto cleanup = qScopeGuard([&run] {
            run.kill();
            run.waitForFinished(10000);
        });
        // The demo keeps its own settings file beside the user's; businessProfile appearing in it
        // shows that the demo has started and written its preferences.
        const QString demoSettings = root.filePath(QStringLiteral("config/Pellwick/PellwickDemo.conf"));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(demoSettings).contains("businessProfile"), 30000);
        QCOMPARE(run.state(), QProcess::Running);
        // The throwaway folder lives under TMPDIR, so the tmp folder has an entry while the demo
        // runs.
        QVERIFY(!QDir(root.filePath(QStringLiteral("tmp"))).isEmpty());
        // On Unix terminate sends SIGTERM; the demo must then exit normally with code 0 and remove
        // its throwaway folder.
        run.terminate();
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(readFile(settings), stored);
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("data/Pellwick"))));
        QVERIFY(QDir(root.filePath(QStringLiteral("tmp"))).isEmpty());
    }

    // The settings window opens on the tab it showed last, except where a screen asks for the
    // Business tab (the new-invoice sheet's warning about an empty business name).
    void settingsOpenOnTheAskedTab()
    {
        // A demo launch, so the test needs no stored library.
        PellwickApp app(LaunchOptions({QStringLiteral("pellwick"), QStringLiteral("-demo")}, {}));
        const ScreenEnvironment environment = app.screenEnvironment();
        environment.openSettings(SettingsTab::lastShown);
        SettingsView* settings = nullptr;
        // Looks through the top-level widgets for the settings window, keeping the first match.
        for (QWidget* window : QApplication::topLevelWidgets())
            settings = settings ? settings : qobject_cast<SettingsView*>(window);
        QVERIFY(settings && settings->isVisible());
        // Choosing General and then closing the window means the next lastShown open has to bring
        // General back.
        settings->tabs()->setCurrentWidget(settings->generalSettings());
        settings->close();

        environment.openSettings(SettingsTab::lastShown);
        QCOMPARE(settings->tabs()->currentWidget(), settings->generalSettings());
        // Asking for the business tab overrides the last shown tab and shows the window again.
        environment.openSettings(SettingsTab::business);
        QVERIFY(settings->isVisible());
        QCOMPARE(settings->tabs()->currentWidget(), settings->businessSettings());
    }

    // The clients screen invoices a client on the invoices screen's sheet, which the shell lends it.
    void shellLendsTheNewInvoiceSheet()
    {
        PellwickApp app(LaunchOptions({QStringLiteral("pellwick"), QStringLiteral("-demo")}, {}));
        // The first client that the demo library returns.
        const ClientPtr client = app.sharedModelContainer().mainContext().fetch<Client>({}).front();
        // The sheet is made without a parent, and the unique_ptr deletes it when the test ends.
        std::unique_ptr<QDialog> sheet(app.screenEnvironment().makeNewInvoiceSheet(client, {}, nullptr));
        // qobject_cast gives null for any other dialog class, so the check proves that the sheet
        // is a NewInvoiceSheet.
        auto* invoiceSheet = qobject_cast<NewInvoiceSheet*>(sheet.get());
        QVERIFY(invoiceSheet);
        invoiceSheet->show();
        QCOMPARE(invoiceSheet->form().client(), client);
    }

    void profileComesFromTheStandardDefaults()
    {
        BusinessProfile profile;
        profile.name = QStringLiteral("Studio Nord");
        // Saved into the standard preferences; a test run that is not a demo reads its profile
        // from them.
        saveBusinessProfile(profile, Preferences::standard());
        PellwickApp app(LaunchOptions({QStringLiteral("pellwick")}, environmentWith({testVariable})));
        QCOMPARE(app.profiles().profile().name, QStringLiteral("Studio Nord"));
    }

    void quitSavesAndTheNextLaunchAdoptsTheRunningEntry()
    {
        // An empty environment holds no test variable, so both apps below open the same library
        // file on disk.
        const LaunchOptions persistent({QStringLiteral("pellwick")}, {});
        Instant start = 0;
        {
            PellwickApp app(persistent);
            ModelContext& context = app.sharedModelContainer().mainContext();
            auto client = Client::make(QStringLiteral("Acme"));
            context.insert(client);
            auto project = Project::make(QStringLiteral("Site"), client);
            app.timer().startTracking(project);
            // The start time is kept to prove that the next launch adopts this very entry, not a
            // new one.
            start = app.timer().running()->start();
            app.timer().running()->setNotes(QStringLiteral("half typed"));
            QVERIFY(context.hasChanges());
            // Called directly, as the quit path would call it; afterwards no unsaved change
            // remains.
            app.saveOnTerminate();
            QVERIFY(!context.hasChanges());
        }
        // A second app with the same options reopens the stored library and adopts the running
        // entry, which is still running and ticks.
        PellwickApp next(persistent);
        QVERIFY(next.timer().running());
        QCOMPARE(next.timer().running()->start(), start);
        QCOMPARE(next.timer().running()->notes(), QStringLiteral("half typed"));
        QVERIFY(next.timer().isTicking());
    }

    // A failed quit-time save asks: trying again saves once the store takes it; quitting anyway
    // leaves the changes unsaved, and so does an unattended quit, without asking.
    void aFailedQuitSaveIsAChoice()
    {
        // A test run keeps the library in memory, so the injected faults touch no file.
        PellwickApp app(LaunchOptions({QStringLiteral("pellwick")}, environmentWith({testVariable})));
        ModelContext& context = app.sharedModelContainer().mainContext();
        context.insert(Client::make(QStringLiteral("Acme")));
        // While this flag is set, every save fails with the reason checked below.
        context.faults().save = true;
        QStringList asked;
        // Returning true means trying again. The trace: the first save fails and the question is
        // asked once; the retry fails and it is asked a second time, which clears the fault; the
        // third save succeeds, so it was asked twice and nothing is left unsaved.
        app.setQuitSaveQuestion([&](const QString& reason) {
            asked << reason;
            if (asked.size() == 2)
                context.faults().save = false;
            return true;
        });
        app.saveOnTerminate();
        QCOMPARE(asked, QStringList(2, QStringLiteral("The save failed (injected fault).")));
        QVERIFY(!context.hasChanges());

        context.insert(Client::make(QStringLiteral("Globex")));
        context.faults().save = true;
        asked.clear();
        // Returning false means quitting anyway: asked once, with the changes left unsaved.
        app.setQuitSaveQuestion([&](const QString& reason) {
            asked << reason;
            return false;
        });
        app.saveOnTerminate();
        QCOMPARE(asked.size(), 1);
        QVERIFY(context.hasChanges());

        // At the session's end no one is there to answer: nothing is asked.
        asked.clear();
        // The fault is still set here, yet an unattended quit fails without asking and keeps the
        // changes.
        app.setQuitUnattended();
        app.saveOnTerminate();
        QVERIFY(asked.isEmpty());
        QVERIFY(context.hasChanges());
    }

    // A stored profile that does not read is copied aside before anything writes over it, and
    // the user is told once.
    void anUnreadableProfileIsKeptAsideAndToldOnce()
    {
        // The stored profile holds the invoice number as a string; the profile store does not read
        // it, and the app starts with an empty BusinessProfile.
        const QByteArray stored = R"({"name":"Studio Nord","nextInvoiceNumber":"42"})";
        Preferences::standard().setValue(PreferenceKey::businessProfile, stored);
        const LaunchOptions options({QStringLiteral("pellwick")}, environmentWith({testVariable}));
        QStringList warnings;
        {
            PellwickApp app(options);
            // The presenter is set before showWindows, so the warning is collected in the list
            // where the test can count it.
            app.setWarningPresenter([&warnings](const QString& text) { warnings << text; });
            QCOMPARE(app.profiles().profile(), BusinessProfile{});
            app.showWindows();
            // The copy's file name starts with "profile-unreadable-", it holds exactly the stored
            // bytes, and the warning names its path with native separators.
            const QString copy = app.profiles().unreadableCopy();
            QVERIFY(QFileInfo(copy).fileName().startsWith(QStringLiteral("profile-unreadable-")));
            QFile file(copy);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), stored);
            QCOMPARE(warnings.size(), 1);
            QVERIFY(warnings.front().contains(QDir::toNativeSeparators(copy)));
        }
        // A second launch with the same options makes no new copy and gives no second warning.
        PellwickApp again(options);
        again.setWarningPresenter([&warnings](const QString& text) { warnings << text; });
        again.showWindows();
        QCOMPARE(again.profiles().unreadableCopy(), QString());
        QCOMPARE(warnings.size(), 1);
    }

    void signalQuitSavesUnsavedNotes_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalQuitSavesUnsavedNotes()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QProcess child;
        QProcessEnvironment environment = withoutTestVariable();
        // The child's library goes into a temporary data folder, and the environment has no test
        // variable, so the library is kept on disk.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        child.setProcessEnvironment(environment);
        // Starts this same test binary; main sees the child argument and runs runQuitSaveChild.
        child.start(QCoreApplication::applicationFilePath(), {childArgument});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // Collects standard output until "ready" arrives or 20 seconds pass with no new output.
        while (!output.contains("ready") && child.waitForReadyRead(20000))
            output += child.readAllStandardOutput();
        QVERIFY2(output.contains("ready"), child.readAllStandardError().constData());
        // ::kill sends the chosen signal straight to the child, since QProcess offers terminate
        // only for SIGTERM.
        QCOMPARE(::kill(static_cast<pid_t>(child.processId()), signalNumber), 0);
        QVERIFY(child.waitForFinished(20000));
        // A normal exit with code 0 shows that the signal ended the event loop instead of killing
        // the process.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        // Opens the file the child kept under its data folder, in Pellwick/Pellwick.sqlite.
        auto library = ModelContainer::open(data.path() + QStringLiteral("/Pellwick/Pellwick.sqlite"));
        const auto entries = library->mainContext().fetch<TimeEntry>();
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries.front()->notes(), childNotes);
        // Nothing is stopped at quit.
        QVERIFY(entries.front()->isRunning());
    }

    void guardAnswersALaterLaunch()
    {
        QTemporaryDir folder;
        // Both guards use the same name and folder: the first acquires the instance, and the
        // second fails and reports that it is held elsewhere.
        SingleInstanceGuard first(QStringLiteral("Pellwick"), folder.path());
        QVERIFY(first.acquire());
        SingleInstanceGuard second(QStringLiteral("Pellwick"), folder.path());
        QVERIFY(!second.acquire());
        QVERIFY(second.isHeldElsewhere());

        // Counts the activation requests that the first guard receives over its socket.
        QSignalSpy activations(&first, &SingleInstanceGuard::activationRequested);
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        QTRY_COMPARE(socket.state(), QLocalSocket::ConnectedState);
        // An "activate" line makes exactly one activation, and the guard replies "ok\n", whose
        // three bytes the test waits for.
        socket.write("activate\n");
        QTRY_COMPARE(activations.count(), 1);
        QTRY_VERIFY(socket.bytesAvailable() >= 3);
        QCOMPARE(socket.readAll(), QByteArray("ok\n"));

        // Anything else is not an activation.
        QLocalSocket stranger;
        stranger.connectToServer(first.socketPath());
        QTRY_COMPARE(stranger.state(), QLocalSocket::ConnectedState);
        // Any other line is answered by closing the connection, and the activation count stays at
        // 1.
        stranger.write("please open everything\n");
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(activations.count(), 1);
    }

    // The lock lives beside the library: a launch from another login (another runtime folder)
    // cannot reach the first one's window and is refused with a message, never run beside it.
    void aLaunchFromAnotherRuntimeFolderIsRefused()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../pellwick");
        if (!QFileInfo::exists(program))
            QSKIP("the pellwick program is not built");
        QTemporaryDir firstRuntime;
        QTemporaryDir secondRuntime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test variable keeps both launches' libraries in memory; only the runtime folder
        // differs between them.
        environment.insert(testVariable, QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), firstRuntime.path());
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        // The socket file in the runtime folder shows that the first launch holds the instance.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(firstRuntime.path() + QStringLiteral("/Pellwick.socket")), 20000);

        // The second launch shares the first's data folder but not its runtime folder, so it
        // cannot reach the first's socket.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), secondRuntime.path());
        QProcess second;
        second.setProcessEnvironment(environment);
        // Reads standard error until one full line has arrived.
        second.setReadChannel(QProcess::StandardError);
        second.start(program, {});
        QByteArray message;
        while (!message.contains('\n') && second.waitForReadyRead(20000))
            message += second.readAllStandardError();
        // The same message waits in a dialog; the test does not answer it.
        second.kill();
        second.waitForFinished(20000);
        QVERIFY2(message.startsWith("Pellwick is already running with the library in "), message.constData());
        // The refused launch made no socket in its own runtime folder.
        QVERIFY(!QFileInfo::exists(secondRuntime.path() + QStringLiteral("/Pellwick.socket")));

        // Ends the first launch with SIGTERM, as a logout would.
        QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGTERM), 0);
        QVERIFY(first.waitForFinished(20000));
    }

    // A library that does not open stops the start with a message waiting for the user; a
    // logout (SIGTERM) still ends the program then, and the file is left as it was.
    void aFatalStartEndsOnSIGTERM()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../pellwick");
        if (!QFileInfo::exists(program))
            QSKIP("the pellwick program is not built");
        QTemporaryDir home;
        // A data folder whose library file holds text that no library reads.
        const QString folder = home.filePath(QStringLiteral("data/Pellwick"));
        QVERIFY(QDir().mkpath(folder));
        // A hundred copies of one text line, kept in memory to compare the file with afterwards.
        const QByteArray garbage = QByteArray("not a library\n").repeated(100);
        QFile library(folder + QStringLiteral("/Pellwick.sqlite"));
        QVERIFY(library.open(QIODevice::WriteOnly));
        library.write(garbage);
        library.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A real start: a test run would keep its library in memory.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        // The runtime folder is the temporary home, so the instance socket stays inside it.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.remove(testVariable);

        QProcess stopped;
        stopped.setProcessEnvironment(environment);
        stopped.setReadChannel(QProcess::StandardError);
        stopped.start(program, {});
        // If a check fails, the stopped program is killed and waited for, so it does not outlive
        // the test.
        const auto cleanup = qScopeGuard([&stopped] {
            stopped.kill();
            stopped.waitForFinished(10000);
        });
        QByteArray output;
        // The start of the message the program writes to standard error before it waits for the
        // user.
        const QByteArray told = "Could not create ModelContainer: ";
        while (!output.contains(told) && stopped.waitForReadyRead(20000))
            output += stopped.readAllStandardError();
        QVERIFY2(output.contains(told), output.constData());
        // SIGTERM must end the program within 10 seconds, and the library file must still hold
        // exactly what was written.
        QCOMPARE(::kill(static_cast<pid_t>(stopped.processId()), SIGTERM), 0);
        QVERIFY(stopped.waitForFinished(10000));
        QVERIFY(library.open(QIODevice::ReadOnly));
        QCOMPARE(library.readAll(), garbage);
    }

    void aFatalStartIsShownInADialog()
    {
        // Writes text that no library reads at the default store path; init removes the file
        // before the next test.
        QFile library(ModelContainer::defaultStorePath());
        QDir().mkpath(QFileInfo(library).absolutePath());
        QVERIFY(library.open(QIODevice::WriteOnly));
        library.write(QByteArray("not a library\n").repeated(100));
        library.close();
        QString shown;
        // The presenter records the message and throws, so makeModelContainer leaves through the
        // exception and the test process keeps running.
        FatalStop::setPresenter([&shown](const QString& message) {
            shown = message;
            // Leaves before the exit, so the test goes on.
            throw std::runtime_error("presented");
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, makeModelContainer(false));
        // An empty presenter puts the default back for the tests that follow.
        FatalStop::setPresenter({});
        QVERIFY2(shown.startsWith(
                     QStringLiteral("Could not create ModelContainer: The file is not a Pellwick library")),
                 qPrintable(shown));

        // The interface's presenter: the text as it stands, in a dialog with one button.
        QString dialogText;
        // A zero-delay timer runs once show has started its modal loop; it finds the box as the
        // active modal widget, checks that the text is plain and that there is one button, and
        // accepts it so that show returns.
        QTimer::singleShot(0, [&dialogText] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(box->buttons().size(), 1);
            dialogText = box->text();
            box->accept();
        });
        // The text contains markup, which the plain text format shows as it stands.
        FatalDialog::show(QStringLiteral("Could not create ModelContainer: <b>x</b>"));
        QCOMPARE(dialogText, QStringLiteral("Could not create ModelContainer: <b>x</b>"));
    }

    void secondLaunchHandsOverAndLeaves()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../pellwick");
        if (!QFileInfo::exists(program))
            QSKIP("the pellwick program is not built");
        QTemporaryDir runtime;
        // The runtime folder gets the owner-only mode that Qt checks for on XDG_RUNTIME_DIR.
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(testVariable, QStringLiteral("1"));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        // The socket file shows that the first launch holds the instance before the second one
        // starts.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtime.path() + QStringLiteral("/Pellwick.socket")), 20000);

        QProcess second;
        second.setProcessEnvironment(environment);
        // With the same runtime folder, the second launch finds the first's socket, hands over to
        // it and leaves with code 0, while the first keeps running.
        second.start(program, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        // SIGTERM must end the first launch normally, with code 0.
        QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGTERM), 0);
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }
};

int main(int argc, char* argv[])
{
    // The child argument is checked before any QApplication is made, because runQuitSaveChild
    // makes its own; argc above 1 guards the read of argv[1].
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == childArgument)
        return runQuitSaveChild(argc, argv);
    QApplication app(argc, argv);
    StartupTest test;
    // argc and argv are passed on, so Qt Test's own command-line options still work.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
