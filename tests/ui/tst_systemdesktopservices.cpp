// The desktop as the program reaches it: the file manager asked over the session bus without
// waiting for its answer, the folder opened when none answers, and where the panels start.

#include "PrivateBus.h"
#include "platform/gui/FileDialogFolders.h"
#include "platform/gui/SystemDesktopServices.h"

#include <QApplication>
#include <QDBusMessage>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

const QString managerName = QStringLiteral("org.freedesktop.FileManager1");
const QString managerPath = QStringLiteral("/org/freedesktop/FileManager1");

// A file manager that answers only when the test says, as one still starting does.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;
    QDBusMessage waiting;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId, const QDBusMessage& message)
    {
        Q_UNUSED(startupId);
        shown = uris;
        message.setDelayedReply(true);
        waiting = message;
    }
};

// Answers the next panel once it shows: `answer` gets the dialog and closes it.
void answerNextPanel(std::function<void(QFileDialog*)> answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            poll->deleteLater();
            poll->stop();
            answer(dialog);
        }
    });
    poll->start(10);
}

} // namespace

class SystemDesktopServicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The file manager's answer comes back through the event loop: the window is never held up.
    void revealDoesNotWaitForTheFileManager()
    {
        PrivateBus bus;
        if (!bus.isRunning())
            QSKIP("dbus-daemon is not installed");
        QDBusConnection managerBus = bus.connect();
        FakeFileManager manager;
        QVERIFY(managerBus.registerObject(managerPath, &manager, QDBusConnection::ExportAllSlots));
        QVERIFY(managerBus.registerService(managerName));
        QList<QUrl> opened;
        SystemDesktopServices desktop(bus.connect(), [&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        QObject context;
        std::optional<bool> answer;
        desktop.revealInFileManager(QStringLiteral("/tmp/Pellwick/Invoices/INV-1.pdf"), &context,
                                    [&answer](bool shown) { answer = shown; });
        QVERIFY(!answer);
        QTRY_COMPARE(manager.shown, QStringList{QStringLiteral("file:///tmp/Pellwick/Invoices/INV-1.pdf")});
        QVERIFY(!answer);
        QVERIFY(managerBus.send(manager.waiting.createReply()));
        QTRY_VERIFY(answer);
        QCOMPARE(*answer, true);
        QVERIFY(opened.isEmpty());

        // Gone by the time the file manager answers: nothing is told. The answer to a later
        // question comes after it, so once that one is told, this one has come too.
        auto* gone = new QObject;
        bool told = false;
        desktop.revealInFileManager(QStringLiteral("/tmp/a.pdf"), gone, [&told](bool) { told = true; });
        QTRY_COMPARE(manager.shown, QStringList{QStringLiteral("file:///tmp/a.pdf")});
        delete gone;
        QVERIFY(managerBus.send(manager.waiting.createReply()));
        answer.reset();
        desktop.revealInFileManager(QStringLiteral("/tmp/b.pdf"), &context, [&answer](bool shown) { answer = shown; });
        QTRY_COMPARE(manager.shown, QStringList{QStringLiteral("file:///tmp/b.pdf")});
        QVERIFY(managerBus.send(manager.waiting.createReply()));
        QTRY_VERIFY(answer);
        QVERIFY(!told);
    }

    // Without a file manager the folder is opened; the caller learns whether anything did.
    void withoutAFileManagerTheFolderOpens_data()
    {
        QTest::addColumn<bool>("onTheBus");
        QTest::addColumn<bool>("folderOpens");
        QTest::newRow("no file manager on the bus") << true << true;
        QTest::newRow("nothing opens the folder") << true << false;
        QTest::newRow("no bus") << false << false;
    }
    void withoutAFileManagerTheFolderOpens()
    {
        QFETCH(bool, onTheBus);
        QFETCH(bool, folderOpens);
        PrivateBus bus;
        if (onTheBus && !bus.isRunning())
            QSKIP("dbus-daemon is not installed");
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("INV-1.pdf"));
        QList<QUrl> opened;
        SystemDesktopServices desktop(onTheBus ? bus.connect() : QDBusConnection(QStringLiteral("none")),
                                      [&opened, folderOpens](const QUrl& url) {
                                          opened << url;
                                          return folderOpens;
                                      });
        QObject context;
        std::optional<bool> answer;
        desktop.revealInFileManager(file, &context, [&answer](bool shown) { answer = shown; });
        QTRY_VERIFY(answer);
        QCOMPARE(*answer, folderOpens);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
    }

    // A panel starts where the last one of its kind was answered, else in the documents folder
    // (saving, where it exists) or the home folder.
    void panelsStartInTheFolderLastUsed()
    {
        using Kind = DesktopServices::FileKind;
        const QString home = QDir::homePath();
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir(documents).removeRecursively());
        FileDialogFolders folders;
        QCOMPARE(folders.startFolder(Kind::pdf, true), home);
        QVERIFY(QDir().mkpath(documents));
        QCOMPARE(folders.startFolder(Kind::pdf, true), documents);
        QCOMPARE(folders.startFolder(Kind::csv, false), home);

        QTemporaryDir used;
        folders.remember(Kind::csv, used.filePath(QStringLiteral("hours.csv")));
        QCOMPARE(folders.startFolder(Kind::csv, false), used.path());
        QCOMPARE(folders.startFolder(Kind::csv, true), used.path());
        QCOMPARE(folders.startFolder(Kind::backup, true), documents);
        QCOMPARE(folders.startFolder(Kind::logo, false), home);
        // A cancelled panel changes nothing; a folder removed since is no start.
        folders.remember(Kind::csv, QString());
        QCOMPARE(folders.startFolder(Kind::csv, false), used.path());
        QVERIFY(used.remove());
        QCOMPARE(folders.startFolder(Kind::csv, false), home);
    }

    // The real panels: the save panel proposes the name in its start folder, and the next panel
    // of the kind opens where the file was saved.
    void thePanelsOpenWhereTheyStart()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        QTemporaryDir chosen;
        SystemDesktopServices desktop(QDBusConnection(QStringLiteral("none")), [](const QUrl&) { return false; });
        QString startedIn;
        const QString saved = chosen.filePath(QStringLiteral("INV-1 Acme.pdf"));
        answerNextPanel([&](QFileDialog* dialog) {
            startedIn = dialog->directory().absolutePath();
            dialog->selectFile(saved);
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(desktop.askSavePath(nullptr, DesktopServices::FileKind::pdf, QStringLiteral("INV-1 Acme.pdf"),
                                     {QStringLiteral("PDF (*.pdf)")}),
                 saved);
        QCOMPARE(startedIn, documents);

        answerNextPanel([&](QFileDialog* dialog) {
            startedIn = dialog->directory().absolutePath();
            dialog->reject();
        });
        QCOMPARE(desktop.askOpenPath(nullptr, DesktopServices::FileKind::pdf, QString(),
                                     {QStringLiteral("PDF (*.pdf)")}),
                 QString());
        QCOMPARE(startedIn, chosen.path());
        answerNextPanel([&](QFileDialog* dialog) {
            startedIn = dialog->directory().absolutePath();
            dialog->reject();
        });
        desktop.askOpenPath(nullptr, DesktopServices::FileKind::logo, QString(), {});
        QCOMPARE(startedIn, QDir::homePath());
    }
};

QTEST_MAIN(SystemDesktopServicesTest)
#include "tst_systemdesktopservices.moc"
