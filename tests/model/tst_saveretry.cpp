#include "model/ModelContainer.h"
#include "model/SaveRetry.h"
#include "model/SavepointGuard.h"

#include "ReadOnlyPath.h"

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
        QTRY_VERIFY_WITH_TIMEOUT(!retry.isWaiting(), 5000);
        QCOMPARE(retry.interval(), 5 << (SaveRetry::timedAttempts - 1));
        QTest::qWait(retry.interval() * 3);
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

    void aReadOnlyLibraryOpensWithTheReasonAndSavesOnceWritable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pellwick.sqlite"));
        ModelContainer::open(path).reset();
        ReadOnlyPath readOnly(path);
        if (!readOnly.works())
            QSKIP("the library cannot be made read-only here");

        auto container = ModelContainer::open(path);
        ModelContext& context = container->mainContext();
        QVERIFY2(context.saveError().contains(QStringLiteral("read-only")), qPrintable(context.saveError()));
        // A save with nothing to write does not pretend the library is fine.
        QVERIFY_THROWS_EXCEPTION(StoreError, context.save());

        context.insert(Client::make(QStringLiteral("Acme")));
        QVERIFY_THROWS_EXCEPTION(StoreError, context.save());
        QVERIFY(context.saveError().contains(QStringLiteral("read-only")));
        QCOMPARE(context.fetchCount<Client>(), 1);

        readOnly.release();
        SaveRetry(context).retry();
        QCOMPARE(context.saveError(), QString());
        container.reset();
        QCOMPARE(ModelContainer::open(path)->mainContext().fetchCount<Client>(), 1);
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
