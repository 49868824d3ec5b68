#include "app/LaunchOptions.h"
#include "app/PellwickApp.h"
#include "app/Updater.h"
#include "exchange/SampleData.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "platform/gui/QuitSignalHandler.h"
#include "platform/gui/SingleInstanceGuard.h"

#include <QApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

const QString testVariable = QStringLiteral("XCTestConfigurationFilePath");
const QString childArgument = QStringLiteral("--quit-save-child");
const QString childNotes = QStringLiteral("Typed but not yet saved");

QProcessEnvironment environmentWith(const QStringList& names)
{
    QProcessEnvironment environment;
    for (const QString& name : names)
        environment.insert(name, QStringLiteral("/tmp/whatever.xctestconfiguration"));
    return environment;
}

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
    QApplication app(argc, argv);
    QuitSignalHandler quitOnSignals;
    PellwickApp pellwick(LaunchOptions({QStringLiteral("pellwick")}, withoutTestVariable()));
    ModelContext& context = pellwick.sharedModelContainer().mainContext();
    auto client = Client::make(QStringLiteral("Acme"));
    context.insert(client);
    auto project = Project::make(QStringLiteral("Site"), client);
    pellwick.timer().startTracking(project);
    pellwick.timer().running()->setNotes(childNotes);
    std::puts("ready");
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QFile::remove(ModelContainer::defaultStorePath());
        Preferences::standard().clear();
    }

    void demoArgumentMatchedWhole_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("demo");
        QTest::newRow("none") << QStringList{QStringLiteral("pellwick")} << false;
        QTest::newRow("demo") << QStringList{QStringLiteral("pellwick"), QStringLiteral("-demo")} << true;
        QTest::newRow("demo later") << QStringList{QStringLiteral("pellwick"), QStringLiteral("-x"), QStringLiteral("-demo")}
                                    << true;
        QTest::newRow("longer") << QStringList{QStringLiteral("pellwick"), QStringLiteral("-demox")} << false;
        QTest::newRow("program name") << QStringList{QStringLiteral("-demo")} << false;
        QTest::newRow("double dash") << QStringList{QStringLiteral("pellwick"), QStringLiteral("--demo")} << false;
    }
    void demoArgumentMatchedWhole()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, demo);
        QCOMPARE(LaunchOptions(arguments, {}).isDemo(), demo);
    }

    void testVariableCountsWhenPresent()
    {
        QVERIFY(!LaunchOptions({}, environmentWith({QStringLiteral("XCTestConfiguration")})).isTestRun());
        QProcessEnvironment empty;
        empty.insert(testVariable, QString());
        QVERIFY(LaunchOptions({}, empty).isTestRun());
    }

    void startupStepsInOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("testRun");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("inMemory");
        const QStringList plain{QStringLiteral("pellwick")};
        const QStringList demo{QStringLiteral("pellwick"), QStringLiteral("-demo")};
        QTest::newRow("test run") << plain << true
                                  << QStringList{"standardDefaults", "ProfileStore", "TimerService", "restoreRunning",
                                                 "Updater", "saveOnTerminate"}
                                  << true;
        QTest::newRow("demo") << demo << false
                              << QStringList{"seedSampleData", "sampleDefaults", "ProfileStore", "TimerService",
                                             "restoreRunning", "observeSleepWake", "Updater", "saveOnTerminate"}
                              << true;
        QTest::newRow("demo in a test run")
            << demo << true
            << QStringList{"seedSampleData", "sampleDefaults", "ProfileStore", "TimerService", "restoreRunning",
                           "Updater", "saveOnTerminate"}
            << true;
        QTest::newRow("normal") << plain << false
                                << QStringList{"standardDefaults", "ProfileStore", "TimerService", "restoreRunning",
                                               "observeSleepWake", "startAutoBackup", "Updater", "saveOnTerminate"}
                                << false;
        QTest::newRow("-demox is normal")
            << QStringList{QStringLiteral("pellwick"), QStringLiteral("-demox")} << false
            << QStringList{"standardDefaults", "ProfileStore", "TimerService", "restoreRunning", "observeSleepWake",
                           "startAutoBackup", "Updater", "saveOnTerminate"}
            << false;
    }
    void startupStepsInOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, testRun);
        QFETCH(QStringList, steps);
        QFETCH(bool, inMemory);
        PellwickApp app(LaunchOptions(arguments, environmentWith(testRun ? QStringList{testVariable} : QStringList{})));
        QCOMPARE(app.startupSteps(), steps);
        QCOMPARE(app.sharedModelContainer().isStoredInMemoryOnly(), inMemory);
        QCOMPARE(QFile::exists(ModelContainer::defaultStorePath()), !inMemory);
        QCOMPARE(app.autoBackup() != nullptr, steps.contains(QStringLiteral("startAutoBackup")));
        QVERIFY(!app.updater().isEnabled());
        QCOMPARE(Updater::shared(), &app.updater());
    }

    void demoRunsOnTheSampleLibrary()
    {
        Preferences::standard().setValue(PreferenceKey::mainSection, QStringLiteral("Clients"));
        PellwickApp app(LaunchOptions({QStringLiteral("pellwick"), QStringLiteral("-demo")}, {}));
        ModelContext& context = app.sharedModelContainer().mainContext();
        QCOMPARE(context.fetchCount<Client>(), 3);
        // The sample library's running entry is adopted and ticks.
        QVERIFY(app.timer().running());
        QCOMPARE(app.timer().running()->notes(), QStringLiteral("Case study page"));
        QVERIFY(app.timer().isTicking());
        QCOMPARE(&app.profileDefaults(), &sampleDefaults());
        QVERIFY(!app.profiles().profile().name.isEmpty());
        // The real profile and library stay untouched; the views' preferences stay where they were.
        QVERIFY(!Preferences::standard().contains(PreferenceKey::businessProfile));
        QVERIFY(!QFile::exists(ModelContainer::defaultStorePath()));
        QCOMPARE(Preferences::standard().stringValue(PreferenceKey::mainSection),
                 QStringLiteral("Clients"));
    }

    void profileComesFromTheStandardDefaults()
    {
        BusinessProfile profile;
        profile.name = QStringLiteral("Studio Nord");
        saveBusinessProfile(profile, Preferences::standard());
        PellwickApp app(LaunchOptions({QStringLiteral("pellwick")}, environmentWith({testVariable})));
        QCOMPARE(app.profiles().profile().name, QStringLiteral("Studio Nord"));
    }

    void quitSavesAndTheNextLaunchAdoptsTheRunningEntry()
    {
        const LaunchOptions persistent({QStringLiteral("pellwick")}, {});
        Instant start = 0;
        {
            PellwickApp app(persistent);
            ModelContext& context = app.sharedModelContainer().mainContext();
            auto client = Client::make(QStringLiteral("Acme"));
            context.insert(client);
            auto project = Project::make(QStringLiteral("Site"), client);
            app.timer().startTracking(project);
            start = app.timer().running()->start();
            app.timer().running()->setNotes(QStringLiteral("half typed"));
            QVERIFY(context.hasChanges());
            app.saveOnTerminate();
            QVERIFY(!context.hasChanges());
        }
        PellwickApp next(persistent);
        QVERIFY(next.timer().running());
        QCOMPARE(next.timer().running()->start(), start);
        QCOMPARE(next.timer().running()->notes(), QStringLiteral("half typed"));
        QVERIFY(next.timer().isTicking());
    }

    void failedQuitSaveIsIgnored()
    {
        PellwickApp app(LaunchOptions({QStringLiteral("pellwick")}, environmentWith({testVariable})));
        ModelContext& context = app.sharedModelContainer().mainContext();
        context.insert(Client::make(QStringLiteral("Acme")));
        context.faults().save = true;
        app.saveOnTerminate();
        QVERIFY(context.hasChanges());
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
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {childArgument});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        while (!output.contains("ready") && child.waitForReadyRead(20000))
            output += child.readAllStandardOutput();
        QVERIFY2(output.contains("ready"), child.readAllStandardError().constData());
        QCOMPARE(::kill(static_cast<pid_t>(child.processId()), signalNumber), 0);
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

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
        SingleInstanceGuard first(QStringLiteral("Pellwick"), folder.path());
        QVERIFY(first.acquire());
        SingleInstanceGuard second(QStringLiteral("Pellwick"), folder.path());
        QVERIFY(!second.acquire());

        QSignalSpy activations(&first, &SingleInstanceGuard::activationRequested);
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        QTRY_COMPARE(socket.state(), QLocalSocket::ConnectedState);
        socket.write("activate\n");
        QTRY_COMPARE(activations.count(), 1);
        QTRY_VERIFY(socket.bytesAvailable() >= 3);
        QCOMPARE(socket.readAll(), QByteArray("ok\n"));

        // Anything else is not an activation.
        QLocalSocket stranger;
        stranger.connectToServer(first.socketPath());
        QTRY_COMPARE(stranger.state(), QLocalSocket::ConnectedState);
        stranger.write("please open everything\n");
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(activations.count(), 1);
    }

    void secondLaunchHandsOverAndLeaves()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../pellwick");
        if (!QFileInfo::exists(program))
            QSKIP("the pellwick program is not built");
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(testVariable, QStringLiteral("1"));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtime.path() + QStringLiteral("/Pellwick.socket")), 20000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGTERM), 0);
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == childArgument)
        return runQuitSaveChild(argc, argv);
    QApplication app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
