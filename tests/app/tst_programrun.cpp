// The built program run as a user's session runs it (offscreen, in a private HOME): what it does
// when a question or warning waits and the session ends, with a settings file it can't read, on
// a full disk, and when the session ends while the busy dialog writes the library.
#include "app/GeneralSettings.h"
#include "app/LaunchOptions.h"
#include "app/LoginItem.h"
#include "app/PellwickApp.h"
#include "exchange/BackupExporter.h"
#include "model/Client.h"
#include "model/ModelContainer.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "platform/gui/QuitSignalHandler.h"
#include "platform/gui/SingleInstanceGuard.h"

#include "FileSizeLimit.h"
#include "ReadOnlyPath.h"
#include "TestDesktopServices.h"
#include "TestFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The unprivileged account the program runs under when the test runs as root, whom file modes
// do not stop.
constexpr uid_t nobody = 65534;

// A private HOME with the usual folders; under /tmp, so another account can be let in.
struct Home
{
    QTemporaryDir dir{QStringLiteral("/tmp/pellwick-run-XXXXXX")};

    QString path(const QString& relative) const { return dir.filePath(relative); }
    QString library() const { return path(QStringLiteral("data/Pellwick/Pellwick.sqlite")); }
    QString settings() const { return path(QStringLiteral("config/Pellwick/Pellwick.conf")); }

    Home()
    {
        for (const char* folder : {"home", "config/Pellwick", "data/Pellwick", "cache", "runtime"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        QFile::setPermissions(path(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("PELLWICK_TEST_RUN"));
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("home")));
        return environment;
    }

    // Everything in it becomes the unprivileged account's.
    bool handOver() const
    {
        bool done = ::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        done = done && ::chown(QFile::encodeName(dir.path()).constData(), nobody, nobody) == 0;
        while (it.hasNext())
            done = done && ::lchown(QFile::encodeName(it.next()).constData(), nobody, nobody) == 0;
        return done;
    }
};

// A library with two entries left open (a crash, say): at start the older one is ended and the
// library saved.
void writeLibraryWithTwoOpenEntries(const QString& path)
{
    auto container = ModelContainer::open(path);
    ModelContext& context = container->mainContext();
    auto project = Project::make(QStringLiteral("Site"), nullptr);
    context.insert(project);
    context.insert(TimeEntry::make(1741939200, project));
    context.insert(TimeEntry::make(1741942800, project));
    context.save();
}

// The settings of a user with a business profile (about the size of a real one).
QByteArray settingsWithProfile()
{
    return QByteArrayLiteral("[General]\n"
                             "businessProfile=\"@ByteArray({\\\"address\\\":\\\"Hafenstrasse 1\\\\n20457 Hamburg\\\","
                             "\\\"email\\\":\\\"studio@nord.example\\\",\\\"invoicePrefix\\\":\\\"SN\\\","
                             "\\\"name\\\":\\\"Studio Nord\\\",\\\"nextInvoiceNumber\\\":42})\"\n"
                             "didOnboard=true\n"
                             "mainSection=Invoices\n");
}

const QString busyWriteChild = QStringLiteral("--busy-write-child");
const QString looseProjectName = QStringLiteral("Loose ends");
// Enough rows that writing them keeps the busy dialog up for a while.
constexpr qsizetype manyEntries = 300'000;

Instant entryStart(qsizetype row)
{
    return 1735722000 + Instant(row) * 3600;
}

// A CSV export of `rows` half-hour entries, one an hour.
QByteArray csvWithManyEntries(qsizetype rows)
{
    QByteArray csv = "Date,Start,End,Client,Project,Notes,Hours\r\n";
    for (qsizetype row = 0; row < rows; ++row) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(entryStart(row)), QTimeZone::utc());
        csv += start.toString(Qt::ISODate).left(10).toLatin1() + ',' + start.toString(Qt::ISODate).toLatin1() + ',' +
               start.addSecs(1800).toString(Qt::ISODate).toLatin1() + ",Acme,Site,,0.50\r\n";
    }
    return csv;
}

// A backup of one client with `rows` entries.
QByteArray backupWithManyEntries(qsizetype rows)
{
    auto container = ModelContainer::inMemory();
    ModelContext& context = container->mainContext();
    auto project = Project::make(QStringLiteral("Site"), Client::make(QStringLiteral("Acme")));
    context.insert(project);
    for (qsizetype row = 0; row < rows; ++row) {
        auto entry = TimeEntry::make(entryStart(row), project);
        entry->setEnd(entryStart(row) + 1800);
        context.insert(entry);
    }
    return BackupExporter::encodeBackup(BackupExporter::makeBackup(context, BusinessProfile{}, entryStart(rows)));
}

