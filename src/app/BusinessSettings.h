#pragma once

#include "model/BusinessProfile.h"
#include "model/RegionSettings.h"
#include "ui/AppBackground.h"

#include <QImage>
#include <QLocale>
#include <optional>

class DesktopServices;
class GrowingTextEdit;
class KitText;
class LogoPreview;
class ProfileStore;
class QLineEdit;
class QPushButton;
class ToggleSwitch;

// The "Business" tab: the invoice logo, the sender's details and the invoice numbering. Every
// edit assigns the whole profile to the profile store at once; there is no Save button.
class BusinessSettings : public AppBackground
{
    Q_OBJECT

public:
    BusinessSettings(ProfileStore& profiles, DesktopServices& desktop, QWidget* parent = nullptr);

    std::optional<QImage> logo() const { return m_logo; }
    std::optional<QString> logoError() const { return m_logoError; }
    // "INV-2025-001": the number the next invoice is expected to take.
    QString nextInvoicePreview() const;

    void chooseLogo();
    void removeLogo();
    // The window opening again: the state starts afresh, as when the tab was built (the logo
    // read again, no error line).
    void reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void commitNextNumber();
    void profileDidChange();
    void refreshFields();
    void refreshLogo();
    qint64 currentYear() const;

    ProfileStore& m_profiles;
    DesktopServices& m_desktop;
    QLocale m_locale = RegionSettings::current().numbers;
    std::optional<QImage> m_logo;
    std::optional<QString> m_logoError;
    qint64 m_shownNextNumber;
    bool m_refreshing = false;

    LogoPreview* m_logoPreview;
    QPushButton* m_removeLogo;
    QPushButton* m_chooseLogo;
    KitText* m_logoErrorCaption;
    QLineEdit* m_name;
    GrowingTextEdit* m_address;
    QLineEdit* m_email;
    QLineEdit* m_taxID;
    GrowingTextEdit* m_paymentInstructions;
    QLineEdit* m_invoicePrefix;
    QLineEdit* m_nextNumber;
    ToggleSwitch* m_resetYearly;
    KitText* m_preview;
};
