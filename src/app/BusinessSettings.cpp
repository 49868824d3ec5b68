/*
 * Keeps the Business tab's fields and the stored business profile in step. Each edit goes through
 * editProfile into the ProfileStore, whose profileChanged signal leads back to refreshFields,
 * which rewrites every field and the next-invoice preview; m_refreshing marks that rewrite so the
 * change signals it sets off are not taken as edits. The logo lives apart in LogoStore:
 * chooseLogo, removeLogo and reload change or reread it there, and refreshLogo redraws the logo
 * row, its buttons and the error caption from m_logo and m_logoError.
 */
#include "app/BusinessSettings.h"

#include "app/LogoPreview.h"
#include "app/ProfileEdit.h"
#include "invoicing/LogoStore.h"
#include "model/Calendar.h"
#include "model/ProfileStore.h"
#include "model/SystemClock.h"
#include "model/UserError.h"
#include "platform/gui/DesktopServices.h"
#include "ui/FormSection.h"
#include "ui/GroupedForm.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QLineEdit* lineEdit(const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    return edit;
}

// Sets the text only when it differs, so the cursor of the field being typed in stays put.
void showText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void showText(GrowingTextEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// m_shownNextNumber starts at the stored number, so profileDidChange reacts only to later changes
// of it.
BusinessSettings::BusinessSettings(ProfileStore& profiles, DesktopServices& desktop, QWidget* parent)
    : AppBackground(parent),
      m_profiles(profiles),
      m_desktop(desktop),
      m_logo(LogoStore::loadLogo()),
      m_shownNextNumber(profiles.profile().nextInvoiceNumber),
      m_logoPreview(new LogoPreview),
      m_removeLogo(new QPushButton(QStringLiteral("Remove"))),
      m_chooseLogo(new QPushButton),
      m_name(lineEdit(QStringLiteral("name"))),
      m_address(new GrowingTextEdit(2, 5)),
      m_email(lineEdit(QStringLiteral("email"))),
      m_taxID(lineEdit(QStringLiteral("taxID"))),
      m_paymentInstructions(new GrowingTextEdit(2, 6)),
      m_invoicePrefix(lineEdit(QStringLiteral("invoicePrefix"))),
      m_nextNumber(lineEdit(QStringLiteral("nextInvoiceNumber"))),
      m_resetYearly(new ToggleSwitch),
      m_preview(new KitText(QString(), Typography::body(), Palette::secondaryLabel()))
{
    // No group separators, so a number such as 1000 shows as "1000" and the same text parses back
    // in commitNextNumber.
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
    m_logoPreview->setObjectName(QStringLiteral("logo"));
    m_removeLogo->setObjectName(QStringLiteral("removeLogo"));
    m_chooseLogo->setObjectName(QStringLiteral("chooseLogo"));
    m_address->setObjectName(QStringLiteral("address"));
    m_paymentInstructions->setObjectName(QStringLiteral("paymentInstructions"));
    m_resetYearly->setObjectName(QStringLiteral("resetNumberingYearly"));
    m_resetYearly->setAccessibleName(QStringLiteral("Restart numbering each year"));
    m_preview->setObjectName(QStringLiteral("nextInvoicePreview"));
    m_preview->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* form = new GroupedForm;
    auto* details = form->addSection();
    auto* logoRow = new QWidget;
    auto* logoLine = new QHBoxLayout(logoRow);
    logoLine->setContentsMargins(0, 0, 0, 0);
    logoLine->setSpacing(10);
    logoLine->addWidget(m_logoPreview, 0, Qt::AlignVCenter);
    logoLine->addWidget(m_removeLogo, 0, Qt::AlignVCenter);
    logoLine->addWidget(m_chooseLogo, 0, Qt::AlignVCenter);
    logoRow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    details->addRow(QStringLiteral("Logo"), logoRow);
    m_logoErrorCaption = details->addCaption(Palette::systemRed());
    m_logoErrorCaption->setObjectName(QStringLiteral("logoError"));
    details->addRow(QStringLiteral("Business name"), m_name);
    details->addRow(QStringLiteral("Address"), m_address);
    details->addRow(QStringLiteral("Email"), m_email);
    details->addRow(QStringLiteral("Tax ID"), m_taxID);
    details->addRow(QStringLiteral("Payment instructions"), m_paymentInstructions);

    auto* numbering = form->addSection(QStringLiteral("Numbering"));
    numbering->addRow(QStringLiteral("Invoice prefix"), m_invoicePrefix);
    numbering->addRow(QStringLiteral("Next number"), m_nextNumber);
    numbering->addRow(QStringLiteral("Restart numbering each year"), m_resetYearly);
    numbering->addRow(QStringLiteral("Next invoice"), m_preview);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    // textEdited comes only from typing, not from setText, so the single-line fields need no
    // m_refreshing check, unlike the multi-line fields and the toggle below.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { editProfile(m_profiles, [&](BusinessProfile& p) { p.name = text; }); });
    // textChanged also fires when refreshFields sets the text, so the m_refreshing guard keeps
    // that rewrite from being stored as an edit.
    connect(m_address, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            editProfile(m_profiles, [this](BusinessProfile& p) { p.address = m_address->text(); });
    });
    connect(m_email, &QLineEdit::textEdited, this,
            [this](const QString& text) { editProfile(m_profiles, [&](BusinessProfile& p) { p.email = text; }); });
    connect(m_taxID, &QLineEdit::textEdited, this,
            [this](const QString& text) { editProfile(m_profiles, [&](BusinessProfile& p) { p.taxID = text; }); });
    connect(m_paymentInstructions, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            editProfile(m_profiles,
                        [this](BusinessProfile& p) { p.paymentInstructions = m_paymentInstructions->text(); });
    });
    connect(m_invoicePrefix, &QLineEdit::textEdited, this, [this](const QString& text) {
        editProfile(m_profiles, [&](BusinessProfile& p) { p.invoicePrefix = text; });
    });
    // A number field takes its value when editing ends, so a "0" typed on the way to "05" is not
    // clamped under the typist's fingers.
    connect(m_nextNumber, &QLineEdit::editingFinished, this, &BusinessSettings::commitNextNumber);
    // Changes made by refreshFields through setChecked are skipped by the guard, so only the
    // person's toggling edits the profile.
    connect(m_resetYearly, &ToggleSwitch::toggled, this, [this](bool on) {
        if (!m_refreshing)
            editProfile(m_profiles, [on](BusinessProfile& p) { p.resetNumberingYearly = on; });
    });
    connect(m_chooseLogo, &QPushButton::clicked, this, &BusinessSettings::chooseLogo);
    connect(m_removeLogo, &QPushButton::clicked, this, &BusinessSettings::removeLogo);
    connect(&m_profiles, &ProfileStore::profileChanged, this, &BusinessSettings::profileDidChange);

    // Fills the fields and the logo row once before the tab is first shown.
    refreshFields();
    refreshLogo();
}

