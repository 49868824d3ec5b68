/*
 * Builds the "General" settings tab and keeps its controls and the stored preferences in step:
 * each control writes its preference when the user changes it, and any change to the preferences
 * re-reads all of them into the controls. The launch-at-login switch talks to the login item
 * instead and shows a failure in a caption under it. The data buttons ask for a file through
 * DesktopServices, hand the work to DataTransfer under a progress dialog, and show the message it
 * returns in a single window-modal "Import" alert that replaces any earlier one.
 */
#include "app/GeneralSettings.h"

#include "BuildInfo.h"
#include "app/Updater.h"
#include "exchange/AutoBackup.h"
#include "exchange/BackupFileError.h"
#include "menubar/MenuBarStyle.h"
#include "platform/Preferences.h"
#include "platform/gui/DesktopServices.h"
#include "ui/AlertDialog.h"
#include "ui/AppearanceSetting.h"
#include "ui/FormSection.h"
#include "ui/FormStepper.h"
#include "ui/GroupedForm.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/ProgressDialog.h"
#include "ui/SegmentedPicker.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QVBoxLayout>
#include <cmath>

namespace {

// One filter shared by the save panel for exports and the open panel for restores.
const QString jsonFilter = QStringLiteral("JSON (*.json)");

QString orUnknown(const QString& text)
{
    // Missing build data shows as "?" rather than as an empty gap in the version line.
    return text.isEmpty() ? QStringLiteral("?") : text;
}

QString capitalized(const QString& text)
{
    // "light" becomes "Light"; empty text is returned as is, since first(1) needs at least one
    // character.
    return text.isEmpty() ? text : text.first(1).toUpper() + text.sliced(1);
}

QPushButton* button(const QString& title, const QString& objectName)
{
    auto* pushButton = new QPushButton(title);
    pushButton->setObjectName(objectName);
    return pushButton;
}

} // namespace