// Child process: the program on the library of its data folder, with a project added but not yet
// saved, imports the CSV file or restores the backup (argument 2: "csv" or "backup", argument 3:
// the file) through the settings' busy dialog, and says "writing" once the library is written.
int runBusyWriteChild(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QuitSignalHandler quitOnSignals;
    PellwickApp pellwick(LaunchOptions::current());
    QObject::connect(&quitOnSignals, &QuitSignalHandler::quitRequested, &pellwick, &PellwickApp::setQuitUnattended);
    ModelContext& context = pellwick.sharedModelContainer().mainContext();
    context.insert(Project::make(looseProjectName, nullptr));
    TestDesktopServices desktop;
    desktop.answer = arguments.value(3);
    GeneralSettings general(pellwick.profiles(), context, pellwick.preferences(), desktop, LoginItem::standard(),
                            nullptr);
    QTimer watch;
    watch.callOnTimeout([&] {
        if (!context.isWriting())
            return;
        std::fputs("writing\n", stderr);
        std::fflush(stderr);
        watch.stop();
    });
    watch.start(1);
    QTimer::singleShot(0, &general, [&] {
        if (arguments.value(2) == u"csv")
            general.importCSV();
        else
            general.restoreBackup();
    });
    return QApplication::exec();
}

class Program
{
public:
    explicit Program(const Home& home, bool asNobody = false) : Program(home, builtProgram(), {}, asNobody) {}
    Program(const Home& home, const QString& program, const QStringList& arguments, bool asNobody = false)
    {
        m_process.setProcessEnvironment(home.environment());
        m_process.setReadChannel(QProcess::StandardError);
        if (asNobody) {
            m_process.start(QStringLiteral("setpriv"),
                            QStringList{QStringLiteral("--reuid=%1").arg(nobody),
                                        QStringLiteral("--regid=%1").arg(nobody), QStringLiteral("--clear-groups"),
                                        QStringLiteral("--"), program} +
                                arguments);
        } else {
            m_process.start(program, arguments);
        }
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    static QString builtProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../pellwick"); }
    static bool isBuilt() { return QFileInfo::exists(builtProgram()); }

    // Waits until the program has written `text` to its error output.
    bool waitForOutput(const QByteArray& text, int milliseconds = 30000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_output.contains(text) && waited.elapsed() < milliseconds) {
            m_process.waitForReadyRead(200);
            m_output += m_process.readAllStandardError();
        }
        return m_output.contains(text);
    }
    QByteArray output() const { return m_output; }

    bool signal(int number) { return ::kill(static_cast<pid_t>(m_process.processId()), number) == 0; }

