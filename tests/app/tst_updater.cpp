#include "app/Appcast.h"
#include "app/LaunchOptions.h"
#include "app/Updater.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

LaunchOptions options(bool demo, bool testRun)
{
    QStringList arguments{QStringLiteral("pellwick")};
    if (demo)
        arguments << QStringLiteral("-demo");
    QProcessEnvironment environment;
    if (testRun)
        environment.insert(QStringLiteral("XCTestConfigurationFilePath"), QStringLiteral("x"));
    return LaunchOptions(arguments, environment);
}

const QByteArray feed =
    "<?xml version=\"1.0\"?>\n"
    "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
    "  <channel>\n"
    "    <title>Pellwick</title>\n"
    "    <item>\n"
    "      <title>Version 1.2</title>\n"
    "      <sparkle:version>12</sparkle:version>\n"
    "      <sparkle:shortVersionString>1.2</sparkle:shortVersionString>\n"
    "      <enclosure url=\"https://example.com/Pellwick-1.2.tar.gz\" length=\"10\" type=\"application/octet-stream\"/>\n"
    "    </item>\n"
    "    <item>\n"
    "      <title>Version 1.10</title>\n"
    "      <enclosure url=\"https://example.com/Pellwick-1.10.tar.gz\" sparkle:version=\"110\" sparkle:shortVersionString=\"1.10\"/>\n"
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

} // namespace

class UpdaterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(updater.controller().isStarted(), enabled);
        QCOMPARE(Updater::shared(), &updater);
    }

    void automaticDownloadsMirrorTheMachinery()
    {
        {
            Updater enabled(QStringLiteral("https://example.com/appcast.xml"), options(false, false));
            QVERIFY(!enabled.installsAutomatically());
            QSignalSpy changes(&enabled, &Updater::installsAutomaticallyChanged);
            enabled.setInstallsAutomatically(true);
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
        QVERIFY(disabled.controller().automaticallyDownloadsUpdates());
        QVERIFY(!disabled.installsAutomatically());
    }

    void appcastItems()
    {
        const QList<Appcast::Item> items = Appcast::parse(feed);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).version, QStringLiteral("12"));
        QCOMPARE(items.at(0).shortVersion, QStringLiteral("1.2"));
        QCOMPARE(items.at(0).downloadURL, QUrl(QStringLiteral("https://example.com/Pellwick-1.2.tar.gz")));
        QCOMPARE(items.at(1).version, QStringLiteral("110"));
        QCOMPARE(items.at(2).downloadURL, QUrl(QStringLiteral("http://example.com/download")));

        const auto newest = Appcast::newestUpdate(items, QStringLiteral("1"));
        QVERIFY(newest);
        QCOMPARE(newest->shortVersion, QStringLiteral("1.10"));
        QVERIFY(!Appcast::newestUpdate(items, QStringLiteral("110")));
    }

    void hostileFeeds()
    {
        QVERIFY(Appcast::parse(QByteArray()).isEmpty());
        QVERIFY(Appcast::parse("<rss><channel><item><sparkle:version>").isEmpty());
        // Items before a fault still count.
        const QByteArray cut = feed.left(feed.indexOf("<title>Version 1.10"));
        QCOMPARE(Appcast::parse(cut).size(), 1);
        QByteArray huge = feed;
        huge.append(QByteArray(Appcast::maximumFeedBytes, ' '));
        QVERIFY(Appcast::parse(huge).isEmpty());
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << "1.0" << "1" << 0;
        QTest::newRow("numeric parts") << "1.10" << "1.9" << 1;
        QTest::newRow("older") << "1.2.3" << "1.3" << -1;
        QTest::newRow("not a number counts 0") << "1.beta" << "1.0" << 0;
        QTest::newRow("build numbers") << "12" << "9" << 1;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(Appcast::compareVersions(a, b), order);
        QCOMPARE(Appcast::compareVersions(b, a), -order);
    }
};

QTEST_MAIN(UpdaterTest)
#include "tst_updater.moc"
