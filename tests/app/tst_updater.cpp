/*
 * Tests the update service: when an Updater is enabled given its feed address and launch options,
 * how a manual check brings a window forward, how the automatic-download setting persists, how
 * appcasts parse, how versions order, and checks and downloads against HTTP servers on the
 * loopback address. The local servers answer with hand-written HTTP responses. MessageBoxCloser
 * polls for modal boxes, so a failure shown in one cannot stall a test. Each controller reports
 * through a message presenter callback, which the tests replace to collect the text it would show.
 */
#include "FileSizeLimit.h"
#include "app/Appcast.h"
#include "app/LaunchOptions.h"
#include "app/UpdateController.h"
#include "app/Updater.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// demo adds "-demo" after the program name, and testRun sets the PELLWICK_TEST_RUN variable;
// enabledOnlyWithAFeedOutsideTestsAndDemo expects either one to turn the updater off.
LaunchOptions options(bool demo, bool testRun)
{
    QStringList arguments{QStringLiteral("pellwick")};
    if (demo)
        arguments << QStringLiteral("-demo");
    // A default-constructed QProcessEnvironment is empty, so nothing from the real environment
    // reaches LaunchOptions and the variable is present only when testRun asks for it.
    QProcessEnvironment environment;
    if (testRun)
        environment.insert(QStringLiteral("PELLWICK_TEST_RUN"), QStringLiteral("x"));
    return LaunchOptions(arguments, environment);
}

// Four items: versions given as elements, versions given as enclosure attributes, an enclosure
// with a file URL, and a link with no enclosure. appcastItems expects three items, with the
// file-URL item absent and the link used as the last item's download URL; hostileFeeds cuts this
// text just before the second item.
const QByteArray feed = "<?xml version=\"1.0\"?>\n"
                        "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
                        "  <channel>\n"
                        "    <title>Pellwick</title>\n"
                        "    <item>\n"
                        "      <title>Version 1.2</title>\n"
                        "      <sparkle:version>12</sparkle:version>\n"
                        "      <sparkle:shortVersionString>1.2</sparkle:shortVersionString>\n"
                        "      <enclosure url=\"https://example.com/Pellwick-1.2.tar.gz\" length=\"10\" "
                        "type=\"application/octet-stream\"/>\n"
                        "    </item>\n"
                        "    <item>\n"
                        "      <title>Version 1.10</title>\n"
                        "      <enclosure url=\"https://example.com/Pellwick-1.10.tar.gz\" sparkle:version=\"110\" "
                        "sparkle:shortVersionString=\"1.10\"/>\n"
                        "    </item>\n"
                        "    <item>\n"
                        "      <title>Local file</title>\n"
                        "      <sparkle:version>999</sparkle:version>\n"
                        "      <enclosure url=\"file:///etc/passwd\"/>\n"
                        "    </item>\n"
                        "    <item>\n"
                        "      <title>Page only</title>\n"
                        "      <sparkle:version>2</sparkle:version>\n"
                        "      <link>http://example.com/download</link>\n"
                        "    </item>\n"
                        "  </channel>\n"
                        "</rss>\n";

// A feed and one program file, served from this machine: the feed names the program at
// `linkPath`. Every path asked for is kept.
class UpdateServer
{
public:
    // Requests are read from one readyRead each. A path of "/appcast.xml" gets the feed and any
    // other path gets the program bytes, so a hostile link path still downloads something.
    UpdateServer(const QString& linkPath, const QByteArray& program)
    {
        m_server.listen(QHostAddress::LocalHost);
        // Built only after listen(), because base() reads serverPort(), which is 0 until the
        // server listens.
        m_feed =
            "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
            "<item><sparkle:version>12</sparkle:version><sparkle:shortVersionString>1.2</sparkle:shortVersionString>"
            "<enclosure url=\"" +
            (base() + linkPath).toUtf8() + "\"/></item></channel></rss>";
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, program] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, program] {
                    // The path is the second space-separated token of the request line, e.g. "GET
                    // /appcast.xml HTTP/1.1" gives "/appcast.xml"; a request with no space yields
                    // an empty path.
                    const QByteArray path = socket->readAll().split(' ').value(1);
                    asked << QString::fromUtf8(path);
                    const QByteArray& body = path == "/appcast.xml" ? m_feed : program;
                    // Content-Length and "Connection: close" tell the client where the body ends,
                    // and disconnectFromHost closes only after the pending bytes are written.
                    socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QString feedAddress() const { return base() + QStringLiteral("/appcast.xml"); }

    // Paths in the order they arrived; a download asks for the feed and then the program, so two
    // downloads make four entries.
    QStringList asked;

private:
    QTcpServer m_server;
    QByteArray m_feed;
};

