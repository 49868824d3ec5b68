/*
 * Runs SleepWatcher and TimerService against a fake logind served on a private bus from
 * PrivateBus. FakeLogind records each Inhibit call and hands back the write end of a fresh pipe as
 * the lock. It keeps the read end so lockReleased can see when every copy has been closed. Tests
 * emit PrepareForSleep themselves to play sleep and wake. initTestCase starts the bus once, and
 * cleanup drops every connection and the fake so each test registers a new one.
 */
#include "FakeClock.h"
#include "PrivateBus.h"

#include "model/ModelContainer.h"
#include "model/TimerService.h"
#include "platform/SleepWatcher.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");

// True once every copy of the pipe's write end, that is the lock, has been closed.
bool lockReleased(int readEnd)
{
    // A zero timeout makes this a check, not a wait; POLLHUP on the read end shows up only once no
    // write end is open.
    pollfd p{readEnd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
}

} // namespace

// Just enough of logind: Inhibit hands out the write end of a pipe as the lock, and
// PrepareForSleep is announced on request.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogind() override
    {
        // The fake owns the read ends it kept and closes them.
        for (int fd : readEnds)
            ::close(fd);
    }

    struct Request
    {
        QString what, who, why, mode;
    };
    std::vector<Request> requests;
    std::vector<int> readEnds;

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        requests.push_back({what, who, why, mode});
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return {};
        readEnds.push_back(fds[0]);
        QDBusUnixFileDescriptor lock(fds[1]);
        ::close(fds[1]);
        return lock;
    }

Q_SIGNALS:
    void PrepareForSleep(bool start);
};

class SleepWatcherTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<FakeLogind> logind;

    QDBusConnection connect() { return bus->connect(); }

    // Registers the fake logind on a connection of its own.
    void startLogind()
    {
        QDBusConnection bus = connect();
        QVERIFY(bus.isConnected());
        logind = std::make_unique<FakeLogind>();
        QVERIFY(bus.registerObject(logindPath, logind.get(),
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(bus.registerService(logindService));
    }

private Q_SLOTS:
    void initTestCase()
    {
        bus = std::make_unique<PrivateBus>();
        if (!bus->isRunning())
            QSKIP("dbus-daemon is not available");
    }

    void cleanup()
    {
        bus->disconnectAll();
        logind.reset();
    }

    void holdsTheLockUntilWillSleepIsHandled()
    {
        startLogind();
        SleepWatcher watcher(connect());
        QVERIFY(watcher.isActive());
        // Inhibit is called over the bus, so the lock is waited for rather than expected at once.
        QTRY_VERIFY(watcher.holdsInhibitor());
        QCOMPARE(logind->requests.size(), size_t(1));
        QCOMPARE(logind->requests[0].what, QStringLiteral("sleep"));
        QCOMPARE(logind->requests[0].who, QStringLiteral("Pellwick"));
        QCOMPARE(logind->requests[0].mode, QStringLiteral("delay"));
        QVERIFY(!lockReleased(logind->readEnds[0]));

        QSignalSpy wakeSpy(&watcher, &SleepWatcher::didWake);
        int willSleepCount = 0;
        bool lockHeldWhileHandled = false;
        QObject::connect(&watcher, &SleepWatcher::willSleep, this, [&] {
            ++willSleepCount;
            // Checked inside the handler: the lock must still be held while willSleep runs.
            lockHeldWhileHandled = !lockReleased(logind->readEnds[0]);
        });
        Q_EMIT logind->PrepareForSleep(true);
        QTRY_COMPARE(willSleepCount, 1);
        QVERIFY(lockHeldWhileHandled);
        // Once the handler has run the watcher no longer holds the lock, and the release then
        // shows on the pipe.
        QVERIFY(!watcher.holdsInhibitor());
        QTRY_VERIFY(lockReleased(logind->readEnds[0]));
        QCOMPARE(wakeSpy.count(), 0);

        Q_EMIT logind->PrepareForSleep(false);
        QTRY_COMPARE(wakeSpy.count(), 1);
        // Waking takes a new lock through a second Inhibit call with its own pipe.
        QTRY_VERIFY(watcher.holdsInhibitor());
        QCOMPARE(logind->requests.size(), size_t(2));
        QVERIFY(!lockReleased(logind->readEnds[1]));
        QCOMPARE(willSleepCount, 1);
    }

    void timerRecordsTheSleepOverTheBus()
    {
        startLogind();
        auto container = ModelContainer::inMemory();
        ModelContext& context = container->mainContext();
        FakeClock clock;
        TimerService timer(context, clock.clock());
        timer.observeSleepWake(connect());
        timer.observeSleepWake(connect());
        // The second observeSleepWake call must not add another watcher.
        QCOMPARE(timer.findChildren<SleepWatcher*>().size(), 1);
        auto* watcher = timer.findChild<SleepWatcher*>();
        QTRY_VERIFY(watcher->holdsInhibitor());

        auto project = Project::make(QStringLiteral("Site"), nullptr);
        context.insert(project);
        timer.startTracking(project);
        clock.advance(3600);
        Q_EMIT logind->PrepareForSleep(true);
        QTRY_COMPARE(timer.sleptAt(), clock.now());
        clock.advance(700);
        Q_EMIT logind->PrepareForSleep(false);
        QTRY_COMPARE(timer.awayIntervals().size(), 1);
        // The away interval is the 700 seconds between the sleep and the wake.
        QCOMPARE(timer.awayIntervals().first(), (DateInterval{clock.now() - 700, clock.now()}));
        QVERIFY(!timer.sleptAt());
    }

    void inactiveWithoutLogind()
    {
        // Any warning fails the test, so a missing logind must pass unreported.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        SleepWatcher watcher(connect());
        QTRY_VERIFY(!watcher.isActive());
        QVERIFY(!watcher.holdsInhibitor());
    }

    void inactiveWithoutABus()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The address points at no socket, so this connection never connects.
        const QDBusConnection none =
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/pellwick-bus"),
                                          QStringLiteral("none"));
        SleepWatcher watcher(none);
        QVERIFY(!watcher.isActive());
        QVERIFY(!watcher.holdsInhibitor());
        QDBusConnection::disconnectFromBus(QStringLiteral("none"));
    }
};

QTEST_GUILESS_MAIN(SleepWatcherTest)
#include "tst_sleepwatcher.moc"
