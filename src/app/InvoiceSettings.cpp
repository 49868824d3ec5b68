/*
 * Edits the invoice defaults of the business profile: each control writes its one field through
 * editProfile as the user changes it, and every profileChanged re-reads the profile into the
 * controls. The default tax field is the exception: it is refilled only when the tab is shown, so
 * text being typed is never replaced by the value it parsed to.
 */
#include "app/InvoiceSettings.h"

#include "app/ProfileEdit.h"
#include "model/Formatting.h"
#include "model/ProfileStore.h"
#include "ui/FormSection.h"
#include "ui/FormStepper.h"
#include "ui/GroupedForm.h"
#include "ui/SegmentedPicker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Position i here matches segment i of the rounding picker: index 1 means 6 minutes.
const QList<qint64> roundingSteps = {1, 6, 15};

} // namespace

InvoiceSettings::InvoiceSettings(ProfileStore& profiles, QWidget* parent)
    : AppBackground(parent),
      m_profiles(profiles),
      m_paperSize(new QComboBox),
      m_rounding(new SegmentedPicker({QStringLiteral("1 min"), QStringLiteral("6 min"), QStringLiteral("15 min")})),
      m_dueDays(new FormStepper(0, 120, 1,
                                [](qint64 days) -> QString {
                                    return QStringLiteral("Due in ") + QString::number(days) + QStringLiteral(" days");
                                })),
      m_taxLabel(new QLineEdit),
      m_taxText(new QLineEdit)
{
    m_paperSize->setObjectName(QStringLiteral("paperSize"));
    m_rounding->setObjectName(QStringLiteral("roundingMinutes"));
    m_dueDays->setObjectName(QStringLiteral("defaultDueDays"));
    m_taxLabel->setObjectName(QStringLiteral("taxLabel"));
    m_taxText->setObjectName(QStringLiteral("defaultTax"));
    // The paper size is stored as an int in the item data, and refresh looks it up with the same
    // int type so findData can match it.
    m_paperSize->addItem(QStringLiteral("Letter"), QVariant::fromValue(int(PaperSize::letter)));
    m_paperSize->addItem(QStringLiteral("A4"), QVariant::fromValue(int(PaperSize::a4)));
    m_paperSize->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_taxLabel->setPlaceholderText(QStringLiteral("Tax, VAT, GST\u2026"));
    m_taxText->setPlaceholderText(QStringLiteral("0 or 8.25"));

    auto* form = new GroupedForm;
    auto* section = form->addSection();
    section->addRow(QStringLiteral("Paper size"), m_paperSize);
    section->addRow(QStringLiteral("Round each entry up to"), m_rounding);
    section->addRow(m_dueDays);
    section->addRow(QStringLiteral("Tax name"), m_taxLabel);
    section->addRow(QStringLiteral("Default tax %"), m_taxText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    connect(m_paperSize, &QComboBox::activated, this, [this](int index) {
        const auto size = PaperSize(m_paperSize->itemData(index).toInt());
        editProfile(m_profiles, [size](BusinessProfile& p) { p.paperSize = size; });
    });
    connect(m_rounding, &SegmentedPicker::picked, this, [this](int index) {
        // An index outside the three segments falls back to 6 minutes.
        const qint64 minutes = roundingSteps.value(index, 6);
        editProfile(m_profiles, [minutes](BusinessProfile& p) { p.roundingMinutes = minutes; });
    });
    connect(m_dueDays, &FormStepper::stepped, this,
            [this](qint64 days) { editProfile(m_profiles, [days](BusinessProfile& p) { p.defaultDueDays = days; }); });
    // The tax name is stored as typed, spaces included.
    connect(m_taxLabel, &QLineEdit::textEdited, this,
            [this](const QString& text) { editProfile(m_profiles, [&](BusinessProfile& p) { p.taxLabel = text; }); });
    // textChanged also fires for the setText in showEvent, so the shown rate is parsed and stored
    // again each time the tab appears.
    connect(m_taxText, &QLineEdit::textChanged, this, &InvoiceSettings::taxTextDidChange);
    connect(&m_profiles, &ProfileStore::profileChanged, this, &InvoiceSettings::refresh);
    refresh();
}

void InvoiceSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The only place the tax field is filled from the profile; refresh leaves it alone while the
    // user types.
    m_taxText->setText(formatHundredths(m_profiles.profile().defaultTaxBasisPoints));
}

void InvoiceSettings::taxTextDidChange(const QString& text)
{
    // Text that gives no rate (above 100 %, no digits) stores nothing; the field keeps it as typed.
    const std::optional<qint64> basisPoints = parsePercent(text.isEmpty() ? QStringLiteral("0") : text);
    if (basisPoints)
        editProfile(m_profiles, [&](BusinessProfile& p) { p.defaultTaxBasisPoints = *basisPoints; });
}

void InvoiceSettings::refresh()
{
    const BusinessProfile& profile = m_profiles.profile();
    m_paperSize->setCurrentIndex(m_paperSize->findData(int(profile.paperSize)));
    // A rounding other than 1, 6 or 15 minutes gives index -1.
    m_rounding->setCurrentIndex(int(roundingSteps.indexOf(profile.roundingMinutes)));
    m_dueDays->setValue(profile.defaultDueDays);
    // Each keystroke edits the profile and so comes back here; setting the same text again would
    // reset the cursor of the field being typed in.
    if (m_taxLabel->text() != profile.taxLabel)
        m_taxLabel->setText(profile.taxLabel);
}
