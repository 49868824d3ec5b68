#include "model/ModelContainer.h"
#include "model/SaveRetry.h"
#include "model/SavepointGuard.h"

#include "QueuedWork.h"
#include "ReadOnlyPath.h"
#include "UnprivilegedFolder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// A failed save is never silent: the context keeps the reason until a save succeeds, the work
// stays in memory, and the retry writes it once the store takes it again.
class SaveRetryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anInjectedFailureIsKeptUntilASaveSucceeds()
    {
        auto container = ModelContainer::inMemory();
        ModelContext& context = container->mainContext();
        SaveRetry retry(context);
        QSignalSpy changes(&context, &ModelContext::saveErrorChanged);
        context.insert(Client::make(QStringLiteral("Acme")));
        context.faults().save = true;
        QVERIFY_THROWS_EXCEPTION(StoreError, context.save());
        QCOMPARE(context.saveError(), QStringLiteral("The save failed (injected fault)."));
        QVERIFY(retry.isWaiting());
        QVERIFY(context.hasChanges());

        // A second failure with the same reason announces nothing new.
        retry.retry();
        QCOMPARE(changes.count(), 1);

        // While a restore or import is under way nothing is saved half-done.
        context.faults().save = false;
        {
            SavepointGuard savepoint(context);
            retry.retry();
            QVERIFY(context.hasChanges());
            savepoint.keep();
        }

        // The next change saves everything.
        context.insert(Client::make(QStringLiteral("Globex")));
        QTRY_VERIFY(!context.hasChanges());
        QCOMPARE(context.saveError(), QString());
        QVERIFY(!retry.isWaiting());
        QCOMPARE(changes.count(), 2);
    }

    // What the editors and the timer save through: a failure is never thrown at them, it lasts
    // as the context's state for the notice and is logged, and the work stays in memory.
    void aSaveKeepingChangesTellsItsFailureAsTheState()
    {
        auto container = ModelContainer::inMemory();
        ModelContext& context = container->mainContext();
        QSignalSpy changes(&context, &ModelContext::saveErrorChanged);
        context.insert(Client::make(QStringLiteral("Acme")));
        context.faults().save = true;
        QTest::ignoreMessage(QtWarningMsg, "Pellwick: save failed: The save failed (injected fault).");
        context.saveKeepingChanges();
        QCOMPARE(context.saveError(), QStringLiteral("The save failed (injected fault)."));
        QCOMPARE(changes.count(), 1);
        QVERIFY(context.hasChanges());

        context.faults().save = false;
        context.saveKeepingChanges();
        QVERIFY(!context.hasChanges());
        QCOMPARE(context.saveError(), QString());
        QCOMPARE(changes.count(), 2);
    }

    void timedRetriesSlowDownAndStopWhileChangesStillSave()
    {
        auto container = ModelContainer::inMemory();
        ModelContext& context = container->mainContext();
        SaveRetry retry(context, 5);
        context.insert(Client::make(QStringLiteral("Acme")));
        context.faults().save = true;
        QVERIFY_THROWS_EXCEPTION(StoreError, context.save());
        QCOMPARE(retry.interval(), 5);

        // Each failed attempt doubles the wait, and the timer gives up after the last one.
        QTRY_VERIFY_WITH_TIMEOUT(!retry.isWaiting(), 60000);
        QCOMPARE(retry.interval(), 5 << (SaveRetry::timedAttempts - 1));
        // Nothing left queued starts it again.
        QVERIFY(runQueuedWork());
        QVERIFY(!retry.isWaiting());
        // The failure stays on show and the work in memory.
        QCOMPARE(context.saveError(), QStringLiteral("The save failed (injected fault)."));
        QVERIFY(context.hasChanges());

        // Once the store takes the work again, the next change saves everything.
        context.faults().save = false;
        context.insert(Client::make(QStringLiteral("Globex")));
        QTRY_VERIFY(!context.hasChanges());
        QVERIFY(!retry.isWaiting());

        // A later failure starts the timer again from the first wait.
        context.faults().save = true;
        context.insert(Client::make(QStringLiteral("Initech")));
        QVERIFY_THROWS_EXCEPTION(StoreError, context.save());
        QVERIFY(retry.isWaiting());
        QCOMPARE(retry.interval(), 5);
        context.faults().save = false;
        retry.retry();
        QVERIFY(!context.hasChanges());
    }

    // With real file modes: SQLite makes the -wal and -shm files with the library's mode of the
    // time, so a library opened read-only leaves them read-only too. Once the library file may be
    // written again, the next retry saves what waited in memory; after a quit without it, the next
    // start saves.
    void aReadOnlyLibrarySavesOnceTheFileIsWritableAgain_data()
    {
        QTest::addColumn<bool>("quitFirst");
        QTest::newRow("retry") << false;
        QTest::newRow("next start") << true;
    }
    void aReadOnlyLibrarySavesOnceTheFileIsWritableAgain()
    {
        QFETCH(bool, quitFirst);
        UnprivilegedFolder folder;
        if (!folder.works())
            QSKIP("file modes cannot be made to count here");
        const QString path = folder.filePath(QStringLiteral("Pellwick.sqlite"));
        ModelContainer::open(path).reset();
        const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path, readable));

        auto container = ModelContainer::open(path);
        ModelContext& context = container->mainContext();
        QVERIFY2(context.saveError().contains(QStringLiteral("read-only")), qPrintable(context.saveError()));
        // A save with nothing to write does not pretend the library is fine.
        QVERIFY_THROWS_EXCEPTION(StoreError, context.save());
        for (const QString& name : {QStringLiteral("Acme"), QStringLiteral("Globex")}) {
            context.insert(Client::make(name));
            QVERIFY_THROWS_EXCEPTION(StoreError, context.save());
        }
        QVERIFY(context.saveError().contains(QStringLiteral("read-only")));
        QVERIFY(!(QFile::permissions(path + QStringLiteral("-wal")) & QFileDevice::WriteOwner));

        QVERIFY(QFile::setPermissions(path, readable | QFileDevice::WriteOwner));
        if (quitFirst) {
            container.reset();
            container = ModelContainer::open(path);
            container->mainContext().insert(Client::make(QStringLiteral("Initech")));
        }
        ModelContext& next = container->mainContext();
        SaveRetry(next).retry();
        QCOMPARE(next.saveError(), QString());
        next.save();
        container.reset();
        QCOMPARE(ModelContainer::open(path)->mainContext().fetchCount<Client>(), quitFirst ? 1 : 2);
    }

    void aReadOnlyFolderIsRefusedAtOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pellwick.sqlite"));
        ModelContainer::open(path).reset();
        ReadOnlyPath readOnly(dir.path());
        if (!readOnly.works())
            QSKIP("the folder cannot be made read-only here");
        try {
            ModelContainer::open(path);
            QFAIL("opened");
        } catch (const StoreError& error) {
            QVERIFY2(error.message().contains(QStringLiteral("can't be written")), qPrintable(error.message()));
        }
    }
};

QTEST_GUILESS_MAIN(SaveRetryTest)
#include "tst_saveretry.moc"
