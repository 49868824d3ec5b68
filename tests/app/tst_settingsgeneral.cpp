// The General tab driven through its widgets: options written to the preferences, the version
// line, the login item's autostart entry, and backups and CSV files through the file panels with
// the one "Import" alert.

#include "BuildInfo.h"
#include "ProgressWatch.h"
#include "QueuedWork.h"
#include "SettingsFixture.h"
#include "TestCalendars.h"
#include "TestFiles.h"
#include "app/GeneralSettings.h"
#include "app/LaunchOptions.h"
#include "exchange/AutoBackup.h"
#include "exchange/BackupExporter.h"
#include "model/Client.h"
#include "model/DateBounds.h"
#include "model/Invoice.h"
#include "model/ModelContext.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "platform/AppPaths.h"
#include "ui/FormStepper.h"
#include "ui/KitText.h"
#include "ui/ProgressDialog.h"
#include "ui/SegmentedPicker.h"
#include "ui/ToggleSwitch.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// This is the header row of the time-entry CSV format; the tests append data rows to it.
const QByteArray csvHeader = "Date,Start,End,Client,Project,Notes,Hours\n";

} // namespace

class SettingsGeneralTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test opens on the General tab with the fixture's default login item and no updater.
    void init()
    {
        fixture = std::make_unique<SettingsFixture>();
        open(fixture->loginItem());
    }

    void cleanup()
    {
        view.reset();
        fixture.reset();
    }

    // The "beta" tag follows a major version of 0: 0.9 and 0.12 are beta, 10.0 is not. An empty
    // part shows as "?", and the separator is a middle dot.
    void versionLine_data()
    {
        QTest::addColumn<QString>("shortVersion");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("line");
        QTest::newRow("release") << "1.4"
                                 << "52"
                                 << "1.4 (52)";
        QTest::newRow("beta") << "0.9"
                              << "31"
                              << "0.9 (31) \u00B7 beta";
        QTest::newRow("0.12 is beta") << "0.12"
                                      << "7"
                                      << "0.12 (7) \u00B7 beta";
        QTest::newRow("10.0 is not") << "10.0"
                                     << "7"
                                     << "10.0 (7)";
        QTest::newRow("no build") << "1.0"
                                  << ""
                                  << "1.0 (?)";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "? (?)";
    }

    void versionLine()
    {
        QFETCH(QString, shortVersion);
        QFETCH(QString, build);
        QFETCH(QString, line);
        QCOMPARE(GeneralSettings::appVersionText(shortVersion, build), line);
    }

    // Without an updater, or with one that is disabled, neither the automatic-install switch nor
    // the check button exists.
    void updateControlsShowOnlyWhenUpdatesAreEnabled()
    {
        // No update service, or one that is disabled: the section holds only the version.
        QVERIFY(!general->findChild<ToggleSwitch*>(QStringLiteral("installsAutomatically")));
        QVERIFY(!general->findChild<QPushButton*>(QStringLiteral("checkForUpdates")));
        // An empty feed address gives a disabled updater.
        Updater disabled(QString(), LaunchOptions({QStringLiteral("pellwick")}, QProcessEnvironment()));
        open(fixture->loginItem(), &disabled);
        QVERIFY(!general->findChild<ToggleSwitch*>(QStringLiteral("installsAutomatically")));
        // The no-argument appVersionText is the line built from the program's own build info.
        QCOMPARE(general->findChild<KitText*>(QStringLiteral("version"))->text(), GeneralSettings::appVersionText());

        // With a feed address the updater reports itself enabled, which the next line checks
        // first.
        Updater enabled(QStringLiteral("http://127.0.0.1:9/appcast.xml"),
                        LaunchOptions({QStringLiteral("pellwick")}, QProcessEnvironment()));
        QVERIFY(enabled.isEnabled());
        open(fixture->loginItem(), &enabled);
        auto* automatic = general->findChild<ToggleSwitch*>(QStringLiteral("installsAutomatically"));
        QVERIFY(automatic);
        QCOMPARE(general->findChild<QPushButton*>(QStringLiteral("checkForUpdates"))->text(),
                 QStringLiteral("Check for Updates\u2026"));
        QCOMPARE(automatic->isChecked(), enabled.installsAutomatically());
        // The switch and the updater stay bound both ways. A click gives exactly one change
        // signal, and setting the updater directly moves the switch.
        QSignalSpy changed(&enabled, &Updater::installsAutomaticallyChanged);
        automatic->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(enabled.installsAutomatically(), automatic->isChecked());
        enabled.setInstallsAutomatically(!automatic->isChecked());
        QCOMPARE(automatic->isChecked(), enabled.installsAutomatically());
        // The window is released here because it holds pointers to the stack-held updaters, which
        // end with this function.
        view.reset();
    }

    void optionsAreWrittenToThePreferences()
    {
        // Picker segments are buttons. The second one stores "dark", and the stored strings differ
        // from the titles shown.
        auto* appearance = general->findChild<SegmentedPicker*>(QStringLiteral("appearance"));
        QCOMPARE(appearance->titles(), QStringList({"System", "Dark", "Light"}));
        QCOMPARE(appearance->currentIndex(), 0);
        QTest::mouseClick(appearance->findChildren<QPushButton*>().at(1), Qt::LeftButton);
        QCOMPARE(fixture->preferences.stringValue(PreferenceKey::appearance), QStringLiteral("dark"));

        auto* style = general->findChild<QComboBox*>(QStringLiteral("menuBarStyle"));
        QCOMPARE(style->count(), 3);
        QCOMPARE(style->itemText(0), QStringLiteral("Elapsed time"));
        QCOMPARE(style->itemText(1), QStringLiteral("Time and project"));
        QCOMPARE(style->itemText(2), QStringLiteral("Icon only"));
        // Menu bar style index 2, "Icon only", is stored as "icon".
        Q_EMIT style->activated(2);
        QCOMPARE(fixture->preferences.stringValue(PreferenceKey::menuBarStyle), QStringLiteral("icon"));

        // A change made elsewhere shows at once.
        fixture->preferences.setValue(PreferenceKey::appearance, QStringLiteral("light"));
        QCOMPARE(appearance->currentIndex(), 2);
    }

    // The goal moves in steps of 5, and 0 reads "off". Twenty steps up from 5 would pass 100 but
    // stop at 80. Twenty steps down from 80 end at 0, which sixteen steps already reach.
    void weeklyGoalSteppsByFiveWithinItsRange()
    {
        auto* goal = general->findChild<FormStepper*>(QStringLiteral("weeklyGoal"));
        QCOMPARE(goal->text(), QStringLiteral("Weekly hours goal: off"));
        goal->stepUp();
        QCOMPARE(goal->text(), QStringLiteral("Weekly hours goal: 5 h"));
        QCOMPARE(fixture->preferences.integerValue(PreferenceKey::weeklyGoalHours), 5);
        for (int i = 0; i < 20; ++i)
            goal->stepUp();
        QCOMPARE(fixture->preferences.integerValue(PreferenceKey::weeklyGoalHours), 80);
        for (int i = 0; i < 20; ++i)
            goal->stepDown();
        QCOMPARE(fixture->preferences.integerValue(PreferenceKey::weeklyGoalHours), 0);

        // A goal stored by other means reads as its number.
        fixture->preferences.setValue(PreferenceKey::weeklyGoalHours, 7);
        QCOMPARE(goal->text(), QStringLiteral("Weekly hours goal: 7 h"));
    }

    // The fixture's login item starts a program whose folder name has a space, and the entry is
    // checked byte for byte after one click.
    void loginItemIsWrittenAndRemoved()
    {
        const LoginItem item = fixture->loginItem();
        auto* toggle = general->findChild<ToggleSwitch*>(QStringLiteral("launchAtLogin"));
        QVERIFY(!toggle->isChecked());
        toggle->click();
        QVERIFY(item.isEnabled());
        const QByteArray entry = readFile(item.filePath());
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nType=Application\n"));
        // The path with a space is quoted as one argument.
        QVERIFY(entry.contains("\nExec=\"/opt/Pellwick Apps/pellwick\"\n"));
        QVERIFY(!general->loginError());

        // A new window reads the state from the file.
        open(item);
        toggle = general->findChild<ToggleSwitch*>(QStringLiteral("launchAtLogin"));
        QVERIFY(toggle->isChecked());
        toggle->click();
        QVERIFY(!QFile::exists(item.filePath()));
        QVERIFY(!general->loginError());
    }

    // The desktop entry format escapes the Exec value twice, once for the quoted argument and once
    // as a string. That turns a single backslash into four in Exec, while TryExec only doubles it.
    // A percent sign becomes "%%" so it is not read as a field code.
    void autostartEntryQuotesTheProgramPath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QByteArray>("tryExec");
        QTest::newRow("plain") << "/usr/bin/pellwick" << QByteArray("Exec=\"/usr/bin/pellwick\"")
                               << QByteArray("TryExec=/usr/bin/pellwick");
        QTest::newRow("shell characters")
            << "/opt/a\"b$c`d\\e" << QByteArray("Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e\"")
            << QByteArray("TryExec=/opt/a\"b$c`d\\\\e");
        QTest::newRow("field code") << "/opt/100%/pellwick" << QByteArray("Exec=\"/opt/100%%/pellwick\"")
                                    << QByteArray("TryExec=/opt/100%/pellwick");
        // A line break could add lines of its own to the entry, so registration returns an error
        // and writes no file.
        QTest::newRow("line break refused") << "/opt/x\nHidden=true" << QByteArray() << QByteArray();
    }

    void autostartEntryQuotesTheProgramPath()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, exec);
        QFETCH(QByteArray, tryExec);
        // The item is built directly from an entry path and a program, without a window.
        const LoginItem item(fixture->path(QStringLiteral("autostart/pellwick.desktop")), program);
        // registerItem and unregisterItem return an error message, and an empty optional means
        // success.
        const std::optional<QString> error = item.registerItem();
        if (exec.isEmpty()) {
            QVERIFY(error);
            QVERIFY(!item.isEnabled());
            return;
        }
        QVERIFY(!error);
        QVERIFY(readFile(item.filePath()).split('\n').contains(exec));
        QVERIFY(readFile(item.filePath()).split('\n').contains(tryExec));
        QVERIFY(item.isEnabled());
        QVERIFY(!item.unregisterItem());
        QVERIFY(!item.isEnabled());
    }

    // Named after the program's desktop id, with its icon, and valid for the desktop's tools; a
    // removed program is not started (TryExec).
    void autostartEntryIsAValidDesktopEntry()
    {
        // The standard entry is named after the application id, and the icon line uses the same
        // id.
        const QString id = QString::fromUtf8(BuildInfo::applicationId);
        QCOMPARE(QFileInfo(LoginItem::standardFilePath()).fileName(), id + QStringLiteral(".desktop"));
        const LoginItem item = fixture->loginItem(QStringLiteral("autostart/") + id + QStringLiteral(".desktop"));
        QVERIFY(!item.registerItem());
        const QList<QByteArray> lines = readFile(item.filePath()).split('\n');
        QVERIFY(lines.contains("Icon=" + id.toUtf8()));
        QVERIFY(lines.contains("TryExec=/opt/Pellwick Apps/pellwick"));
        QVERIFY(lines.contains("Comment=Track time for clients and turn it into invoices"));
        // The external validator is optional; without it only the line checks above run.
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {item.filePath()});
        QVERIFY(validate.waitForFinished(20000));
        // Output is merged and must be empty, so warnings fail the test as well as a non-zero
        // exit.
        QCOMPARE(validate.readAll(), QByteArray());
        QCOMPARE(validate.exitCode(), 0);
    }

    // The entry earlier versions wrote under "pellwick.desktop" gives way to the new one.
    void anEarlierEntryGivesWay_data()
    {
        // The earlier entry quotes the program path in Exec. The "someone else's" row has an
        // unquoted Exec with extra arguments and is left alone.
        const QByteArray earlier = "[Desktop Entry]\nType=Application\nName=Pellwick\nExec=\"/usr/bin/pellwick\"\n"
                                   "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
        QTest::addColumn<QByteArray>("earlierEntry");
        QTest::addColumn<bool>("newerExists");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("earlierStays");
        QTest::addColumn<bool>("enabled");
        // Columns are: earlier entry, newer entry present, new path blocked, earlier entry kept,
        // result enabled. Only a plain, enabled earlier entry with no newer one turns into an
        // enabled new entry.
        QTest::newRow("on") << earlier << false << false << false << true;
        // An earlier entry the desktop hid is still removed, but the new entry is not turned on.
        QTest::newRow("turned off by the desktop") << earlier + "Hidden=true\n" << false << false << false << false;
        QTest::newRow("beside a newer one turned off") << earlier << true << false << false << false;
        // When the new entry cannot be written, the earlier one is kept unchanged, so starting at
        // login is not lost.
        QTest::newRow("the new one cannot be written") << earlier << false << true << true << false;
        QTest::newRow("someone else's") << QByteArray("[Desktop Entry]\nType=Application\nName=Pellwick\n"
                                                      "Exec=pellwick -style Fusion\n")
                                        << false << false << true << false;
    }

    void anEarlierEntryGivesWay()
    {
        QFETCH(QByteArray, earlierEntry);
        QFETCH(bool, newerExists);
        QFETCH(bool, blocked);
        QFETCH(bool, earlierStays);
        QFETCH(bool, enabled);
        const QString earlierPath = fixture->path(QStringLiteral("autostart/pellwick.desktop"));
        QVERIFY(QDir().mkpath(fixture->path(QStringLiteral("autostart"))));
        writeFile(earlierPath, earlierEntry);
        // "blocked" is a plain file, so no entry path under it can be created.
        if (blocked)
            writeFile(fixture->path(QStringLiteral("blocked")), "not a folder");
        const LoginItem item = fixture->loginItem(blocked ? QStringLiteral("blocked/app.pellwick.Pellwick.desktop")
                                                          : QStringLiteral("autostart/app.pellwick.Pellwick.desktop"));
        const QByteArray newer = "[Desktop Entry]\nType=Application\nName=Pellwick\nExec=pellwick\nHidden=true\n";
        // An existing newer entry, here hidden, is never overwritten: its bytes are compared
        // unchanged below.
        if (newerExists)
            writeFile(item.filePath(), newer);
        item.replaceEarlierEntry(earlierPath);
        QCOMPARE(QFileInfo::exists(earlierPath), earlierStays);
        QCOMPARE(item.isEnabled(), enabled);
        if (earlierStays)
            QCOMPARE(readFile(earlierPath), earlierEntry);
        if (newerExists)
            QCOMPARE(readFile(item.filePath()), newer);
    }

    // The installed program is chosen only once it exists and the user can run it. A missing file,
    // a file without the execute bit, or an empty installed path all give the running path.
    void autostartPrefersTheInstalledProgram()
    {
        // Started from a build folder, the entry still names the installed program once there is one.
        const QString installed = fixture->path(QStringLiteral("prefix/bin/pellwick"));
        QCOMPARE(LoginItem::executableToStart(QStringLiteral("/build/pellwick"), installed),
                 QStringLiteral("/build/pellwick"));
        QVERIFY(QDir().mkpath(QFileInfo(installed).absolutePath()));
        writeFile(installed, "#!/bin/sh\n");
        QCOMPARE(LoginItem::executableToStart(QStringLiteral("/build/pellwick"), installed),
                 QStringLiteral("/build/pellwick"));
        QVERIFY(QFile::setPermissions(installed, QFile::permissions(installed) | QFile::ExeUser));
        QCOMPARE(LoginItem::executableToStart(QStringLiteral("/build/pellwick"), installed), installed);
        QCOMPARE(LoginItem::executableToStart(QStringLiteral("/build/pellwick"), QString()),
                 QStringLiteral("/build/pellwick"));
    }

    void failedRegistrationFallsBackToTheRealState()
    {
        // The autostart folder is a file: the entry cannot be written. The toggle falls back to
        // off, and the removal that the fallback starts succeeds and clears the caption.
        writeFile(fixture->path(QStringLiteral("blocked")), "not a folder");
        const LoginItem item = fixture->loginItem(QStringLiteral("blocked/pellwick.desktop"));
        open(item);
        auto* toggle = general->findChild<ToggleSwitch*>(QStringLiteral("launchAtLogin"));
        auto* caption = general->findChild<KitText*>(QStringLiteral("loginError"));
        toggle->click();
        QVERIFY(!toggle->isChecked());
        QVERIFY(!general->loginError());
        QVERIFY(!caption->isVisible());

        // An entry that is a folder can be neither written nor removed: the removal's error stays.
        QVERIFY(QDir().mkpath(fixture->path(QStringLiteral("folder/pellwick.desktop/inside"))));
        open(fixture->loginItem(QStringLiteral("folder/pellwick.desktop")));
        toggle = general->findChild<ToggleSwitch*>(QStringLiteral("launchAtLogin"));
        caption = general->findChild<KitText*>(QStringLiteral("loginError"));
        toggle->click();
        QVERIFY(!toggle->isChecked());
        QVERIFY(general->loginError());
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(), *general->loginError());
    }

    // The library gets one client and one invoice, and a profile name that the backup must carry.
    void exportWritesTheBackupThroughTheSavePanel()
    {
        addLibrary(*fixture);
        BusinessProfile profile = fixture->profiles.profile();
        profile.name = QStringLiteral("Northwind");
        fixture->profiles.setProfile(profile);

        // Cancelled: nothing written, nothing said.
        general->findChild<QPushButton*>(QStringLiteral("exportBackup"))->click();
        // The first click has no answer set and writes nothing. It records one save panel that
        // suggests "Pellwick Backup <date>.json" with a JSON filter.
        QCOMPARE(fixture->desktop.panels.size(), 1);
        const TestDesktopServices::Panel panel = fixture->desktop.panels.last();
        QCOMPARE(panel.kind, TestDesktopServices::Panel::save);
        QCOMPARE(panel.fileKind, DesktopServices::FileKind::backup);
        QVERIFY(panel.text.startsWith(QStringLiteral("Pellwick Backup ")));
        QVERIFY(panel.text.endsWith(QStringLiteral(".json")));
        QCOMPARE(panel.nameFilters, QStringList{QStringLiteral("JSON (*.json)")});
        QVERIFY(!general->importMessage());

        fixture->desktop.answer = fixture->path(QStringLiteral("backup.json"));
        // With an answer set, the export is called directly and writes the file without any
        // message.
        general->exportBackup();
        QVERIFY(!general->importMessage());
        const BackupExporter::Backup backup = BackupExporter::decodeBackup(readFile(fixture->desktop.answer));
        QCOMPARE(backup.clients.size(), size_t(1));
        QCOMPARE(backup.invoices.size(), size_t(1));
        QCOMPARE(backup.profile.name, QStringLiteral("Northwind"));
    }

    // The save panel is asked first; the backup is made after it closed and written to the file as
    // it is made. A library file with everything saved is read on the worker from a copy of the
    // file; an unsaved change is never left out. Either way the file holds the bytes the backup's
    // encoder gives for the library, and replaces the file that was there.
    void exportOfALibraryFile_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("all saved") << false;
        QTest::newRow("an unsaved change") << true;
    }

    // A library stored in an SQLite file takes the worker path described above. The window is
    // released before the container is replaced and reopened over it.
    void exportOfALibraryFile()
    {
        QFETCH(bool, unsaved);
        view.reset();
        fixture->container = ModelContainer::open(fixture->path(QStringLiteral("Pellwick.sqlite")));
        open(fixture->loginItem());
        addLibrary(*fixture);
        const QString path = fixture->path(QStringLiteral("backup.json"));
        // The old contents show whether the file was touched before the panel closed, and whether
        // it was then replaced.
        writeFile(path, "old");
        fixture->desktop.answer = path;
        bool panelShown = false;
        // This hook runs while the save panel is open. It renames the client, and in the saved row
        // also saves the change.
        fixture->desktop.whilePanelShows = [&] {
            panelShown = true;
            // Nothing is written yet; what changes while the panel shows is in the backup.
            QCOMPARE(readFile(path), QByteArray("old"));
            fixture->context().fetch<Client>().front()->setName(QStringLiteral("Acme Renamed"));
            if (!unsaved)
                fixture->context().save();
        };
        general->exportBackup();
        QVERIFY(panelShown);
        // In the unsaved row the rename is still pending in the context, yet the backup below
        // carries it.
        QCOMPARE(fixture->context().hasChanges(), unsaved);
        const QByteArray bytes = readFile(path);
        const BackupExporter::Backup written = BackupExporter::decodeBackup(bytes);
        QCOMPARE(written.clients.at(0).name, QStringLiteral("Acme Renamed"));
        // The expected bytes are encoded again from the current context with the backup's own
        // exportedAt, so the timestamp cannot cause a mismatch.
        QCOMPARE(bytes,
                 BackupExporter::encodeBackup(
                     BackupExporter::makeBackup(fixture->context(), fixture->profiles.profile(), written.exportedAt)));
        // The worker's temporary copy, a hidden ".Pellwick-copy" file, must be gone afterwards.
        QCOMPARE(
            QDir(fixture->folder.path()).entryList({QStringLiteral(".Pellwick-copy*")}, QDir::Files | QDir::Hidden),
            QStringList());
    }

    // A path inside a missing folder makes the write fail. The failure is reported in the import
    // alert, and no file appears.
    void failedExportWriteIsReported()
    {
        fixture->desktop.answer = fixture->path(QStringLiteral("missing-folder/backup.json"));
        general->exportBackup();
        QVERIFY(general->importMessage());
        QVERIFY(!QFile::exists(fixture->desktop.answer));
        closeAlert();
    }

    // A backup that cannot be made says so in the one alert, as a failed write does.
    void exportThatCannotBeMadeSaysSo()
    {
        addLibrary(*fixture);
        // The injected fetch fault is active only for this click. Its text appears inside the
        // alert's message.
        fixture->context().faults().fetch = true;
        fixture->desktop.answer = fixture->path(QStringLiteral("backup.json"));
        general->findChild<QPushButton*>(QStringLiteral("exportBackup"))->click();
        fixture->context().faults().fetch = false;
        QCOMPARE(fixture->desktop.panels.size(), 1);
        QVERIFY(!QFile::exists(fixture->desktop.answer));
        QCOMPARE(alertText(), QStringLiteral("The backup couldn't be made: The fetch failed (injected fault)."));
        closeAlert();
    }

    void backupFileNameUsesTheUTCDate()
    {
        // 14 March 2025 at 20:00 in New York is already the 15th in UTC.
        const Calendar newYork = TestCalendars::newYork();
        // New York is four hours behind UTC on that date, so 20:30 is 00:30 UTC on the 15th, while
        // 19:59 is 23:59 UTC and keeps the 14th.
        QCOMPARE(GeneralSettings::backupFileName(TestCalendars::at(newYork, 2025, 3, 14, 20, 30)),
                 QStringLiteral("Pellwick Backup 2025-03-15.json"));
        QCOMPARE(GeneralSettings::backupFileName(TestCalendars::at(newYork, 2025, 3, 14, 19, 59)),
                 QStringLiteral("Pellwick Backup 2025-03-14.json"));
    }

    // The restored file comes from a separate library, so the fixture's library is empty as
    // restore requires. The profile's business name is restored along with the client.
    void restoreLoadsABackupIntoAnEmptyLibrary()
    {
        const QString file = exportedLibrary(QStringLiteral("Globex Ltd"));
        fixture->desktop.answer = file;
        general->findChild<QPushButton*>(QStringLiteral("restoreBackup"))->click();
        QCOMPARE(general->importMode(), GeneralSettings::ImportMode::backup);
        QCOMPARE(fixture->desktop.panels.last().nameFilters, QStringList{QStringLiteral("JSON (*.json)")});
        QCOMPARE(alertText(), QStringLiteral("Restored 1 clients and 1 invoices."));
        QCOMPARE(fixture->profiles.profile().name, QStringLiteral("Globex Ltd"));
        QCOMPARE(fixture->container->mainContext().fetchCount<Client>({}), 1);
        closeAlert();
        // Closing the alert clears the message behind it.
        QVERIFY(!general->importMessage());

        // Again into the library that now has clients: refused, nothing changed.
        BusinessProfile profile = fixture->profiles.profile();
        profile.name = QStringLiteral("Kept");
        fixture->profiles.setProfile(profile);
        // The second restore is refused before anything is written: the profile keeps "Kept" and
        // the client count stays 1.
        general->restoreBackup();
        QCOMPARE(alertText(), QStringLiteral("Restoring needs an empty library. Delete your clients first, or "
                                             "restore on a fresh install."));
        QCOMPARE(fixture->profiles.profile().name, QStringLiteral("Kept"));
        QCOMPARE(fixture->container->mainContext().fetchCount<Client>({}), 1);
    }

    // Both entries name INV-404. That invoice's client is not in the file, so the invoice is
    // skipped and the two entries are restored unbilled and counted.
    void restoreCountsWhatWentInAndUnmatchedBilledEntries()
    {
        BackupExporter::Backup backup;
        BackupExporter::ClientDTO client;
        client.name = QStringLiteral("Acme");
        client.currencyCode = QStringLiteral("USD");
        BackupExporter::ProjectDTO project;
        project.name = QStringLiteral("Site");
        project.colorHex = QStringLiteral("#7C6CFF");
        for (Instant start : {1741939200.0, 1741946400.0}) {
            BackupExporter::EntryDTO entry;
            entry.start = start;
            entry.end = start + 3600;
            entry.invoiceNumber = QStringLiteral("INV-404");
            project.entries.push_back(entry);
        }
        client.projects.push_back(project);
        backup.clients.push_back(client);
        // The invoice the entries name has a client the file lacks: it is not restored, nor counted.
        BackupExporter::InvoiceDTO invoice;
        invoice.number = QStringLiteral("INV-404");
        invoice.client = QStringLiteral("Nobody");
        invoice.currencyCode = QStringLiteral("USD");
        invoice.status = QStringLiteral("draft");
        backup.invoices.push_back(invoice);
        writeFile(fixture->path(QStringLiteral("unlinked.json")), BackupExporter::encodeBackup(backup));
        fixture->desktop.answer = fixture->path(QStringLiteral("unlinked.json"));
        general->restoreBackup();
        QCOMPARE(alertText(),
                 QStringLiteral("Restored 1 clients and 0 invoices. 2 billed entries couldn't be matched to "
                                "an invoice and are now unbilled \u2014 check them before invoicing."));
    }

    // A backup an earlier build wrote, with dates beyond the ones the library now keeps: it
    // restores, those dates moved to the nearest one kept, and the message says how many moved.
    void restoreMovesDatesBeyondTheBoundsAndSaysSo()
    {
        // Five dates are out of range: the first entry's start, the second entry's end, and the
        // invoice's issue, due and paid dates.
        const QByteArray old = R"({"version": 1, "exportedAt": "2025-03-14T09:05:07Z", "profile": {},
            "clients": [{"name": "Acme", "email": "", "address": "", "currencyCode": "EUR", "hourlyRateCents": 12000,
                "projects": [{"name": "Site", "colorHex": "#4F7CFF", "isArchived": false,
                    "entries": [{"start": "0001-01-01T00:00:00Z", "end": "2025-03-14T10:00:00Z", "notes": "",
                                 "invoiceNumber": "INV-1", "billedRateCents": 12000},
                                {"start": "2025-03-13T09:00:00Z", "end": "9999-12-31T23:00:00Z", "notes": ""}]}]}],
            "invoices": [{"number": "INV-1", "client": "Acme", "clientIndex": 0, "status": "paid",
                          "currencyCode": "EUR", "notes": "", "issueDate": "0001-01-01T00:00:00Z",
                          "dueDate": "9999-12-31T23:00:00Z", "periodStart": "2025-03-01T00:00:00Z",
                          "periodEnd": "2025-04-01T00:00:00Z", "paidAt": "9999-12-31T23:59:59Z",
                          "taxRateBasisPoints": 0, "roundingMinutes": 6}]})";
        writeFile(fixture->path(QStringLiteral("old.json")), old);
        fixture->desktop.answer = fixture->path(QStringLiteral("old.json"));
        general->restoreBackup();
        QCOMPARE(alertText(), QStringLiteral("Restored 1 clients and 1 invoices. 5 dates were out of range and were "
                                             "moved to the nearest date Pellwick can keep \u2014 check them."));
        ModelContext& context = fixture->container->mainContext();
        // The restore leaves nothing unsaved.
        QVERIFY(!context.hasChanges());
        const auto entries = context.fetch<TimeEntry>();
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries[0]->start(), DateBounds::earliest);
        QCOMPARE(entries[1]->end(), std::optional<Instant>(DateBounds::latest));
        const InvoicePtr invoice = context.fetch<Invoice>().front();
        QCOMPARE(invoice->issueDate(), DateBounds::earliest);
        QCOMPARE(invoice->dueDate(), DateBounds::latest);
        QCOMPARE(invoice->paidAt(), std::optional<Instant>(DateBounds::latest));
        // Moving the dates keeps the first entry linked to its invoice.
        QCOMPARE(entries[0]->invoice(), invoice);
    }

    // Unreadable bytes and empty bytes give the format message. Valid JSON without the expected
    // keys gives the "missing" message.
    void restoreOfABadFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("{ clients: [")
                                  << "The data couldn't be read because it isn't in the correct format.";
        QTest::newRow("empty") << QByteArray() << "The data couldn't be read because it isn't in the correct format.";
        QTest::newRow("missing keys") << QByteArray("{}") << "The data couldn't be read because it is missing.";
    }

    void restoreOfABadFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const BusinessProfile before = fixture->profiles.profile();
        writeFile(fixture->path(QStringLiteral("bad.json")), bytes);
        fixture->desktop.answer = fixture->path(QStringLiteral("bad.json"));
        general->restoreBackup();
        QCOMPARE(alertText(), message);
        // The profile and the clients are checked to show that a failed restore changes nothing.
        QCOMPARE(fixture->profiles.profile(), before);
        QCOMPARE(fixture->container->mainContext().fetchCount<Client>({}), 0);
    }

    // Only the presence of a message is checked; its wording is not fixed.
    void restoreOfAMissingFileIsReported()
    {
        fixture->desktop.answer = fixture->path(QStringLiteral("gone.json"));
        general->restoreBackup();
        QVERIFY(general->importMessage());
        QVERIFY(!general->importMessage()->isEmpty());
    }

    // The first import creates both clients and lists them. The same file again skips both rows as
    // already imported. A file with one new row uses the singular "entry".
    void csvImportReportsWhatItDid()
    {
        const QString file = fixture->path(QStringLiteral("time.csv"));
        writeFile(file, csvHeader +
                            "2025-03-14,2025-03-14T09:00:00+01:00,2025-03-14T10:00:00+01:00,Acme,Site,one,1.00\n"
                            "2025-03-14,2025-03-14T11:00:00+01:00,2025-03-14T12:00:00+01:00,Globex,App,two,1.00\n");
        fixture->desktop.answer = file;
        general->findChild<QPushButton*>(QStringLiteral("importCSV"))->click();
        QCOMPARE(general->importMode(), GeneralSettings::ImportMode::csv);
        QCOMPARE(fixture->desktop.panels.last().nameFilters, QStringList{QStringLiteral("CSV or text (*.csv *.txt)")});
        QCOMPARE(alertText(), QStringLiteral("Imported 2 entries. New clients: Acme, Globex \u2014 set their rates in "
                                             "Clients."));
        closeAlert();

        general->importCSV();
        QCOMPARE(alertText(), QStringLiteral("Imported 0 entries. Skipped 2 already imported."));
        closeAlert();

        writeFile(file, csvHeader + "2025-03-15,2025-03-15T09:00:00+01:00,2025-03-15T10:00:00+01:00,Acme,Site,,1.00\n");
        general->importCSV();
        QCOMPARE(alertText(), QStringLiteral("Imported 1 entry."));
    }

    // A report row that ends on the wall clock before it starts (the autumn clock change) is left
    // out without a word: it is not counted as already imported.
    void csvRowEndingBeforeItStartsIsNotReported()
    {
        // This is the report layout, with separate date and time columns. Only the second row
        // counts, and no "Skipped" part appears.
        const QString file = fixture->path(QStringLiteral("report.csv"));
        writeFile(file, "Client,Start date,Start time,End date,End time\n"
                        "Acme,2025-10-26,02:40:00,2025-10-26,02:10:00\n"
                        "Acme,2025-10-26,09:00:00,2025-10-26,10:00:00\n");
        fixture->desktop.answer = file;
        general->importCSV();
        QCOMPARE(alertText(), QStringLiteral("Imported 1 entry. New clients: Acme \u2014 set their rates in Clients."));
    }

    // The test file is Windows-1252, and the client name must come through as "Café Müller" in the
    // message.
    void csvInWindows1252KeepsItsLetters()
    {
        fixture->desktop.answer = QStringLiteral(PELLWICK_TEST_DATA "/csv-windows-1252.csv");
        general->importCSV();
        QCOMPARE(alertText(),
                 QStringLiteral("Imported 1 entry. New clients: Caf\u00E9 M\u00FCller \u2014 set their rates "
                                "in Clients."));
    }

    // A file that is empty, has an unrelated header, or is binary gives a message that is not an
    // "Imported" one, and adds no entries or clients.
    void badCSVChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a time file") << QByteArray("name,age\nAda,36\n");
        // The explicit length 11 is needed because the literal holds zero bytes, where a plain
        // char pointer would end.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
    }

    void badCSVChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        writeFile(fixture->path(QStringLiteral("bad.csv")), bytes);
        fixture->desktop.answer = fixture->path(QStringLiteral("bad.csv"));
        general->importCSV();
        QVERIFY(general->importMessage());
        QVERIFY(!general->importMessage()->startsWith(QStringLiteral("Imported")));
        QCOMPARE(fixture->container->mainContext().fetchCount<TimeEntry>({}), 0);
        QCOMPARE(fixture->container->mainContext().fetchCount<Client>({}), 0);
    }

    // resize extends the file without writing data. The 300 MiB size is above the restore limit,
    // and the size alone triggers the message.
    void restoreOfAnOversizedFileSaysSo()
    {
        // Sparse: no disk space and no memory taken.
        QFile file(fixture->path(QStringLiteral("huge.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(300LL * 1024 * 1024));
        file.close();
        fixture->desktop.answer = file.fileName();
        general->restoreBackup();
        QCOMPARE(alertText(), QStringLiteral("That file is too large to restore."));
        QCOMPARE(fixture->container->mainContext().fetchCount<Client>({}), 0);
    }

    void longWorkShowsProgress_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("import") << "import" << QStringList{QStringLiteral("Importing\u2026")};
        QTest::newRow("restore") << "restore" << QStringList{QStringLiteral("Restoring the backup\u2026")};
        QTest::newRow("export") << "export" << QStringList{QStringLiteral("Exporting the backup\u2026")};
    }

    void longWorkShowsProgress()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, labels);
        // Work that takes no time stands in for work past the half second.
        ProgressDialog::setShowAfterMs(0);
        const auto slowAgain = qScopeGuard([] { ProgressDialog::setShowAfterMs(ProgressDialog::showAfterMs); });
        ProgressWatch watch;
        if (action == u"import") {
            const QString file = fixture->path(QStringLiteral("time.csv"));
            writeFile(file, csvHeader + "2025-03-14,2025-03-14T09:00:00Z,2025-03-14T10:00:00Z,Acme,Site,one,1.00\n");
            fixture->desktop.answer = file;
            general->importCSV();
            QCOMPARE(alertText(),
                     QStringLiteral("Imported 1 entry. New clients: Acme \u2014 set their rates in Clients."));
        } else if (action == u"restore") {
            fixture->desktop.answer = exportedLibrary(QStringLiteral("Globex Ltd"));
            general->restoreBackup();
            QCOMPARE(alertText(), QStringLiteral("Restored 1 clients and 1 invoices."));
        } else {
            addLibrary(*fixture);
            fixture->desktop.answer = fixture->path(QStringLiteral("out.json"));
            general->exportBackup();
            QVERIFY(BackupExporter::decodeBackup(readFile(fixture->desktop.answer)).clients.size() == 1);
        }
        // ProgressWatch records the labels of the dialogs shown: each action shows exactly one,
        // with its own label.
        QCOMPARE(watch.shown, labels);
        // Gone once the work is done.
        for (auto* dialog : view->findChildren<QProgressDialog*>())
            QVERIFY(!dialog->isVisible());
    }

    // With no answer set, both panels are cancelled. They are recorded with the CSV and backup
    // file kinds, and no message follows.
    void cancelledImportSaysNothing()
    {
        general->importCSV();
        general->restoreBackup();
        QCOMPARE(fixture->desktop.panels.size(), 2);
        QCOMPARE(fixture->desktop.panels[0].fileKind, DesktopServices::FileKind::csv);
        QCOMPARE(fixture->desktop.panels[1].fileKind, DesktopServices::FileKind::backup);
        QVERIFY(!general->importMessage());
    }

    void showInFileManagerRevealsTheSnapshotFolder()
    {
        // The snapshot folder is revealed through the desktop services; no file is opened.
        general->findChild<QPushButton*>(QStringLiteral("showBackups"))->click();
        QCOMPARE(fixture->desktop.revealedFiles, QStringList{AutoBackup::autoBackupFolder()});
        QVERIFY(fixture->desktop.openedFiles.isEmpty());
    }

    void showInFileManagerSaysWhenTheFolderCannotBeMade()
    {
        // A plain file stands where the Backups folder goes, so the folder cannot be created. The
        // guard removes that file even if a check fails.
        const QString blocker = AppPaths::dataFolder() + QStringLiteral("/Backups");
        QVERIFY(QDir(blocker).removeRecursively());
        QVERIFY(QDir().mkpath(AppPaths::dataFolder()));
        writeFile(blocker, "not a folder");
        const auto unblock = qScopeGuard([blocker] { QFile::remove(blocker); });
        general->findChild<QPushButton*>(QStringLiteral("showBackups"))->click();
        QVERIFY(fixture->desktop.revealedFiles.isEmpty());
        auto* alert = general->findChild<QMessageBox*>(QStringLiteral("revealAlert"));
        QVERIFY(alert && alert->isVisible());
        QCOMPARE(alert->text(), QStringLiteral("The backup folder couldn't be created."));
        QVERIFY(alert->informativeText().contains(blocker));
        // QTRY_VERIFY polls, because the alert disappears only after the event loop has run.
        alert->buttons().first()->click();
        QTRY_VERIFY(!general->findChild<QMessageBox*>(QStringLiteral("revealAlert")));
    }

    void showInFileManagerSaysWhereWhenNothingAnswers()
    {
        // With no file manager answering, the reveal is still attempted, and an alert ends with
        // the folder's path so the user can find it.
        fixture->desktop.fileManagerAnswers = false;
        general->findChild<QPushButton*>(QStringLiteral("showBackups"))->click();
        QCOMPARE(fixture->desktop.revealedFiles, QStringList{AutoBackup::autoBackupFolder()});
        auto* alert = general->findChild<QMessageBox*>(QStringLiteral("revealAlert"));
        QVERIFY(alert && alert->isVisible());
        QVERIFY(alert->informativeText().endsWith(AutoBackup::autoBackupFolder()));
        alert->buttons().first()->click();
        QTRY_VERIFY(!general->findChild<QMessageBox*>(QStringLiteral("revealAlert")));
    }

