#include "ScreenFixture.h"
#include "app/DataTransfer.h"
#include "model/UserError.h"

#include <QTest>
#include <stdexcept>

// The data commands say what a UserError tells the user; any other exception is a fault and
// passes to the caller instead of becoming a message.
class DataTransferTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;

    // Commands whose long work throws `failure` at once.
    DataTransfer failingWith(std::function<void()> failure)
    {
        return DataTransfer(f->profiles, f->context(),
                            [failure](const QString&, const DataTransfer::BusyStep&) { failure(); });
    }

    // Runs the command named `command` over a backup or CSV file in the fixture's folder: what it
    // told the user.
    std::optional<QString> run(DataTransfer& transfer, const QString& command)
    {
        const QString path = f->folder.filePath(QStringLiteral("data"));
        if (command == QLatin1String("export"))
            return transfer.exportBackup([path](Instant) { return path; });
        if (command == QLatin1String("restore"))
            return transfer.restoreBackup(path);
        return transfer.importCSV(path);
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ScreenFixture>(); }

    void aUserErrorIsTheMessage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shown");
        QTest::newRow("export") << "export"
                                << "The backup couldn't be made: The disk is gone.";
        QTest::newRow("restore") << "restore"
                                 << "The disk is gone.";
        QTest::newRow("import") << "import"
                                << "The disk is gone.";
    }

    void aUserErrorIsTheMessage()
    {
        QFETCH(QString, command);
        QFETCH(QString, shown);
        DataTransfer transfer = failingWith([] { throw UserError(QStringLiteral("The disk is gone.")); });
        QCOMPARE(run(transfer, command), shown);
    }

    void anotherExceptionIsAFault_data() { aUserErrorIsTheMessage_data(); }

    void anotherExceptionIsAFault()
    {
        QFETCH(QString, command);
        DataTransfer transfer = failingWith([] { throw std::logic_error("a fault"); });
        QVERIFY_THROWS_EXCEPTION(std::logic_error, run(transfer, command));
    }
};

QTEST_MAIN(DataTransferTest)
#include "tst_datatransfer.moc"
