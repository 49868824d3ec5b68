#pragma once

#include "app/DataTransfer.h"
#include "app/LoginItem.h"
#include "model/Instant.h"
#include "ui/AppBackground.h"

#include <optional>

class DesktopServices;
class FormStepper;
class KitText;
class ModelContext;
class Preferences;
class ProfileStore;
class QComboBox;
class QMessageBox;
class SegmentedPicker;
class ToggleSwitch;
class Updater;

// The "General" tab: appearance, the tray label's style, the weekly goal, launch at login, the
// version line, and the data commands (CSV import, backup export and restore, the snapshot
// folder) with the one "Import" alert that reports every import and restore. The file panels and
// the alert are the form's; importing, exporting and restoring are DataTransfer's.
class GeneralSettings : public AppBackground
{
    Q_OBJECT

public:
    // What the open panel is for.
    enum class ImportMode { csv, backup };

    // The options are read from and written to `preferences` (the sample set's with "-demo"); the
    // library and the profile are those of the running program. Without an enabled `updater` the
    // update controls are not shown.
    GeneralSettings(ProfileStore& profiles, ModelContext& context, Preferences& preferences, DesktopServices& desktop,
                    LoginItem loginItem, Updater* updater, QWidget* parent = nullptr);

    // "1.4 (52)", "0.9 (31) · beta": the program's version and build; "?" for a missing one.
    static QString appVersionText();
    static QString appVersionText(const QString& shortVersion, const QString& build);
    // "Pellwick Backup 2025-03-14.json" with the UTC date of `now`.
    static QString backupFileName(Instant now);

    std::optional<QString> loginError() const { return m_loginError; }
    ImportMode importMode() const { return m_importMode; }
    // The text of the "Import" alert while it is shown.
    std::optional<QString> importMessage() const { return m_importMessage; }

    // The window opening again: the state starts afresh, as when the tab was built (the login
    // item asked again, no error line).
    void reload();

    void importCSV();
    void exportBackup();
    void showBackupFolder();
    void restoreBackup();

private:
    void launchAtLoginDidChange(bool on);
    void openImporter(ImportMode mode);
    void showImportMessage(const QString& message);
    // What went wrong with "Show in File Manager", in an alert of its own.
    void showRevealAlert(const QString& title, const QString& message);
    void refreshOptions();

    Preferences& m_preferences;
    DesktopServices& m_desktop;
    LoginItem m_loginItem;
    DataTransfer m_transfer;
    std::optional<QString> m_loginError;
    ImportMode m_importMode = ImportMode::csv;
    std::optional<QString> m_importMessage;

    SegmentedPicker* m_appearance;
    QComboBox* m_menuBarStyle;
    FormStepper* m_weeklyGoal;
    ToggleSwitch* m_launchAtLogin;
    KitText* m_loginErrorCaption;
    QMessageBox* m_alert = nullptr;
};