GeneralSettings::GeneralSettings(ProfileStore& profiles, ModelContext& context, Preferences& preferences,
                                 DesktopServices& desktop, LoginItem loginItem, Updater* updater, QWidget* parent)
    : AppBackground(parent),
      m_preferences(preferences),
      m_desktop(desktop),
      m_loginItem(std::move(loginItem)),
      m_transfer(profiles, context,
                 [this](const QString& label, const DataTransfer::BusyStep& step) {
                     // The dialog lives only on this lambda's stack, so the busy indication ends
                     // as soon as `step` returns or throws.
                     ProgressDialog progress(label, this);
                     step({progress.writeRunner(), progress.pieceRunner()});
                 }),
      m_appearance(new SegmentedPicker([] {
          // Titles follow the order of allCases, which is what lets a picked index be turned back
          // into its setting when the pick is stored.
          QStringList titles;
          for (AppearanceSetting setting : allCases<AppearanceSetting>())
              titles << capitalized(rawValue(setting));
          return titles;
      }())),
      m_menuBarStyle(new QComboBox),
      m_weeklyGoal(new FormStepper(0, 80, 5,
                                   [](qint64 goal) -> QString {
                                       // Zero reads as "off" rather than "0 h".
                                       return goal == 0 ? QStringLiteral("Weekly hours goal: off")
                                                        : QStringLiteral("Weekly hours goal: ") +
                                                              QString::number(goal) + QStringLiteral(" h");
                                   })),
      m_launchAtLogin(new ToggleSwitch)
{
    m_appearance->setObjectName(QStringLiteral("appearance"));
    m_menuBarStyle->setObjectName(QStringLiteral("menuBarStyle"));
    m_weeklyGoal->setObjectName(QStringLiteral("weeklyGoal"));
    m_launchAtLogin->setObjectName(QStringLiteral("launchAtLogin"));
    m_launchAtLogin->setAccessibleName(QStringLiteral("Launch Pellwick at login"));
    // Each item carries the style's raw value, the same text that is stored as the preference and
    // looked up again with findData when refreshing.
    for (MenuBarStyle style : allCases<MenuBarStyle>())
        m_menuBarStyle->addItem(menuBarStyleTitle(style), rawValue(style));
    m_menuBarStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* form = new GroupedForm;
    auto* app = form->addSection(QStringLiteral("App"));
    app->addRow(QStringLiteral("Appearance"), m_appearance);
    app->addRow(QStringLiteral("System tray while tracking"), m_menuBarStyle);
    app->addRow(m_weeklyGoal);
    app->addRow(QStringLiteral("Launch Pellwick at login"), m_launchAtLogin);
    // Holds the text of m_loginError; it is filled after each toggle and cleared on reload.
    m_loginErrorCaption = app->addCaption(Palette::systemRed());
    m_loginErrorCaption->setObjectName(QStringLiteral("loginError"));

    auto* about = form->addSection();
    auto* version = new KitText(appVersionText(), Typography::body(), Palette::secondaryLabel());
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    about->addRow(QStringLiteral("Version"), version);
    // The update controls exist only with a non-null, enabled updater; otherwise no switch or
    // check button is built or connected.
    if (updater && updater->isEnabled()) {
        auto* automatic = new ToggleSwitch;
        automatic->setObjectName(QStringLiteral("installsAutomatically"));
        automatic->setAccessibleName(QStringLiteral("Install updates automatically"));
        automatic->setChecked(updater->installsAutomatically());
        about->addRow(QStringLiteral("Install updates automatically"), automatic);
        auto* check = button(QStringLiteral("Check for Updates\u2026"), QStringLiteral("checkForUpdates"));
        auto* checkRow = new QWidget;
        auto* checkLine = new QHBoxLayout(checkRow);
        checkLine->setContentsMargins(0, 0, 0, 0);
        checkLine->addStretch(1);
        checkLine->addWidget(check);
        about->addRow(checkRow);
        // Bound both ways: the switch writes the updater's setting, and a change the updater
        // reports is mirrored back into the switch.
        connect(automatic, &ToggleSwitch::toggled, updater, &Updater::setInstallsAutomatically);
        connect(updater, &Updater::installsAutomaticallyChanged, automatic,
                [automatic, updater] { automatic->setChecked(updater->installsAutomatically()); });
        connect(check, &QPushButton::clicked, updater, &Updater::checkForUpdates);
    }

    auto* import = form->addSection(QStringLiteral("Import"));
    auto* importButton = button(QStringLiteral("Import CSV\u2026"), QStringLiteral("importCSV"));
    import->addDescribedRow(QStringLiteral("Bring your history"),
                            QStringLiteral("Pellwick CSV exports or Toggl Track detailed reports. Missing clients and "
                                           "projects are created."),
                            importButton);

    auto* data = form->addSection(QStringLiteral("Data"));
    auto* exportButton = button(QStringLiteral("Export Backup\u2026"), QStringLiteral("exportBackup"));
    auto* showButton = button(QStringLiteral("Show in File Manager"), QStringLiteral("showBackups"));
    auto* restoreButton = button(QStringLiteral("Restore Backup\u2026"), QStringLiteral("restoreBackup"));
    data->addDescribedRow(QStringLiteral("Everything stays on this computer."),
                          QStringLiteral("Export a JSON copy of clients, projects, time and invoices."), exportButton);
    data->addDescribedRow(QStringLiteral("Automatic backups"),
                          QStringLiteral("A daily snapshot is kept for the last ") +
                              QString::number(AutoBackup::keptSnapshots) + QStringLiteral(" days."),
                          showButton);
    data->addDescribedRow(QStringLiteral("Restore"),
                          QStringLiteral("Load a JSON backup into an empty library, e.g. on a new computer."),
                          restoreButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    // Done before `toggled` is connected below, so showing the current state registers or
    // unregisters nothing.
    m_launchAtLogin->setChecked(m_loginItem.isEnabled());
    // Fills the controls from the stored preferences before the connections below exist, so this
    // first fill writes nothing back.
    refreshOptions();

    connect(m_appearance, &SegmentedPicker::picked, this, [this](int index) {
        m_preferences.setValue(PreferenceKey::appearance, rawValue(allCases<AppearanceSetting>().at(index)));
    });
    connect(m_menuBarStyle, &QComboBox::activated, this, [this](int index) {
        m_preferences.setValue(PreferenceKey::menuBarStyle, m_menuBarStyle->itemData(index).toString());
    });
    connect(m_weeklyGoal, &FormStepper::stepped, this,
            [this](qint64 goal) { m_preferences.setValue(PreferenceKey::weeklyGoalHours, goal); });
    connect(m_launchAtLogin, &ToggleSwitch::toggled, this, &GeneralSettings::launchAtLoginDidChange);
    connect(&m_preferences, &Preferences::changed, this, &GeneralSettings::refreshOptions);
    connect(importButton, &QPushButton::clicked, this, &GeneralSettings::importCSV);
    connect(exportButton, &QPushButton::clicked, this, &GeneralSettings::exportBackup);
    connect(showButton, &QPushButton::clicked, this, &GeneralSettings::showBackupFolder);
    connect(restoreButton, &QPushButton::clicked, this, &GeneralSettings::restoreBackup);
}

QString GeneralSettings::appVersionText()
{
    return appVersionText(QString::fromUtf8(BuildInfo::shortVersion), QString::fromUtf8(BuildInfo::buildNumber));
}

QString GeneralSettings::appVersionText(const QString& shortVersion, const QString& build)
{
    const QString shortText = orUnknown(shortVersion);
    QString line = shortText + QStringLiteral(" (") + orUnknown(build) + QStringLiteral(")");
    // Only a version starting with "0." is marked beta, so "0.9" and "31" give "0.9 (31) · beta",
    // while a missing version ("? (?)") never is.
    if (shortText.startsWith(QStringLiteral("0.")))
        line += QStringLiteral(" \u00B7 beta");
    return line;
}

QString GeneralSettings::backupFileName(Instant now)
{
    // The instant is turned into whole milliseconds with floor, so an instant just before an epoch
    // boundary stays on the earlier day: -0.0005 s gives -1 ms, dated 1969-12-31 in UTC.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(now * 1000)), QTimeZone::utc());
    return QStringLiteral("Pellwick Backup ") + moment.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".json");
}