    // Whether the program ended, on its own and successfully, within `milliseconds`.
    bool endsWithin(int milliseconds)
    {
        const bool ended = m_process.waitForFinished(milliseconds);
        m_output += m_process.readAllStandardError();
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

class ProgramRunTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!Program::isBuilt())
            QSKIP("the pellwick program is not built");
    }

    // A logout while the start-up warning waits: the program ends at once, as a quit would, and
    // saves what it holds unsaved (the ending of an entry left open, which the read-only library
    // refused at start and takes once it can be written again). The modes are real: the program
    // runs unprivileged, and the journal files SQLite made while the library was read-only are
    // read-only too.
    void aSignalDuringTheStartupWarningQuitsAndSaves()
    {
        Home home;
        writeLibraryWithTwoOpenEntries(home.library());
        writeFile(home.settings(), QByteArrayLiteral("[General]\nbusinessProfile=not, a, profile\n"));
        const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(home.library(), readable));
        const bool root = ::geteuid() == 0;
        if (root && !home.handOver())
            QSKIP("the files cannot be handed to an unprivileged account here");
        Program program(home, root);
        QVERIFY2(program.waitForOutput("Pellwick: save failed: "), program.output().constData());
        QVERIFY2(program.waitForOutput("Pellwick couldn't read your stored business profile"),
                 program.output().constData());
        QVERIFY(!(QFile::permissions(home.library() + QStringLiteral("-wal")) & QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(home.library(), readable | QFileDevice::WriteOwner));

        QVERIFY(program.signal(SIGTERM));
        QVERIFY2(program.endsWithin(2000), program.output().constData());
        auto library = ModelContainer::open(home.library());
        const auto entries = library->mainContext().fetch<TimeEntry>();
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries[0]->end(), std::optional<Instant>(1741939201));
        QVERIFY(entries[1]->isRunning());
    }

    // Changes a read-only library refused, and a session that ends: a quit asked for by a signal
    // never waits for an answer, also when the signal came during the start-up warning. What
    // can't be saved is said on the error output and the library is left as it was.
    void aSignalQuitNeverAsksAboutAFailedSave_data()
    {
        QTest::addColumn<bool>("duringTheWarning");
        QTest::newRow("running") << false;
        QTest::newRow("during the start-up warning") << true;
    }
    void aSignalQuitNeverAsksAboutAFailedSave()
    {
        QFETCH(bool, duringTheWarning);
        Home home;
        writeLibraryWithTwoOpenEntries(home.library());
        if (duringTheWarning)
            writeFile(home.settings(), QByteArrayLiteral("[General]\nbusinessProfile=not, a, profile\n"));
        ReadOnlyPath readOnly(home.library());
        if (!readOnly.works())
            QSKIP("the library cannot be made read-only here");
        const QByteArray before = readFile(home.library());
        Program program(home);
        QVERIFY2(program.waitForOutput("Pellwick: save failed: "), program.output().constData());
        if (duringTheWarning)
            QVERIFY2(program.waitForOutput("Pellwick couldn't read your stored business profile"),
                     program.output().constData());
        else
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.path(QStringLiteral("runtime/Pellwick.socket"))), 30000);

        QVERIFY(program.signal(SIGTERM));
        QVERIFY2(program.endsWithin(2000), program.output().constData());
        QVERIFY2(program.output().contains("Pellwick can't save your changes: the library file "),
                 program.output().constData());
        readOnly.release();
        QCOMPARE(readFile(home.library()), before);
    }

    // A session that ends while the busy dialog writes an import or a restore into the library:
    // the write stops rather than wait for the window that no longer answers, the program ends
    // at once, the library holds all of the import or none of it, and the work that waited
    // unsaved beside it is saved.
    void aSignalDuringTheBusyWriteEndsTheProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("import") << QStringLiteral("csv");
        QTest::newRow("restore") << QStringLiteral("backup");
    }
    void aSignalDuringTheBusyWriteEndsTheProgram()
    {
        QFETCH(QString, kind);
        Home home;
        const QString file = home.path(QStringLiteral("home/input.") + kind);
        writeFile(file, kind == u"csv" ? csvWithManyEntries(manyEntries) : backupWithManyEntries(manyEntries));
        Program program(home, QCoreApplication::applicationFilePath(), {busyWriteChild, kind, file});
        QVERIFY2(program.waitForOutput("writing\n", 120000), program.output().constData());

        QVERIFY(program.signal(SIGTERM));
        QVERIFY2(program.endsWithin(5000), program.output().constData());
        auto library = ModelContainer::open(home.library());
        const qsizetype entries = library->mainContext().fetchCount<TimeEntry>();
        QVERIFY2(entries == 0 || entries == manyEntries, qPrintable(QString::number(entries)));
        QCOMPARE(library->mainContext().fetchCount<Client>(), entries == 0 ? 0 : 1);
        const auto projects = library->mainContext().fetch<Project>();
        QVERIFY(std::any_of(projects.begin(), projects.end(),
                            [](const ProjectPtr& project) { return project->name() == looseProjectName; }));
    }

    // With nothing unsaved there is nothing to ask, even when the library can't be written.
    void aReadOnlyLibraryWithNothingUnsavedQuitsWithoutAQuestion()
    {
        Home home;
        {
            auto container = ModelContainer::open(home.library());
            container->mainContext().insert(Project::make(QStringLiteral("Site"), nullptr));
            container->mainContext().save();
        }
        ReadOnlyPath readOnly(home.library());
        if (!readOnly.works())
            QSKIP("the library cannot be made read-only here");
        Program program(home);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.path(QStringLiteral("runtime/Pellwick.socket"))), 30000);
        // The windows are up, as in a user's session: the program answers a second launch only
        // from its event loop, which starts once they show.
        SingleInstanceGuard secondLaunch(QStringLiteral("Pellwick"), home.path(QStringLiteral("data/Pellwick")),
                                         home.path(QStringLiteral("runtime")));
        QVERIFY2(secondLaunch.activateRunningInstance(30000), program.output().constData());
        QVERIFY(program.signal(SIGTERM));
        QVERIFY2(program.endsWithin(2000), program.output().constData());
        QVERIFY2(!program.output().contains("can't save"), program.output().constData());
    }

    // A settings file the program may not read (mode 000, the folder writable) is never written
    // over: it is renamed aside, byte for byte, and the warning says where. A FIFO in its place is
    // refused the same way, without waiting for a writer, and the start goes on.
    void anUnreadableSettingsFileIsKeptAsideWhole_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("mode 000") << false;
        QTest::newRow("a FIFO") << true;
    }
    void anUnreadableSettingsFileIsKeptAsideWhole()
    {
        QFETCH(bool, fifo);
        Home home;
        const QByteArray settings = settingsWithProfile();
        if (fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(home.settings()).constData(), 0600), 0);
        } else {
            writeFile(home.settings(), settings);
            QVERIFY(QFile::setPermissions(home.settings(), {}));
        }
        const bool root = ::geteuid() == 0;
        if (root && !home.handOver())
            QSKIP("the files cannot be handed to an unprivileged account here");
        Program program(home, root);
        const QByteArray told = "The file was kept as ";
        QVERIFY2(program.waitForOutput(told), program.output().constData());
        QVERIFY(program.waitForOutput(".conf."));
        QVERIFY(program.signal(SIGTERM));
        QVERIFY2(program.endsWithin(2000), program.output().constData());

        const QByteArray output = program.output();
        const qsizetype from = output.indexOf(told) + told.size();
        const QString kept = QString::fromLocal8Bit(output.mid(from, output.indexOf(".conf.", from) + 5 - from));
        QVERIFY2(kept.startsWith(home.path(QStringLiteral("config/Pellwick/Pellwick-unreadable-"))), qPrintable(kept));
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(kept).constData(), &info), 0);
        if (fifo) {
            QVERIFY(S_ISFIFO(info.st_mode));
        } else {
            QCOMPARE(info.st_mode & 07777, mode_t(0));
            QCOMPARE(readFile(kept), settings);
        }
        QVERIFY(readFile(home.settings()) != settings);
    }

    // A lock file that cannot be made is told with the reason: a full disk rather than the
    // folder's permissions, and never "already running" for the lock of a run that crashed,
    // which stands only because there is no room to replace it.
    void aLockThatCannotBeMadeIsToldWithTheReason_data()
    {
        QTest::addColumn<bool>("crashedBefore");
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << false << true;
        QTest::newRow("full disk, lock of a crashed run") << true << true;
        QTest::newRow("file size limit, lock of a crashed run") << true << false;
    }
    void aLockThatCannotBeMadeIsToldWithTheReason()
    {
        QFETCH(bool, crashedBefore);
        QFETCH(bool, fullDisk);
        Home home;
        const QByteArray data = QFile::encodeName(home.path(QStringLiteral("data")));
        if (fullDisk && (::geteuid() != 0 || ::mount("tmpfs", data.constData(), "tmpfs", 0, "size=1m") != 0))
            QSKIP("no small file system can be mounted here");
        const auto unmount = qScopeGuard([&] {
            if (fullDisk)
                ::umount2(data.constData(), MNT_DETACH);
        });
        QVERIFY(QDir().mkpath(home.path(QStringLiteral("data/Pellwick"))));
        if (crashedBefore) {
            Program crashed(home);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.path(QStringLiteral("runtime/Pellwick.socket"))), 30000);
            QVERIFY(crashed.signal(SIGKILL));
        }
        if (fullDisk) {
            QFile filler(home.path(QStringLiteral("data/filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (filler.write(QByteArray(4096, 'x')) > 0) {
            }
        }

        auto limit = fullDisk ? nullptr : std::make_unique<FileSizeLimit>(0);
        Program program(home);
        limit.reset();
        QVERIFY2(program.waitForOutput("\n"), program.output().constData());
        QVERIFY2(program.output().startsWith("Pellwick can't create its lock file "), program.output().constData());
        const QByteArray reason = fullDisk
                                      ? QByteArray(": the disk is full. Free some space, then start Pellwick again.")
                                      : ": " + FileSizeLimit::message().toLocal8Bit() + '.';
        QVERIFY2(program.output().contains(reason), program.output().constData());
        QVERIFY(program.signal(SIGTERM));
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == busyWriteChild)
        return runBusyWriteChild(argc, argv);
    QCoreApplication app(argc, argv);
    ProgramRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programrun.moc"
