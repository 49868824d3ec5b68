/*
 * Tests Preferences, whose file is read here as QSettings INI. It covers the defaults and stored
 * names, typed values read back after reopening, the changed signal, clearing, and where the
 * standard file lives. It also covers how failed writes and unreadable files are reported. Each
 * test builds Preferences on a file in a temporary folder, and several reopen that file with a
 * second Preferences or a raw QSettings to see what reached disk. Write failures come from
 * FileSizeLimit and ReadOnlyPath, unreadable files from UnprivilegedFolder, and tests skip where
 * the platform can't produce the condition.
 */
#include "platform/Preferences.h"

#include "FileSizeLimit.h"
#include "ReadOnlyPath.h"
#include "TestFiles.h"
#include "UnprivilegedFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class PreferencesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Each test passes its own name, so within the shared folder one test's file never feeds
    // another.
    QString file(const char* name) const { return m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".conf")); }

private Q_SLOTS:
    // Each row is named after the key's stored name.
    void defaults_data()
    {
        QTest::addColumn<PreferenceKey>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("mainSection") << PreferenceKey::mainSection << QVariant(QStringLiteral("Timesheet"));
        QTest::newRow("didOnboard") << PreferenceKey::didOnboard << QVariant(false);
        QTest::newRow("hideGettingStarted") << PreferenceKey::hideGettingStarted << QVariant(false);
        QTest::newRow("menuBarStyle") << PreferenceKey::menuBarStyle << QVariant(QStringLiteral("time"));
        QTest::newRow("appearance") << PreferenceKey::appearance << QVariant(QStringLiteral("system"));
        QTest::newRow("weeklyGoalHours") << PreferenceKey::weeklyGoalHours << QVariant(0);
        QTest::newRow("timesheetRange") << PreferenceKey::timesheetRange << QVariant(QStringLiteral("This Week"));
        QTest::newRow("timesheetUnbilledOnly") << PreferenceKey::timesheetUnbilledOnly << QVariant(false);
        QTest::newRow("automaticallyDownloadsUpdates")
            << PreferenceKey::automaticallyDownloadsUpdates << QVariant(false);
        // No default.
        QTest::newRow("businessProfile") << PreferenceKey::businessProfile << QVariant();
    }
    void defaults()
    {
        QFETCH(PreferenceKey, key);
        QFETCH(QVariant, value);
        const Preferences preferences(file("defaults"));
        // A fresh file holds no key, so value must fall back to defaultValue and the two must
        // agree.
        QVERIFY(!preferences.contains(key));
        QCOMPARE(preferences.value(key), value);
        QCOMPARE(Preferences::defaultValue(key), value);
        // A flag is no number, nor a number text, to what reads it.
        QCOMPARE(Preferences::defaultValue(key).typeId(), value.typeId());
        // The data tag is the row name, so each row also pins the key's stored name.
        QCOMPARE(Preferences::name(key), QString::fromLatin1(QTest::currentDataTag()));
    }

    void typedValuesSurviveReopening()
    {
        const QString path = file("typed");
        {
            // The inner scope ends this Preferences before the file is reopened, so the second one
            // sees only what the first left in the file.
            Preferences preferences(path);
            preferences.setValue(PreferenceKey::didOnboard, true);
            preferences.setValue(PreferenceKey::weeklyGoalHours, 40);
            preferences.setValue(PreferenceKey::menuBarStyle, QStringLiteral("icon"));
        }
        const Preferences reopened(path);
        QCOMPARE(reopened.filePath(), path);
        QCOMPARE(reopened.boolValue(PreferenceKey::didOnboard), true);
        QCOMPARE(reopened.integerValue(PreferenceKey::weeklyGoalHours), 40);
        QCOMPARE(reopened.stringValue(PreferenceKey::menuBarStyle), QStringLiteral("icon"));
        // A key never set still reads its default, false, after reopening.
        QCOMPARE(reopened.boolValue(PreferenceKey::hideGettingStarted), false);
    }

    void changedOnlyOnRealChanges()
    {
        const QString path = file("changes");
        const PreferenceKey goal = PreferenceKey::weeklyGoalHours;
        const PreferenceKey onboard = PreferenceKey::didOnboard;
        {
            Preferences preferences(path);
            QSignalSpy changed(&preferences, &Preferences::changed);
            preferences.setValue(goal, 40);
            preferences.setValue(goal, 40);
            preferences.setValue(onboard, true);
            // The repeated 40 equals the stored value and emits nothing, so three calls give two
            // signals, in call order.
            QCOMPARE(changed.size(), 2);
            QCOMPARE(changed.at(0).at(0).value<PreferenceKey>(), goal);
            QCOMPARE(changed.at(1).at(0).value<PreferenceKey>(), onboard);
        }
        // Read back from the file the values are text; the same typed values still change nothing.
        Preferences reopened(path);
        QSignalSpy changed(&reopened, &Preferences::changed);
        reopened.setValue(goal, 40);
        reopened.setValue(onboard, true);
        QCOMPARE(changed.size(), 0);
        // 41 differs from the stored 40, so exactly one signal follows.
        reopened.setValue(goal, 41);
        QCOMPARE(changed.size(), 1);
    }

    void bytesReplaceEqualText()
    {
        // A value stored as text must become bytes when bytes are written, or a reader that
        // wants bytes would never see it.
        const PreferenceKey profile = PreferenceKey::businessProfile;
        const QByteArray json(R"({"name":"X"})");
        Preferences preferences(file("bytes"));
        preferences.setValue(profile, QString::fromLatin1(json));
        QSignalSpy changed(&preferences, &Preferences::changed);
        // The same characters as bytes still count as a change, giving one signal, and the stored
        // type becomes QByteArray.
        preferences.setValue(profile, json);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(preferences.value(profile).typeId(), QMetaType::QByteArray);
    }

    void clearEmptiesTheFile()
    {
        const QString path = file("clear");
        Preferences preferences(path);
        preferences.setValue(PreferenceKey::appearance, QStringLiteral("dark"));
        preferences.setValue(PreferenceKey::businessProfile, QByteArray("{}"));
        // A name no key has is emptied too, without a signal.
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("retired"), 1);
        QSignalSpy changed(&preferences, &Preferences::changed);
        preferences.clear();
        // There are two signals, one for each key set through Preferences; the raw retired entry
        // adds none.
        QCOMPARE(changed.size(), 2);
        // A raw QSettings on the same path checks the file itself rather than the Preferences
        // object's view.
        QVERIFY(!QSettings(path, QSettings::IniFormat).contains(QStringLiteral("retired")));
        QCOMPARE(preferences.stringValue(PreferenceKey::appearance), QStringLiteral("system"));
        // A fresh Preferences confirms the cleared profile is gone from disk too.
        QVERIFY(!Preferences(path).contains(PreferenceKey::businessProfile));
    }

    void standardFileAndSampleSetSideBySide()
    {
        const QFileInfo standard(Preferences::standardFilePath());
        const QFileInfo demo(Preferences::namedFilePath(QStringLiteral("PellwickDemo")));
        QCOMPARE(standard.fileName(), QStringLiteral("Pellwick.conf"));
        QCOMPARE(demo.fileName(), QStringLiteral("PellwickDemo.conf"));
        // The named file and the standard one share a folder under the generic config location.
        QCOMPARE(demo.absolutePath(), standard.absolutePath());
        QCOMPARE(standard.absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pellwick"));
        QCOMPARE(Preferences::standard().filePath(), Preferences::standardFilePath());
    }

    void aFailedWriteIsReported()
    {
        // A private folder lets ReadOnlyPath lock it without touching the shared test folder.
        QTemporaryDir dir;
        Preferences preferences(dir.filePath(QStringLiteral("Pellwick.conf")));
        preferences.setValue(PreferenceKey::mainSection, QStringLiteral("Clients"));
        // The first write succeeds, so the error starts empty and the spy counts only what
        // follows.
        QCOMPARE(preferences.writeError(), QString());
        QSignalSpy reports(&preferences, &Preferences::writeErrorChanged);
        {
            ReadOnlyPath readOnly(dir.path());
            if (!readOnly.works())
                QSKIP("the folder cannot be made read-only here");
            preferences.setValue(PreferenceKey::mainSection, QStringLiteral("Projects"));
            QVERIFY2(preferences.writeError().contains(QStringLiteral("can't be written")),
                     qPrintable(preferences.writeError()));
            preferences.setValue(PreferenceKey::didOnboard, true);
            // Two failed writes give a single writeErrorChanged while the error stays set.
            QCOMPARE(reports.count(), 1);
        }
    }

    void aFullDiskLeavesTheFileWholeUntilAWriteSucceeds()
    {
        const QString path = file("full");
        const PreferenceKey appearance = PreferenceKey::appearance;
        const PreferenceKey profile = PreferenceKey::businessProfile;
        const PreferenceKey goal = PreferenceKey::weeklyGoalHours;
        Preferences preferences(path);
        preferences.setValue(appearance, QStringLiteral("dark"));
        // These are the file's bytes before the limit, used later to show that failed writes left
        // it untouched.
        const QByteArray before = readFile(path);
        QSignalSpy reports(&preferences, &Preferences::writeErrorChanged);
        {
            // Smaller than any settings file: every write fails as on a full disk.
            FileSizeLimit full(8);
            preferences.setValue(profile, QByteArray(2000, 'x'));
            QVERIFY(!preferences.writeError().isEmpty());
            // A second failure under the limit is not reported again, yet the value is kept in
            // memory and reads back as 5.
            preferences.setValue(goal, 5);
            QCOMPARE(reports.count(), 1);
            QCOMPARE(preferences.integerValue(goal), 5);
        }
        // Neither the 2000-byte profile nor the goal reached the file while the limit held.
        QCOMPARE(readFile(path), before);

        // The next write that succeeds holds what was kept meanwhile, and the report clears.
        preferences.setValue(PreferenceKey::mainSection, QStringLiteral("Clients"));
        QCOMPARE(preferences.writeError(), QString());
        // The successful write clears the error, which is the second change of writeErrorChanged.
        QCOMPARE(reports.count(), 2);
        const Preferences reopened(path);
        QCOMPARE(reopened.stringValue(appearance), QStringLiteral("dark"));
        QCOMPARE(reopened.value(profile).toByteArray(), QByteArray(2000, 'x'));
        QCOMPARE(reopened.integerValue(goal), 5);
        // No entry with staging in its name, hidden ones included, may remain in the folder after
        // the failures.
        QCOMPARE(QDir(m_dir.path())
                     .entryList(QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot)
                     .filter(QStringLiteral("staging")),
                 QStringList());
    }

    // A settings file that can't be read is never written over: it is renamed aside whole, the
    // reason says where, and the settings start anew. A folder or a FIFO in the file's place is
    // no settings file either; a FIFO is never opened, as opening it waits for a writer.
    void anUnreadableFileIsRenamedAsideWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mode 000") << QStringLiteral("file");
        QTest::newRow("a folder in its place") << QStringLiteral("folder");
        QTest::newRow("a FIFO in its place") << QStringLiteral("fifo");
    }
    void anUnreadableFileIsRenamedAsideWhole()
    {
        QFETCH(QString, kind);
        // UnprivilegedFolder makes mode 000 actually deny reading; where it can't, the test skips.
        UnprivilegedFolder dir;
        if (!dir.works())
            QSKIP("file modes cannot be made to count here");
        const QString path = dir.filePath(QStringLiteral("Pellwick.conf"));
        const QByteArray stored = "[General]\nmainSection=Invoices\n";
        // Each kind puts something at the settings path that can't be read as a settings file.
        if (kind == u"folder") {
            QVERIFY(QDir().mkpath(path));
            writeFile(path + QStringLiteral("/kept.txt"), stored);
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            writeFile(path, stored);
            // An empty permission set is mode 000.
            QVERIFY(QFile::setPermissions(path, {}));
        }
        Preferences preferences(path);
        // The unread file's Invoices is not taken up; the setting starts from its default.
        QCOMPARE(preferences.stringValue(PreferenceKey::mainSection), QStringLiteral("Timesheet"));
        const QStringList aside = QDir(dir.path())
                                      .entryList({QStringLiteral("Pellwick-unreadable-*.conf")},
                                                 QDir::AllEntries | QDir::Hidden | QDir::System);
        // QDir::System is in the filter so a renamed FIFO is listed too; exactly one match is
        // expected.
        QCOMPARE(aside.size(), 1);
        const QString kept = dir.filePath(aside.front());
        QVERIFY2(preferences.readProblem().endsWith(QStringLiteral("The file was kept as ") + kept + QLatin1Char('.')),
                 qPrintable(preferences.readProblem()));
        // After the move a new settings file can be written at the original path, and it is a
        // regular file.
        preferences.setValue(PreferenceKey::didOnboard, true);
        QCOMPARE(preferences.writeError(), QString());
        QVERIFY(QFileInfo(path).isFile());
        if (kind == u"folder") {
            QCOMPARE(readFile(kept + QStringLiteral("/kept.txt")), stored);
        } else if (kind == u"fifo") {
            struct stat info
            {
            };
            // stat reads the kept entry's type without opening it.
            QCOMPARE(::stat(QFile::encodeName(kept).constData(), &info), 0);
            QVERIFY(S_ISFIFO(info.st_mode));
        } else {
            // The kept file still has mode 000, so it is made readable before its bytes are
            // compared.
            QVERIFY(QFile::setPermissions(kept, QFileDevice::ReadOwner));
            QCOMPARE(readFile(kept), stored);
        }
    }

    // When it can't be moved aside either, it is left exactly as it is and never written.
    void anUnreadableFileThatCannotMoveIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pellwick.conf"));
        // A folder at the settings path can't be read, and the read-only parent stops it from
        // being renamed aside.
        QVERIFY(QDir().mkpath(path));
        ReadOnlyPath readOnly(dir.path());
        if (!readOnly.works())
            QSKIP("the folder cannot be made read-only here");
        Preferences preferences(path);
        QVERIFY2(preferences.readProblem().contains(QStringLiteral("The file is left as it is")),
                 qPrintable(preferences.readProblem()));
        // The folder is writable again before the write, so the refusal below comes from
        // Preferences rather than from the file system.
        readOnly.release();
        preferences.setValue(PreferenceKey::didOnboard, true);
        QVERIFY(preferences.writeError().contains(QStringLiteral("not written over")));
        // The folder is still in place after the refused write.
        QVERIFY(QFileInfo(path).isDir());
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"