void GeneralSettings::importCSV()
{
    openImporter(ImportMode::csv);
}

void GeneralSettings::restoreBackup()
{
    openImporter(ImportMode::backup);
}

void GeneralSettings::exportBackup()
{
    // DataTransfer passes its own `now`, so the proposed file name carries the date of the instant
    // the backup is made at.
    const std::optional<QString> failure = m_transfer.exportBackup([this](Instant now) {
        return m_desktop.askSavePath(this, DesktopServices::FileKind::backup, backupFileName(now), {jsonFilter});
    });
    // Only a failure is reported, in the same "Import" alert; a written backup or a cancelled
    // panel shows nothing.
    if (failure)
        showImportMessage(*failure);
}

void GeneralSettings::showBackupFolder()
{
    QString folder;
    try {
        // The folder may have to be created here; when that throws, the failure gets its own alert
        // and nothing is revealed.
        folder = AutoBackup::autoBackupFolder();
    } catch (const BackupFileError& error) {
        showRevealAlert(QStringLiteral("The backup folder couldn't be created."), error.message());
        return;
    }
    // The folder is captured by value so the callback has the path whenever it is called.
    m_desktop.revealInFileManager(folder, this, [this, folder](bool shown) {
        // Neither a file manager nor anything to open the folder answered: say where the backups are.
        if (!shown)
            showRevealAlert(QStringLiteral("No file manager opened the backup folder."),
                            QStringLiteral("The backups are in:\n") + QDir::toNativeSeparators(folder));
    });
}