// A failed download offers the link in a message box: its words are kept and the box closed,
// so the test cannot hang.
class MessageBoxCloser
{
public:
    // Every 100 ms, any active modal widget is closed. Only a QMessageBox has its text recorded
    // first, as its text and informative text joined by a newline, which is the form
    // downloadOnAFullDiskLeavesNothingBehind compares.
    MessageBoxCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (const auto* box = qobject_cast<QMessageBox*>(modal))
                    shown << box->text() + QLatin1Char('\n') + box->informativeText();
                modal->close();
            }
        });
        m_timer.start(100);
    }

    QStringList shown;

private:
    QTimer m_timer;
};

// How the feed server answers a check.
enum class Serving { whole, trickle, silent };

} // namespace

// Lets Serving be a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(Serving)

class UpdaterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the empty address counts as no feed: a single space enables the service. Demo mode and
    // a test run disable it even with a real address.
    void enabledOnlyWithAFeedOutsideTestsAndDemo_data()
    {
        QTest::addColumn<QString>("feedAddress");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("testRun");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no feed") << "" << false << false << false;
        QTest::newRow("one space counts") << " " << false << false << true;
        QTest::newRow("feed") << "https://example.com/appcast.xml" << false << false << true;
        QTest::newRow("demo") << "https://example.com/appcast.xml" << true << false << false;
        QTest::newRow("test run") << "https://example.com/appcast.xml" << false << true << false;
    }
    void enabledOnlyWithAFeedOutsideTestsAndDemo()
    {
        QFETCH(QString, feedAddress);
        QFETCH(bool, demo);
        QFETCH(bool, testRun);
        QFETCH(bool, enabled);
        Updater updater(feedAddress, options(demo, testRun));
        QCOMPARE(updater.isEnabled(), enabled);
        // The controller is started exactly when the updater is enabled.
        QCOMPARE(updater.controller().isStarted(), enabled);
        // The instance just made is the one Updater::shared() reports while it lives.
        QCOMPARE(Updater::shared(), &updater);
    }

    // "Check for Updates…" brings the program to the front before it checks, so that what the
    // check tells shows over other programs: the window the user is in, or, with the program in
    // the background, its main window. A disabled service does nothing at all.
    void aCheckBringsTheProgramToTheFrontFirst_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("in the background") << true << true;
        QTest::newRow("in another window of the program") << true << false;
        QTest::newRow("disabled") << false << true;
    }
    void aCheckBringsTheProgramToTheFrontFirst()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, inBackground);
        // Two windows with settings active. In the background row the active window is then
        // cleared, so `before` is null.
        QWidget main;
        main.setObjectName(QStringLiteral("main"));
        main.show();
        QWidget settings;
        settings.show();
        settings.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&settings));
        if (inBackground)
            QApplication::setActiveWindow(nullptr);
        QWidget* const before = QApplication::activeWindow();

        // An address that is no feed: the check tells so at once.
        Updater updater(QStringLiteral("not a feed"), options(!enabled, false));
        QStringList told;
        QWidget* inFrontWhenTold = nullptr;
        // Processing events before reading the active window lets a pending activation from the
        // check take effect, so the window recorded is the one in front when the text shows.
        updater.controller().setMessagePresenter([&](const QString& text) {
            // As the message box's own event loop would.
            QCoreApplication::processEvents();
            inFrontWhenTold = QApplication::activeWindow();
            told << text;
        });
        updater.checkForUpdates();
        // Disabled: nothing is told and the active window is the same as before the call.
        QCOMPARE(told, enabled ? QStringList{"The update feed address is not valid."} : QStringList());
        if (enabled)
            QCOMPARE(inFrontWhenTold, inBackground ? &main : &settings);
        else
            QCOMPARE(QApplication::activeWindow(), before);
    }

    void automaticDownloadsMirrorTheMachinery()
    {
        {
            Updater enabled(QStringLiteral("https://example.com/appcast.xml"), options(false, false));
            QVERIFY(!enabled.installsAutomatically());
            QSignalSpy changes(&enabled, &Updater::installsAutomaticallyChanged);
            enabled.setInstallsAutomatically(true);
            // Setting the same value twice emits the change signal once.
            enabled.setInstallsAutomatically(true);
            QCOMPARE(changes.count(), 1);
            QVERIFY(enabled.controller().automaticallyDownloadsUpdates());
        }
        // Read back at the next launch when enabled.
        Updater again(QStringLiteral("https://example.com/appcast.xml"), options(false, false));
        QVERIFY(again.installsAutomatically());

        // Disabled: starts false and never writes the machinery's setting.
        Updater disabled(QStringLiteral("https://example.com/appcast.xml"), options(true, false));
        QVERIFY(!disabled.installsAutomatically());
        disabled.setInstallsAutomatically(false);
        // The controller still reports true, the value written by `enabled` above, which shows the
        // stored setting is shared across instances.
        QVERIFY(disabled.controller().automaticallyDownloadsUpdates());
        QVERIFY(!disabled.installsAutomatically());
    }

    void appcastItems()
    {
        // Parsing keeps three of the four items; the file-URL item is left out.
        const QList<Appcast::Item> items = Appcast::parse(feed);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).version, QStringLiteral("12"));
        QCOMPARE(items.at(0).shortVersion, QStringLiteral("1.2"));
        QCOMPARE(items.at(0).downloadURL, QUrl(QStringLiteral("https://example.com/Pellwick-1.2.tar.gz")));
        QCOMPARE(items.at(1).version, QStringLiteral("110"));
        QCOMPARE(items.at(2).downloadURL, QUrl(QStringLiteral("http://example.com/download")));

        // Against current version "1", the item shown as "1.10" is the newest; with current "110",
        // nothing is offered.
        const auto newest = Appcast::newestUpdate(items, QStringLiteral("1"));
        QVERIFY(newest);
        QCOMPARE(newest->shortVersion, QStringLiteral("1.10"));
        QVERIFY(!Appcast::newestUpdate(items, QStringLiteral("110")));
    }

    void hostileFeeds()
    {
        QString error;
        // Empty input gives no items and a non-empty error.
        QVERIFY(Appcast::parse(QByteArray(), &error).isEmpty());
        QVERIFY(!error.isEmpty());
        error.clear();
        // A document cut inside an open element reports the "not valid" error.
        QVERIFY(Appcast::parse("<rss><channel><item><sparkle:version>", &error).isEmpty());
        QVERIFY(error.startsWith(QStringLiteral("the feed is not valid")));
        // Items before a fault are read, and the fault is still told.
        error.clear();
        // The feed up to the second item parses to that one item, and the unfinished document
        // still sets an error.
        const QByteArray cut = feed.left(feed.indexOf("<title>Version 1.10"));
        QCOMPARE(Appcast::parse(cut, &error).size(), 1);
        QVERIFY(!error.isEmpty());
        QByteArray huge = feed;
        // Padding the whole feed by maximumFeedBytes spaces puts it past the limit whatever its
        // content, and it is rejected without items.
        huge.append(QByteArray(Appcast::maximumFeedBytes, ' '));
        QVERIFY(Appcast::parse(huge, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("the feed is too large."));
        error.clear();
        // `error` was cleared above; a valid feed leaves it empty.
        Appcast::parse(feed, &error);
        QCOMPARE(error, QString());
    }

    // Against a server on this machine: a malformed feed is an error, never "the newest version";
    // a server that trickles bytes or never answers is given up at the time limit, the check
    // never holds up the caller, and the next check goes out.
    void checksAgainstALocalServer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Serving>("serving");
        QTest::addColumn<QString>("told");
        // The malformed body is a truncated document. The trickling body is 4096 bytes sent at one
        // per 50 ms, about 205 seconds in all, far beyond the limit set below. The silent row
        // sends no headers at all.
        QTest::newRow("malformed") << QByteArray("<rss><channel><item>") << Serving::whole
                                   << QStringLiteral("The update feed could not be read: the feed is not valid");
        QTest::newRow("trickling") << QByteArray(4096, ' ') << Serving::trickle
                                   << QStringLiteral("The update feed could not be read: the server took too long.");
        QTest::newRow("never answers") << QByteArray() << Serving::silent
                                       << QStringLiteral(
                                              "The update feed could not be read: the server took too long.");
        QTest::newRow("no update") << QByteArray("<rss><channel></channel></rss>") << Serving::whole
                                   << QStringLiteral("Pellwick 1.0 is the newest version.");
    }

    void checksAgainstALocalServer()
    {
        QFETCH(QByteArray, body);
        QFETCH(Serving, serving);
        QFETCH(QString, told);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        int requests = 0;
        QTimer drip;
        // QPointer, so the drip skips any socket that has since been deleted.
        QList<QPointer<QTcpSocket>> clients;
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // Each connection counts as one request; silent connections stay open with nothing
                // written.
                ++requests;
                clients << socket;
                if (serving == Serving::silent)
                    continue;
                // Trickle writes only the headers here and leaves the body to the drip timer.
                // Whole writes the body and closes.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n");
                if (serving == Serving::whole) {
                    socket->write(body);
                    socket->disconnectFromHost();
                }
            }
        });
        // One byte every 50 ms: never idle long enough for a transfer timeout.
        connect(&drip, &QTimer::timeout, &server, [&] {
            for (const auto& socket : clients) {
                if (serving == Serving::trickle && socket && socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(" ");
            }
        });
        drip.start(50);

        UpdateController controller(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(server.serverPort()), false);
        // The limit the trickling and silent rows must reach; the 10-second waits below leave
        // ample margin beyond it.
        controller.setCheckTimeLimit(600);
        QStringList messages;
        controller.setMessagePresenter([&messages](const QString& text) { messages << text; });
        QElapsedTimer asked;
        asked.start();
        controller.checkForUpdates();
        // checkForUpdates returns before any result: no message yet and under 500 ms even for the
        // silent server.
        QVERIFY(messages.isEmpty());
        QVERIFY(asked.elapsed() < 500);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
        QVERIFY2(messages.front().startsWith(told), qPrintable(messages.front()));
        // A check that ended in an error or timeout must not block the next one, which makes a
        // second request to the server.
        controller.checkForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, 10000);
        QCOMPARE(requests, 2);
    }

    // An automatic download from a server on this machine: the file takes the link's last name,
    // made plain, and never replaces a file already in the Downloads folder.
    void downloadNamingAgainstALocalServer_data()
    {
        QTest::addColumn<QString>("linkPath");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("downloaded");
        QTest::newRow("plain") << "/Pellwick-1.2.tar.gz"
                               << "Pellwick-1.2.tar.gz"
                               << QStringList{"Pellwick-1.2 (2).tar.gz", "Pellwick-1.2 (3).tar.gz"};
        // The percent-encoded path decodes to a relative climb, a leading dot and a newline; the
        // expected name drops the climb and leading dot and turns the newline into "-". A bare "/"
        // falls back to a default name.
        QTest::newRow("hostile") << "/..%2F..%2F.evil%0A.sh"
                                 << "evil-.sh" << QStringList{"evil- (2).sh", "evil- (3).sh"};
        QTest::newRow("no name") << "/"
                                 << "Pellwick-update" << QStringList{"Pellwick-update (2)", "Pellwick-update (3)"};
    }

    void downloadNamingAgainstALocalServer()
    {
        QFETCH(QString, linkPath);
        QFETCH(QString, name);
        QFETCH(QStringList, downloaded);
        const QByteArray program = "the new program";
        UpdateServer server(linkPath, program);
        MessageBoxCloser closer;

        QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QVERIFY(downloads.mkpath(QStringLiteral(".")));
        QFile taken(downloads.filePath(name));
        // A file already holds `name`, so the downloads must become "(2)" and then "(3)", and this
        // file must keep "mine".
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("mine");
        taken.close();

        for (const QString& expected : downloaded) {
            // A fresh controller per expected name. With automatic downloads on and no first-check
            // delay, the check and download run without calling checkForUpdates.
            UpdateController controller(server.feedAddress(), true);
            controller.setAutomaticallyDownloadsUpdates(true);
            QStringList messages;
            controller.setMessagePresenter([&messages](const QString& text) { messages << text; });
            controller.setFirstCheckDelay(0);
            QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
            QCOMPARE(messages.front(),
                     QStringLiteral("Pellwick 1.2 was downloaded to %1.").arg(downloads.filePath(expected)));
            QFile file(downloads.filePath(expected));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), program);
        }
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("mine"));
        // Four paths asked for: the feed and the program for each of the two downloads.
        QCOMPARE(server.asked.size(), 4);
        // No failure box appeared.
        QCOMPARE(closer.shown, QStringList());
        // Removes the folder, so each row starts without the previous row's files.
        QVERIFY(downloads.removeRecursively());
    }

    // The disk fills during an automatic download: the failure and its reason are told with the
    // offer of the link, and the Downloads folder holds exactly what it held before.
    void downloadOnAFullDiskLeavesNothingBehind()
    {
        // 256 KiB of program against a 64 KiB file-size limit, so the write fails partway through.
        UpdateServer server(QStringLiteral("/Pellwick-1.2.tar.gz"), QByteArray(256 * 1024, 'p'));
        MessageBoxCloser closer;
        QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QVERIFY(downloads.mkpath(QStringLiteral(".")));
        QFile older(downloads.filePath(QStringLiteral("notes.txt")));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("mine");
        older.close();
        // Hidden entries are listed too, so a leftover partial or temporary file would make the
        // later comparison fail.
        const QStringList before = downloads.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        UpdateController controller(server.feedAddress(), true);
        controller.setAutomaticallyDownloadsUpdates(true);
        QStringList messages;
        controller.setMessagePresenter([&messages](const QString& text) { messages << text; });
        {
            // The inner block limits the size cap to the time spent waiting for the failure.
            FileSizeLimit full(64 * 1024);
            controller.setFirstCheckDelay(0);
            QTRY_COMPARE_WITH_TIMEOUT(closer.shown.size(), 1, 10000);
        }
        QCOMPARE(closer.shown.front(), QStringLiteral("Pellwick 1.2 is available. You have 1.0.\nThe download failed: "
                                                      "Couldn't save \u201cPellwick-1.2.tar.gz\u201d: %1.")
                                           .arg(FileSizeLimit::message()));
        // The failure reaches the user only through the message box, never through the presenter.
        QCOMPARE(messages, QStringList());
        QCOMPARE(downloads.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("mine"));
        QVERIFY(downloads.removeRecursively());
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // A missing part counts as 0, so "1.0" equals "1". Parts compare as numbers: "1.10" is
        // newer than "1.9", and "12" newer than "9". A non-numeric part such as "beta" counts as
        // 0.
        QTest::newRow("equal") << "1.0"
                               << "1" << 0;
        QTest::newRow("numeric parts") << "1.10"
                                       << "1.9" << 1;
        QTest::newRow("older") << "1.2.3"
                               << "1.3" << -1;
        QTest::newRow("not a number counts 0") << "1.beta"
                                               << "1.0" << 0;
        QTest::newRow("build numbers") << "12"
                                       << "9" << 1;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(Appcast::compareVersions(a, b), order);
        // Swapping the arguments must negate the result; for equal rows, -0 is 0.
        QCOMPARE(Appcast::compareVersions(b, a), -order);
    }
};

QTEST_MAIN(UpdaterTest)
#include "tst_updater.moc"
