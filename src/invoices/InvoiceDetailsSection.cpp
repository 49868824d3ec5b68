/*
 * Builds the invoice's "Details" section: a row with the issue and due date pickers, and a switch
 * for listing entries on the PDF. A picker edit saves the date through InvoiceDetail and then
 * calls refresh(), which reloads both pickers, their lock state and the switch from the invoice.
 * The switch saves its value directly. refresh() disables both pickers and sets the row's tooltip
 * whenever InvoiceDetail reports the invoice locked.
 */
#include "invoices/InvoiceDetailsSection.h"

#include "invoices/InvoiceDetail.h"
#include "ui/DatePicker.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SectionLabel.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Shown on the whole dates row, not on a picker, and only while the invoice is locked.
const QString lockedTip = QStringLiteral("Dates are locked once an invoice is sent");

KitText* label(const QString& text)
{
    return new KitText(text, Typography::callout(), Palette::primaryLabel());
}

} // namespace

InvoiceDetailsSection::InvoiceDetailsSection(const ScreenEnvironment& environment, InvoicePtr invoice, QWidget* parent)
    : QWidget(parent),
      m_environment(environment),
      m_invoice(std::move(invoice)),
      m_dates(new QWidget),
      m_issued(new DatePicker(DatePicker::Components::date, environment.calendar())),
      m_due(new DatePicker(DatePicker::Components::date, environment.calendar())),
      m_entryDetails(new ToggleSwitch)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SectionLabel(QStringLiteral("Details")));

    auto* dates = new QHBoxLayout(m_dates);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setSpacing(18);
    // Each title is used both as the visible label and as its picker's accessible name.
    for (auto [title, picker] :
         {std::pair{QStringLiteral("Issued"), m_issued}, std::pair{QStringLiteral("Due"), m_due}}) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(8);
        pair->addWidget(label(title));
        picker->setFont(Typography::callout());
        picker->setAccessibleName(title);
        pair->addWidget(picker);
        dates->addLayout(pair);
    }
    // The stretch keeps both date pairs packed at the left edge.
    dates->addStretch(1);
    column->addWidget(m_dates);

    auto* toggle = new QHBoxLayout;
    toggle->setSpacing(8);
    const QString toggleTitle = QStringLiteral("List individual entries on the PDF");
    toggle->addWidget(label(toggleTitle));
    m_entryDetails->setAccessibleName(toggleTitle);
    toggle->addWidget(m_entryDetails);
    toggle->addStretch(1);
    column->addLayout(toggle);

    connect(m_issued, &DatePicker::valueEdited, this, [this](Instant date) {
        InvoiceDetail::setInvoiceDate(*m_invoice, InvoiceDetail::DateField::issue, date, m_environment.calendar(),
                                      m_environment.context);
        // Reloads from the invoice rather than trusting the picker, so the shown dates match what
        // was saved.
        refresh();
    });
    connect(m_due, &DatePicker::valueEdited, this, [this](Instant date) {
        InvoiceDetail::setInvoiceDate(*m_invoice, InvoiceDetail::DateField::due, date, m_environment.calendar(),
                                      m_environment.context);
        refresh();
    });
    // No refresh is needed here: the switch already shows the value it saves.
    connect(m_entryDetails, &ToggleSwitch::toggled, this,
            [this](bool shows) { InvoiceDetail::setShowsEntryDetails(*m_invoice, shows, m_environment.context); });
    // Fills the controls once before any edit.
    refresh();
}

void InvoiceDetailsSection::refresh()
{
    m_issued->setValue(m_invoice->issueDate());
    m_due->setValue(m_invoice->dueDate());
    const bool locked = InvoiceDetail::isLocked(*m_invoice);
    m_issued->setEnabled(!locked);
    m_due->setEnabled(!locked);
    m_dates->setToolTip(locked ? lockedTip : QString());
    // Without the blocker, setting the switch from the invoice would emit toggled and save the
    // same value back.
    const QSignalBlocker quiet(m_entryDetails);
    m_entryDetails->setChecked(m_invoice->showsEntryDetails());
}