void GeneralSettings::showRevealAlert(const QString& title, const QString& message)
{
    auto* alert = new AlertDialog(title, message, this);
    alert->setObjectName(QStringLiteral("revealAlert"));
    // Lets the user select and copy the folder path shown in the message.
    alert->setTextInteractionFlags(Qt::TextSelectableByMouse);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

void GeneralSettings::reload()
{
    {
        // Reading the real state is no change by the user: nothing is registered.
        const QSignalBlocker quiet(m_launchAtLogin);
        m_launchAtLogin->setChecked(m_loginItem.isEnabled());
    }
    // A failure from an earlier visit is dropped, so the caption starts empty as when the tab was
    // built.
    m_loginError.reset();
    FormSection::setCaption(m_loginErrorCaption, m_loginError);
    refreshOptions();
}

void GeneralSettings::launchAtLoginDidChange(bool on)
{
    // Each call returns the error text on failure and nothing on success, so a successful toggle
    // also clears an earlier error.
    const std::optional<QString> error = on ? m_loginItem.registerItem() : m_loginItem.unregisterItem();
    m_loginError = error;
    if (error) {
        // Back to the real state; when that differs this runs once more for the reset value.
        m_launchAtLogin->setChecked(m_loginItem.isEnabled());
    }
    FormSection::setCaption(m_loginErrorCaption, m_loginError);
}

void GeneralSettings::openImporter(ImportMode mode)
{
    // Remembered before the panel opens, so importMode() already reports the mode while the panel
    // is up, and it picks the call below.
    m_importMode = mode;
    const QStringList filters =
        mode == ImportMode::backup ? QStringList{jsonFilter} : QStringList{QStringLiteral("CSV or text (*.csv *.txt)")};
    const QString path = m_desktop.askOpenPath(this,
                                               mode == ImportMode::backup ? DesktopServices::FileKind::backup
                                                                          : DesktopServices::FileKind::csv,
                                               QString(), filters);
    // A cancelled panel leaves the library alone and shows no alert.
    if (path.isEmpty())
        return;
    // Both calls always return a message, on success and on failure, so every finished import or
    // restore ends in the alert.
    showImportMessage(m_importMode == ImportMode::backup ? m_transfer.restoreBackup(path) : m_transfer.importCSV(path));
}

void GeneralSettings::showImportMessage(const QString& message)
{
    // Only one "Import" alert exists at a time; closing the old one also deletes it, since each is
    // made to delete itself on close.
    if (m_alert)
        m_alert->close();
    // Kept for importMessage() until the alert is finished.
    m_importMessage = message;
    m_alert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Import"), message, QMessageBox::Ok, this);
    m_alert->setObjectName(QStringLiteral("importAlert"));
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setWindowModality(Qt::WindowModal);
    // The alert deletes itself once closed, so m_alert has to be cleared from its `finished`
    // signal or it would point at a deleted dialog.
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    // This copy is compared with m_alert when it finishes, so the finishing of an alert that was
    // already replaced clears neither the newer alert's pointer nor its message.
    QMessageBox* alert = m_alert;
    connect(alert, &QMessageBox::finished, this, [this, alert] {
        if (m_alert == alert) {
            m_alert = nullptr;
            m_importMessage.reset();
        }
    });
    // open() returns at once; the alert is window-modal to the settings window only.
    m_alert->open();
}

void GeneralSettings::refreshOptions()
{
    const std::optional<AppearanceSetting> appearance =
        fromRawValue<AppearanceSetting>(m_preferences.stringValue(PreferenceKey::appearance));
    // A stored text that names no setting gives index -1, so no segment is selected rather than a
    // wrong one.
    m_appearance->setCurrentIndex(appearance ? int(allCases<AppearanceSetting>().indexOf(*appearance)) : -1);
    // An unknown stored style gives -1 from findData, which leaves the combo box with no current
    // item.
    m_menuBarStyle->setCurrentIndex(m_menuBarStyle->findData(m_preferences.stringValue(PreferenceKey::menuBarStyle)));
    // Runs on every change of the preferences, so all three controls are re-read together.
    m_weeklyGoal->setValue(m_preferences.integerValue(PreferenceKey::weeklyGoalHours));
}