private:
    // This replaces the window, optionally with an updater, opens the General tab at index 2, and
    // refreshes the cached pointer into it.
    void open(const LoginItem& item, Updater* updater = nullptr)
    {
        view = fixture->window(item, updater);
        view->tabs()->setCurrentIndex(2);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        general = view->generalSettings();
    }

    // The shown alert's text, checked to be the one "Import" alert with one "OK".
    QString alertText()
    {
        // Instead of failing on a null pointer, each mismatch returns a marker string, so the
        // QCOMPARE that follows shows which check went wrong.
        auto* alert = general->findChild<QMessageBox*>(QStringLiteral("importAlert"));
        if (!alert || !alert->isVisible())
            return QStringLiteral("<no alert>");
        const QList<QAbstractButton*> buttons = alert->buttons();
        if (alert->windowTitle() != QStringLiteral("Import") || buttons.size() != 1 || buttons.first()->text() != "OK")
            return QStringLiteral("<not the Import alert>");
        // The stored import message must equal the shown text, so the alert and the state cannot
        // drift apart.
        if (general->importMessage() != alert->text())
            return QStringLiteral("<state and alert differ>");
        return alert->text();
    }

    void closeAlert()
    {
        auto* alert = general->findChild<QMessageBox*>(QStringLiteral("importAlert"));
        QVERIFY(alert);
        // The single OK button closes the alert and clears the message. Any work that was queued
        // must then run and report success.
        alert->buttons().first()->click();
        QVERIFY(!general->importMessage());
        QVERIFY(runQueuedWork());
    }

    // The helper is static so it can fill any LibraryBuilder, the fixture or a separate one. It
    // adds one client, one finished entry and one invoice, then saves, which is why backups count
    // 1 and 1.
    static void addLibrary(LibraryBuilder& library)
    {
        ClientPtr client = library.client(QStringLiteral("Acme"));
        library.finished(1741939200, 1741942800, library.project(QStringLiteral("Site"), client));
        library.invoice(QStringLiteral("INV-2025-001"), client, 1741939200, 1743148800);
        library.context().save();
    }

    // The backup is built from a library separate from the fixture's, with the given business name
    // and a fixed exportedAt. Later tests pass it to restore.
    QString exportedLibrary(const QString& businessName)
    {
        LibraryBuilder other;
        addLibrary(other);
        BusinessProfile profile;
        profile.name = businessName;
        const QString path = fixture->path(QStringLiteral("export.json"));
        writeFile(path, BackupExporter::encodeBackup(BackupExporter::makeBackup(other.context(), profile, 1741950000)));
        return path;
    }

    std::unique_ptr<SettingsFixture> fixture;
    std::unique_ptr<SettingsView> view;
    // This points into the view and is refreshed by each open.
    GeneralSettings* general = nullptr;
};

// The class is declared in this .cpp with Q_OBJECT, so the moc output is included below.
QTEST_MAIN(SettingsGeneralTest)
#include "tst_settingsgeneral.moc"
