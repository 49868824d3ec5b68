#include "platform/Preferences.h"

#include "ReadOnlyPath.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString key(const char* name)
{
    return QString::fromLatin1(name);
}
} // namespace

class PreferencesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file(const char* name) const { return m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".conf")); }

private Q_SLOTS:
    void defaults_data()
    {
        using K = Preferences::Key;
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("mainSection") << key(K::mainSection) << QVariant(QStringLiteral("Timesheet"));
        QTest::newRow("didOnboard") << key(K::didOnboard) << QVariant(false);
        QTest::newRow("hideGettingStarted") << key(K::hideGettingStarted) << QVariant(false);
        QTest::newRow("menuBarStyle") << key(K::menuBarStyle) << QVariant(QStringLiteral("time"));
        QTest::newRow("appearance") << key(K::appearance) << QVariant(QStringLiteral("system"));
        QTest::newRow("weeklyGoalHours") << key(K::weeklyGoalHours) << QVariant(0);
        QTest::newRow("timesheetRange") << key(K::timesheetRange) << QVariant(QStringLiteral("This Week"));
        QTest::newRow("timesheetUnbilledOnly") << key(K::timesheetUnbilledOnly) << QVariant(false);
        QTest::newRow("businessProfile has none") << key(K::businessProfile) << QVariant();
    }
    void defaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const Preferences preferences(file("defaults"));
        QVERIFY(!preferences.contains(key));
        QCOMPARE(preferences.value(key), value);
        QCOMPARE(Preferences::defaultValue(key), value);
    }

    void typedValuesSurviveReopening()
    {
        const QString path = file("typed");
        {
            Preferences preferences(path);
            preferences.setValue(key(Preferences::Key::didOnboard), true);
            preferences.setValue(key(Preferences::Key::weeklyGoalHours), 40);
            preferences.setValue(key(Preferences::Key::menuBarStyle), QStringLiteral("icon"));
        }
        const Preferences reopened(path);
        QCOMPARE(reopened.filePath(), path);
        QCOMPARE(reopened.boolValue(key(Preferences::Key::didOnboard)), true);
        QCOMPARE(reopened.integerValue(key(Preferences::Key::weeklyGoalHours)), 40);
        QCOMPARE(reopened.stringValue(key(Preferences::Key::menuBarStyle)), QStringLiteral("icon"));
        QCOMPARE(reopened.boolValue(key(Preferences::Key::hideGettingStarted)), false);
    }

    void changedOnlyOnRealChanges()
    {
        const QString path = file("changes");
        const QString goal = key(Preferences::Key::weeklyGoalHours);
        const QString onboard = key(Preferences::Key::didOnboard);
        {
            Preferences preferences(path);
            QSignalSpy changed(&preferences, &Preferences::changed);
            preferences.setValue(goal, 40);
            preferences.setValue(goal, 40);
            preferences.setValue(onboard, true);
            QCOMPARE(changed.size(), 2);
            QCOMPARE(changed.at(0).at(0).toString(), goal);
            QCOMPARE(changed.at(1).at(0).toString(), onboard);
        }
        // Read back from the file the values are text; the same typed values still change nothing.
        Preferences reopened(path);
        QSignalSpy changed(&reopened, &Preferences::changed);
        reopened.setValue(goal, 40);
        reopened.setValue(onboard, true);
        QCOMPARE(changed.size(), 0);
        reopened.setValue(goal, 41);
        QCOMPARE(changed.size(), 1);

        reopened.remove(onboard);
        reopened.remove(onboard);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().at(0).toString(), onboard);
        QCOMPARE(reopened.boolValue(onboard), false);
    }

    void bytesReplaceEqualText()
    {
        // A value stored as text must become bytes when bytes are written, or a reader that
        // wants bytes would never see it.
        const QString profile = key(Preferences::Key::businessProfile);
        const QByteArray json(R"({"name":"X"})");
        Preferences preferences(file("bytes"));
        preferences.setValue(profile, QString::fromLatin1(json));
        QSignalSpy changed(&preferences, &Preferences::changed);
        preferences.setValue(profile, json);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(preferences.value(profile).typeId(), QMetaType::QByteArray);
    }

    void clearEmptiesTheFile()
    {
        const QString path = file("clear");
        Preferences preferences(path);
        preferences.setValue(key(Preferences::Key::appearance), QStringLiteral("dark"));
        preferences.setValue(key(Preferences::Key::businessProfile), QByteArray("{}"));
        QSignalSpy changed(&preferences, &Preferences::changed);
        preferences.clear();
        QCOMPARE(changed.size(), 2);
        QCOMPARE(preferences.stringValue(key(Preferences::Key::appearance)), QStringLiteral("system"));
        QVERIFY(!Preferences(path).contains(key(Preferences::Key::businessProfile)));
    }

    void standardFileAndDemoSuiteSideBySide()
    {
        const QFileInfo standard(Preferences::standardFilePath());
        const QFileInfo demo(Preferences::suiteFilePath(QString::fromLatin1(Preferences::demoSuiteName)));
        QCOMPARE(standard.fileName(), QStringLiteral("Pellwick.conf"));
        QCOMPARE(demo.fileName(), QStringLiteral("PellwickDemo.conf"));
        QCOMPARE(demo.absolutePath(), standard.absolutePath());
        QCOMPARE(standard.absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pellwick"));
        QCOMPARE(Preferences::standard().filePath(), Preferences::standardFilePath());
    }

    void aFailedWriteIsReported()
    {
        QTemporaryDir dir;
        Preferences preferences(dir.filePath(QStringLiteral("Pellwick.conf")));
        preferences.setValue(key(Preferences::Key::mainSection), QStringLiteral("Clients"));
        QCOMPARE(preferences.writeError(), QString());
        QSignalSpy reports(&preferences, &Preferences::writeErrorChanged);
        {
            ReadOnlyPath readOnly(dir.path());
            if (!readOnly.works())
                QSKIP("the folder cannot be made read-only here");
            preferences.setValue(key(Preferences::Key::mainSection), QStringLiteral("Projects"));
            QVERIFY2(preferences.writeError().contains(QStringLiteral("can't be written")),
                     qPrintable(preferences.writeError()));
            preferences.setValue(key(Preferences::Key::didOnboard), true);
            QCOMPARE(reports.count(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"