// Works on a copy, so nothing is stored: with yearly restart on and a numbering year set and
// different from this one, the next invoice starts again at 1; a profile numbered last year with
// next number 37 previews as number 1 of this year. A numbering year of 0 keeps the stored number.
QString BusinessSettings::nextInvoicePreview() const
{
    const qint64 year = currentYear();
    BusinessProfile copy = m_profiles.profile();
    if (copy.resetNumberingYearly && copy.numberingYear != 0 && copy.numberingYear != year)
        copy.nextInvoiceNumber = 1;
    copy.numberingYear = year;
    return formattedInvoiceNumber(copy, year);
}

void BusinessSettings::chooseLogo()
{
    const QString file =
        m_desktop.askOpenPath(this, DesktopServices::FileKind::logo, QStringLiteral("Choose a logo for your invoices"),
                              {QStringLiteral("Images (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff)")});
    // An empty path leaves the logo and any error line as they were.
    if (file.isEmpty())
        return;
    try {
        LogoStore::saveLogo(file);
    } catch (const UserError&) {
        m_logoError = QStringLiteral("That image couldn't be read.");
        refreshLogo();
        return;
    }
    // The logo is read back from the store rather than from the chosen file, so the row shows what
    // was stored.
    m_logo = LogoStore::loadLogo();
    m_logoError.reset();
    refreshLogo();
}

