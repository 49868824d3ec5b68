/*
 * Tests automatic backups: writeAutoBackupIfDue writes a JSON snapshot of the saved library into a
 * folder when the library has entries and no whole snapshot younger than 20 hours exists, lists
 * snapshots newest first, and prunes to the fourteen newest. The AutoBackup object runs the same
 * check from its timers or a wake without blocking the event loop and reports the written path
 * through checkFinished. init gives each test its own temporary library and its own temporary
 * snapshot folder, so listings never see the database file.
 */
#include "exchange/AutoBackup.h"
#include "exchange/BackupExporter.h"
#include "exchange/BackupFileError.h"
#include "exchange/ISO8601.h"
#include "model/ModelContainer.h"
#include "model/SQLiteStore.h"
#include "platform/AppPaths.h"
#include "platform/Preferences.h"

#include "FakeClock.h"
#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

Instant at(const char* iso)
{
    // Dereferenced unchecked: every stamp passed in this file is a complete UTC time.
    return *ISO8601::parse(QString::fromLatin1(iso));
}

// A snapshot file; by default a whole (if empty) document.
void touch(const QString& path, const QByteArray& contents = "{\n}\n")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The default contents are a complete JSON object, so a touched file counts as a whole
    // snapshot unless other contents are given.
    file.write(contents);
}

QStringList fileNames(const QString& folder)
{
    // Keeps the listing's order, newest first, so comparisons check order as well as names.
    QStringList names;
    for (const auto& snapshot : AutoBackup::listAutoBackups(folder))
        names << QFileInfo(snapshot.path).fileName();
    return names;
}

} // namespace

class AutoBackupTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_library;
    std::unique_ptr<ModelContainer> m_container;
    std::unique_ptr<QTemporaryDir> m_folder;

    ModelContext& context() { return m_container->mainContext(); }
    // Snapshots are made from the saved library.
    const SQLiteStore& store() { return *context().store(); }
    QString folder() const { return m_folder->path(); }
    // Starts are one second apart and all end at ten, with no project, so each lands in the
    // backup's entriesWithoutProject; saving at once matters because snapshots are made from the
    // store.
    void addEntry(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            auto entry = TimeEntry::make(at("2025-03-01T09:00:00Z") + i, nullptr);
            entry->setEnd(at("2025-03-01T10:00:00Z"));
            context().insert(entry);
        }
        context().save();
    }

    // Runs one check the way the timers do and waits for it.
    QString check(AutoBackup& autoBackup, void (AutoBackup::*start)())
    {
        // The spy is attached before the start call so a finish reported straight away is still
        // caught. An empty string means no check began; "(still checking)" means a minute passed
        // without an answer; otherwise the signal's first argument, the path, is returned.
        QSignalSpy finished(&autoBackup, &AutoBackup::checkFinished);
        (autoBackup.*start)();
        if (!autoBackup.isChecking())
            return {};
        if (!finished.wait(60'000))
            return QStringLiteral("(still checking)");
        return finished.front().front().toString();
    }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<QTemporaryDir>();
        m_container = ModelContainer::open(m_library->filePath(QStringLiteral("Pellwick.sqlite")));
        m_folder = std::make_unique<QTemporaryDir>();
    }

    void writesANamedSnapshotOnlyWithEntries()
    {
        // The extra 0.6 s is dropped, not rounded: the name and exportedAt are expected at the
        // whole second.
        const Instant now = at("2025-03-14T09:05:07Z") + 0.6;
        // With no entries nothing is written and the folder stays empty.
        QCOMPARE(AutoBackup::writeAutoBackupIfDue(store(), BusinessProfile{}, now, folder()), std::nullopt);
        QVERIFY(QDir(folder()).isEmpty());

        addEntry();
        BusinessProfile profile;
        profile.name = QStringLiteral("Sender");
        const auto path = AutoBackup::writeAutoBackupIfDue(store(), profile, now, folder());
        QCOMPARE(path, folder() + QStringLiteral("/Pellwick-2025-03-14T09-05-07.json"));
        QFile file(*path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto backup = BackupExporter::decodeBackup(file.readAll());
        QCOMPARE(backup.exportedAt, at("2025-03-14T09:05:07Z"));
        QCOMPARE(backup.profile, profile);
        QCOMPARE(backup.entriesWithoutProject.size(), size_t(1));
    }

    void waitsTwentyHours_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("written");
        // 71940 s is 19 h 59 min, one minute short; 72000 s is exactly 20 h, the first age at
        // which a second snapshot is written.
        QTest::newRow("19:59") << 71940.0 << false;
        QTest::newRow("20:00") << 72000.0 << true;
    }

    void waitsTwentyHours()
    {
        QFETCH(double, age);
        QFETCH(bool, written);
        addEntry();
        const Instant last = at("2025-03-14T09:05:07Z");
        touch(folder() + QLatin1Char('/') + AutoBackup::snapshotFileName(last));
        const auto path = AutoBackup::writeAutoBackupIfDue(store(), BusinessProfile{}, last + age, folder());
        QCOMPARE(path.has_value(), written);
        QCOMPARE(AutoBackup::listAutoBackups(folder()).size(), size_t(written ? 2 : 1));
    }

    // Only a whole snapshot counts as today's: one cut short, or one that could not be written,
    // never stops the next check from writing.
    void aCutShortSnapshotIsNotFresh_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // Neither an empty file nor one that stops inside the clients list decodes as a whole
        // snapshot, so a write one hour later still goes ahead.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in a list") << QByteArray("{\n  \"clients\" : [\n    {\n      \"name\" : \"A\"\n    }\n");
    }

    void aCutShortSnapshotIsNotFresh()
    {
        QFETCH(QByteArray, contents);
        addEntry();
        const Instant last = at("2025-03-14T09:05:07Z");
        touch(folder() + QLatin1Char('/') + AutoBackup::snapshotFileName(last), contents);
        QVERIFY(AutoBackup::writeAutoBackupIfDue(store(), BusinessProfile{}, last + 3600, folder()));
    }

    void aSnapshotThatDoesNotFitLeavesNoFile()
    {
        // Enough entries that the snapshot outgrows the limit while the library's copy fits in it.
        addEntry(5000);
        const Instant now = at("2025-03-14T09:05:07Z");
        const QString old = folder() + QLatin1Char('/') + AutoBackup::snapshotFileName(now - 86400.0);
        touch(old);
        try {
            // The limit lives only inside the try block, so the write at the end of the test runs
            // after it is gone.
            FileSizeLimit limit(400'000);
            AutoBackup::writeAutoBackupIfDue(store(), BusinessProfile{}, now, folder());
            QFAIL("no error");
        } catch (const BackupFileError& error) {
            QVERIFY2(error.message().contains(FileSizeLimit::message()), qPrintable(error.message()));
        }
        // Hidden files are listed too, so any file left behind by the failed write, under whatever
        // name, would break this comparison; the older snapshot must also keep its contents.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(old).fileName()});
        QFile file(old);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{\n}\n"));
        // The next check, with room again, writes today's snapshot.
        QVERIFY(AutoBackup::writeAutoBackupIfDue(store(), BusinessProfile{}, now + 60, folder()));
    }

    void listsOnlyRegularFilesWithAStamp()
    {
        // Only two of these names are expected to be listed: a wrong prefix, a name without a
        // stamp, a day that does not exist and colons in the time each rule a file out, while a
        // .txt ending is accepted.
        for (const char* name : {"Pellwick-notes.json", "Backup-2025-03-14T09-05-07.json",
                                 "Pellwick-2025-03-14T09-05-07.txt", "Pellwick-2025-03-15T09-05-07.json",
                                 "Pellwick-2025-02-30T09-05-07.json", "Pellwick-2025-03-14T09:05:07.json"})
            touch(folder() + QLatin1Char('/') + QString::fromLatin1(name));
        // A folder and a link carrying well-formed names are expected to be skipped as well, since
        // only regular files count.
        QDir(folder()).mkdir(QStringLiteral("Pellwick-2025-03-16T09-05-07.json"));
        QFile::link(folder() + QStringLiteral("/Pellwick-2025-03-15T09-05-07.json"),
                    folder() + QStringLiteral("/Pellwick-2025-03-17T09-05-07.json"));
        QCOMPARE(fileNames(folder()),
                 QStringList({"Pellwick-2025-03-15T09-05-07.json", "Pellwick-2025-03-14T09-05-07.txt"}));
        // A folder that does not exist gives an empty list, not an error.
        QCOMPARE(AutoBackup::listAutoBackups(folder() + QStringLiteral("/missing")).size(), size_t(0));
    }

    void keepsTheFourteenNewest()
    {
        addEntry();
        const Instant first = at("2025-03-01T00:00:00Z");
        // Fourteen daily snapshots plus the one written now make fifteen, so the oldest is pruned
        // and the rest run from the second day up to now.
        for (int day = 0; day < 14; ++day)
            touch(folder() + QLatin1Char('/') + AutoBackup::snapshotFileName(first + day * 86400.0));
        // Neither a folder nor a link with a snapshot's name is ever pruned.
        const QString directory = folder() + QLatin1Char('/') + AutoBackup::snapshotFileName(first - 86400.0);
        QDir().mkpath(directory + QStringLiteral("/inside"));
        const QString link = folder() + QLatin1Char('/') + AutoBackup::snapshotFileName(first - 2 * 86400.0);
        // The link points to a path that does not exist, and it must still be left in place.
        QVERIFY(QFile::link(folder() + QStringLiteral("/elsewhere"), link));

        const Instant now = first + 14 * 86400.0;
        QVERIFY(AutoBackup::writeAutoBackupIfDue(store(), BusinessProfile{}, now, folder()));
        const auto snapshots = AutoBackup::listAutoBackups(folder());
        QCOMPARE(snapshots.size(), size_t(14));
        QCOMPARE(snapshots.front().date, now);
        QCOMPARE(snapshots.back().date, first + 86400.0);
        QVERIFY(!QFile::exists(folder() + QLatin1Char('/') + AutoBackup::snapshotFileName(first)));
        QVERIFY(QFileInfo(directory + QStringLiteral("/inside")).isDir());
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void aFutureSnapshotBlocksNothing()
    {
        addEntry();
        const Instant now = at("2025-03-14T09:05:07Z");
        // A snapshot dated a year ahead does not count as fresh, so today's is still written. With
        // it, the thirteen past ones and the new one there are fifteen, one more than are kept.
        const QString future = folder() + QLatin1Char('/') + AutoBackup::snapshotFileName(now + 365 * 86400.0);
        touch(future);
        for (int day = 1; day <= 13; ++day)
            touch(folder() + QLatin1Char('/') + AutoBackup::snapshotFileName(now - day * 86400.0));
        const auto path = AutoBackup::writeAutoBackupIfDue(store(), BusinessProfile{}, now, folder());
        QVERIFY(path);
        QVERIFY(QFile::exists(*path));
        // The untrustworthy date goes first when there are too many.
        QVERIFY(!QFile::exists(future));
        QCOMPARE(AutoBackup::listAutoBackups(folder()).size(), size_t(14));
    }

    void checksWriteIntoTheSnapshotFolder()
    {
        addEntry();
        // The preferences live in a file inside the test folder, and the profile saved there is
        // the one the snapshot is expected to carry.
        Preferences defaults(folder() + QStringLiteral("/Pellwick.conf"));
        BusinessProfile profile;
        profile.name = QStringLiteral("From the defaults");
        saveBusinessProfile(profile, defaults);
        FakeClock clock(at("2025-03-14T09:05:07Z"));
        AutoBackup autoBackup(context(), defaults, clock.clock());

        // The data folder moves into this test's folder, so nothing else is ever touched.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder() + QStringLiteral("/data")));
        const QString snapshots = AppPaths::dataFolder() + QStringLiteral("/Backups");
        QCOMPARE(snapshots, folder() + QStringLiteral("/data/Pellwick/Backups"));
        // Removed so the first check can be seen creating the folder, and a wake before
        // startAutoBackup leaves it absent.
        QDir(snapshots).removeRecursively();
        // A wake before the checks are started does nothing.
        QCOMPARE(check(autoBackup, &AutoBackup::systemDidWake), QString());
        QVERIFY(!QFileInfo::exists(snapshots));

        // runAutoBackupCheck writes even though startAutoBackup has not been called, unlike a
        // wake.
        QCOMPARE(check(autoBackup, &AutoBackup::runAutoBackupCheck),
                 snapshots + QStringLiteral("/Pellwick-2025-03-14T09-05-07.json"));
        QCOMPARE(fileNames(snapshots), QStringList({"Pellwick-2025-03-14T09-05-07.json"}));
        QFile file(snapshots + QStringLiteral("/Pellwick-2025-03-14T09-05-07.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(BackupExporter::decodeBackup(file.readAll()).profile, profile);

        // The folder deleted while running is made again by the next check.
        QDir(snapshots).removeRecursively();
        // The earlier snapshot went with the folder, so after an hour nothing fresh remains and
        // the wake writes one stamped an hour later.
        autoBackup.startAutoBackup();
        clock.advance(3600);
        check(autoBackup, &AutoBackup::systemDidWake);
        QCOMPARE(fileNames(snapshots), QStringList({"Pellwick-2025-03-14T10-05-07.json"}));
        // Less than 20 hours later a wake writes nothing.
        clock.advance(3600);
        QCOMPARE(check(autoBackup, &AutoBackup::systemDidWake), QString());
        QCOMPARE(AutoBackup::listAutoBackups(snapshots).size(), size_t(1));
    }

    // The check runs beside the event loop: queued work and a timer keep running and the library
    // keeps saving while the snapshot is written, and the snapshot is whole.
    void aCheckLeavesTheEventLoopRunning()
    {
        // Thirty thousand entries make the write last long enough for the timer and the queued
        // call to run during it.
        addEntry(30'000);
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder() + QStringLiteral("/data")));
        Preferences defaults(folder() + QStringLiteral("/Pellwick.conf"));
        AutoBackup autoBackup(context(), defaults, FakeClock(at("2025-03-14T09:05:07Z")).clock());
        QSignalSpy finished(&autoBackup, &AutoBackup::checkFinished);
        int ticks = 0;
        int saves = 0;
        // Queued before the check starts, so it runs before the check's end can be told, however
        // fast the worker is.
        bool ranWhileChecking = false;
        QMetaObject::invokeMethod(
            this,
            [&] {
                ranWhileChecking = autoBackup.isChecking();
                addEntry();
                ++saves;
            },
            Qt::QueuedConnection);
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [&] {
            ++ticks;
            // Every tenth tick during the check saves one more entry, and saves counts them to
            // bound what the snapshot may hold.
            if (ticks % 10 == 0 && autoBackup.isChecking()) {
                addEntry();
                ++saves;
            }
        });
        autoBackup.runAutoBackupCheck();
        // True straight after the call: the check runs beside the event loop and the call returns
        // before the snapshot is written.
        QVERIFY(autoBackup.isChecking());
        timer.start();
        QVERIFY(finished.wait(120'000));
        timer.stop();
        QVERIFY(ranWhileChecking);

        QFile file(finished.front().front().toString());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto backup = BackupExporter::decodeBackup(file.readAll());
        const size_t entries = backup.entriesWithoutProject.size();
        // The snapshot decodes whole and holds at least the entries present when the check began
        // and at most those plus every save made during it.
        QVERIFY2(entries >= 30'000 && entries <= 30'000 + size_t(saves), qPrintable(QString::number(entries)));
    }

    void startsItsChecksOnce()
    {
        Preferences defaults(folder() + QStringLiteral("/Pellwick.conf"));
        AutoBackup autoBackup(context(), defaults, FakeClock().clock());
        QVERIFY(!autoBackup.isStarted());
        autoBackup.startAutoBackup();
        autoBackup.startAutoBackup();
        QVERIFY(autoBackup.isStarted());
        const auto timers = autoBackup.findChildren<QTimer*>();
        // Calling startAutoBackup twice leaves two timers, not four: a single-shot one at 20 s and
        // a repeating one every 21,600,000 ms, which is six hours.
        QCOMPARE(timers.size(), 2);
        QList<std::pair<int, bool>> schedule;
        for (const QTimer* timer : timers) {
            QVERIFY(timer->isActive());
            schedule.append({timer->interval(), timer->isSingleShot()});
        }
        std::sort(schedule.begin(), schedule.end());
        QCOMPARE(schedule, (QList<std::pair<int, bool>>{{20'000, true}, {21'600'000, false}}));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(AutoBackupTest)
#include "tst_autobackup.moc"
