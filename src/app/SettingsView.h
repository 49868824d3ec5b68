#pragma once

#include "app/LoginItem.h"
#include "common/ScreenEnvironment.h"

#include <QDialog>

class BusinessSettings;
class DesktopServices;
class GeneralSettings;
class InvoiceSettings;
class ModelContext;
class Preferences;
class ProfileStore;
class QTabWidget;
class Updater;

// The settings window: three tabs (Business, Invoices, General) of 520 by 620 points. Every edit
// is stored as it is made, so closing the window loses nothing.
class SettingsView : public QDialog
{
    Q_OBJECT

public:
    // 520 by 620 where the screen has the room.
    static constexpr QSize wantedSize{520, 620};

    // `profiles` and `context` are the running program's; `preferences` the standard
    // preferences. The login item is the user's autostart entry and the update controls are
    // those of Updater::shared().
    SettingsView(ProfileStore& profiles, ModelContext& context, Preferences& preferences, DesktopServices& desktop,
                 QWidget* parent = nullptr);
    SettingsView(ProfileStore& profiles, ModelContext& context, Preferences& preferences, DesktopServices& desktop,
                 LoginItem loginItem, Updater* updater, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    BusinessSettings* businessSettings() const { return m_business; }
    InvoiceSettings* invoiceSettings() const { return m_invoices; }
    GeneralSettings* generalSettings() const { return m_general; }

    // Shows `tab`; the tab shown stays for `lastShown`.
    void selectTab(SettingsTab tab);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* m_tabs;
    BusinessSettings* m_business;
    InvoiceSettings* m_invoices;
    GeneralSettings* m_general;
};