void BusinessSettings::removeLogo()
{
    LogoStore::removeLogo();
    m_logo.reset();
    refreshLogo();
}

void BusinessSettings::reload()
{
    m_logo = LogoStore::loadLogo();
    m_logoError.reset();
    // Drops any typing not yet taken in the number field, so refreshFields shows the stored number
    // again.
    m_nextNumber->setModified(false);
    refreshLogo();
    refreshFields();
}

void BusinessSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The preview depends on the year, which may have turned since the tab was last drawn.
    refreshFields();
}

void BusinessSettings::commitNextNumber()
{
    // Cleared first, so each refreshFields below overwrites the field with the stored number.
    m_nextNumber->setModified(false);
    bool ok = false;
    // Parsed with the same locale that formats the field; a number above maximumNextInvoiceNumber
    // is stored capped at it.
    const qint64 typed = m_locale.toLongLong(m_nextNumber->text().trimmed(), &ok);
    if (!ok) {
        // Text that is no whole number keeps the stored number.
        refreshFields();
        return;
    }
    editProfile(m_profiles, [typed](BusinessProfile& p) {
        p.nextInvoiceNumber = std::min(typed, BusinessProfile::maximumNextInvoiceNumber);
    });
    // An equal or capped number shows the stored value again.
    refreshFields();
}

void BusinessSettings::profileDidChange()
{
    // Only a change of the next number is acted on; m_shownNextNumber is updated before the edits
    // below, so later notices with the same number do nothing further.
    const qint64 next = m_profiles.profile().nextInvoiceNumber;
    if (next != m_shownNextNumber) {
        m_shownNextNumber = next;
        // While the tab is visible, a number below 1 is raised to 1 and this year becomes the
        // numbering year, so a yearly restart counts from the year the number was set; a hidden
        // tab leaves both as they are.
        if (isVisible()) {
            if (next < 1)
                editProfile(m_profiles, [](BusinessProfile& p) { p.nextInvoiceNumber = 1; });
            const qint64 year = currentYear();
            editProfile(m_profiles, [year](BusinessProfile& p) { p.numberingYear = year; });
        }
    }
    refreshFields();
}

void BusinessSettings::refreshFields()
{
    const BusinessProfile& profile = m_profiles.profile();
    // On while the fields are set, so their change signals are ignored; the preview is set after
    // it is off.
    m_refreshing = true;
    showText(m_name, profile.name);
    showText(m_address, profile.address);
    showText(m_email, profile.email);
    showText(m_taxID, profile.taxID);
    showText(m_paymentInstructions, profile.paymentInstructions);
    showText(m_invoicePrefix, profile.invoicePrefix);
    // Typing not yet taken stays in the field.
    if (!m_nextNumber->isModified())
        showText(m_nextNumber, m_locale.toString(profile.nextInvoiceNumber));
    m_resetYearly->setChecked(profile.resetNumberingYearly);
    m_refreshing = false;
    m_preview->setText(nextInvoicePreview());
}

void BusinessSettings::refreshLogo()
{
    // Without a logo the preview gets an empty image and hides along with Remove, and the choose
    // button reads "Choose…" instead of "Change…".
    m_logoPreview->setImage(m_logo.value_or(QImage()));
    m_logoPreview->setVisible(m_logo.has_value());
    m_removeLogo->setVisible(m_logo.has_value());
    m_chooseLogo->setText(m_logo ? QStringLiteral("Change\u2026") : QStringLiteral("Choose\u2026"));
    FormSection::setCaption(m_logoErrorCaption, m_logoError);
}

qint64 BusinessSettings::currentYear() const
{
    // The year of the current moment in the current calendar, used for the preview and the
    // numbering year.
    return Calendar::current().date(SystemClock::now()).year();
}
