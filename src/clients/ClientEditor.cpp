/*
 * Builds a grouped form sheet for a new or existing client, loads the client's values or the
 * new-client defaults into it, and writes the fields back only in saveClient. refresh is the
 * single place that recomputes the rate error caption, which terms rows are visible, the profile
 * defaults text and whether Save is enabled. It runs once after loading, then on edits of name,
 * rate or tax, on the terms switch and on profile changes. Any change to the model context checks
 * whether the edited client was deleted or left the context and, if so, closes the sheet.
 */
#include "clients/ClientEditor.h"

#include "model/Formatting.h"
#include "model/ModelContext.h"
#include "model/ProfileStore.h"
#include "model/TextTrimming.h"
#include "model/TimerService.h"
#include "ui/CurrencyPicker.h"
#include "ui/FormRow.h"
#include "ui/FormSection.h"
#include "ui/FormStepper.h"
#include "ui/GroupedForm.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SheetScaffold.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr double sheetWidth = 460;
constexpr qint64 maximumDueDays = 120;
// A new client's own terms start here, whatever the profile's default.
constexpr qint64 newClientDueDays = 14;

QLineEdit* textField(const QString& placeholder = QString())
{
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    return field;
}

} // namespace

ClientEditor::ClientEditor(const ScreenEnvironment& environment, const ClientPtr& client, QWidget* parent)
    : SheetDialog(QStringLiteral("person.fill"), Palette::violetPurple(),
                  client ? QStringLiteral("Edit Client") : QStringLiteral("New Client"),
                  QStringLiteral("Rate and billing details"), sheetWidth, new GroupedForm, parent),
      m_environment(environment),
      m_client(client),
      m_name(textField()),
      m_email(textField()),
      m_address(new GrowingTextEdit(3, 5)),
      m_currency(new CurrencyPicker),
      m_rate(textField(QStringLiteral("120 or 120.50"))),
      m_customTerms(new ToggleSwitch),
      m_dueDays(new FormStepper(0, maximumDueDays, 1,
                                [](qint64 days) -> QString { return u"Due in " + QString::number(days) + u" days"; })),
      m_tax(textField(QStringLiteral("0 for reverse charge"))),
      m_defaults(new KitText(QString(), Typography::body(), Palette::secondaryLabel()))
{
    // The cast holds because the constructor handed a new GroupedForm to the scaffold as its
    // content.
    auto* form = static_cast<GroupedForm*>(scaffold()->content());
    FormSection* identity = form->addSection();
    identity->addRow(QStringLiteral("Name"), m_name);
    identity->addRow(QStringLiteral("Email"), m_email);
    identity->addRow(QStringLiteral("Address"), m_address);

    FormSection* billing = form->addSection(QStringLiteral("Billing"));
    billing->addRow(QStringLiteral("Currency"), m_currency);
    billing->addRow(QStringLiteral("Hourly rate"), m_rate);
    m_rateCaption = billing->addCaption(Palette::systemRed());

    FormSection* terms = form->addSection(QStringLiteral("Terms"));
    terms->addRow(QStringLiteral("Custom terms for this client"), m_customTerms);
    m_dueDaysRow = terms->addRow(m_dueDays);
    m_taxRow = terms->addRow(QStringLiteral("Tax %"), m_tax);
    m_defaults->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_defaultsRow = terms->addRow(QStringLiteral("Defaults"), m_defaults);

    addCancelButton();
    m_save = addDefaultButton(QStringLiteral("Save"));
    connect(m_save, &QPushButton::clicked, this, &ClientEditor::saveClient);

    // These defaults are set before loadClientFields so an existing client's values overwrite
    // them; a new client keeps 14 days and a rate of 100.
    m_dueDays->setValue(newClientDueDays);
    m_rate->setText(QStringLiteral("100"));
    loadClientFields();
    refresh();
    // Typing starts in the name, not in the scroll area around the form.
    m_name->setFocus();

    // Signals are connected only after the first load and refresh, so filling the fields does not
    // run refresh once per field; e-mail and address are left out because they never affect
    // whether Save is allowed.
    for (QLineEdit* field : {m_name, m_rate, m_tax})
        connect(field, &QLineEdit::textChanged, this, &ClientEditor::refresh);
    connect(m_customTerms, &QAbstractButton::toggled, this, &ClientEditor::refresh);
    connect(&m_environment.profiles, &ProfileStore::profileChanged, this, &ClientEditor::refresh);
    connect(&m_environment.context, &ModelContext::changed, this, &ClientEditor::closeWhenClientGone);
}

void ClientEditor::loadClientFields()
{
    if (!m_client) {
        m_currency->setCurrentCode(Client::defaultCurrencyCode());
        return;
    }
    const BusinessProfile& profile = m_environment.profiles.profile();
    m_name->setText(m_client->name());
    m_email->setText(m_client->email());
    m_address->setText(m_client->address());
    m_currency->setCurrentCode(m_client->currencyCode());
    m_rate->setText(formatHundredths(m_client->hourlyRateCents()));
    // The switch is on when the client stores either term, and the missing one shows the profile
    // default: a client with 30 due days and no tax shows 30 days and the profile's tax rate.
    m_customTerms->setChecked(m_client->dueDays() || m_client->taxBasisPoints());
    m_dueDays->setValue(m_client->dueDays().value_or(profile.defaultDueDays));
    m_tax->setText(formatHundredths(m_client->taxBasisPoints().value_or(profile.defaultTaxBasisPoints)));
}

std::optional<qint64> ClientEditor::taxBasisPoints() const
{
    const QString text = m_tax->text();
    // An empty tax field reads as 0 %, so clearing it stays valid; text that parsePercent rejects
    // gives none.
    return parsePercent(text.isEmpty() ? QStringLiteral("0") : text);
}

bool ClientEditor::canSaveClient() const
{
    // The name needs non-blank text and the rate must parse; the tax field counts only while
    // custom terms are on, so bad tax text is ignored when the switch is off.
    if (trimmedOfBlanks(m_name->text()).isEmpty() || !parseMoney(m_rate->text()))
        return false;
    return !m_customTerms->isChecked() || taxBasisPoints().has_value();
}

void ClientEditor::refresh()
{
    // An empty rate gets no caption although Save stays disabled; only non-empty unreadable text
    // shows the hint.
    const bool unreadableRate = !m_rate->text().isEmpty() && !parseMoney(m_rate->text());
    FormSection::setCaption(m_rateCaption,
                            unreadableRate ? std::optional<QString>(QStringLiteral("Enter a number like 120 or 120.50"))
                                           : std::nullopt);
    const bool custom = m_customTerms->isChecked();
    m_dueDaysRow->setVisible(custom);
    m_taxRow->setVisible(custom);
    m_defaultsRow->setVisible(!custom);
    const BusinessProfile& profile = m_environment.profiles.profile();
    m_defaults->setText(u"Due in " + QString::number(profile.defaultDueDays) + u" days · " + profile.taxLabel + u' ' +
                        formatHundredths(profile.defaultTaxBasisPoints) + u'%');
    m_save->setEnabled(canSaveClient());
}

void ClientEditor::saveClient()
{
    if (!canSaveClient())
        return;
    ModelContext& context = m_environment.context;
    ClientPtr target = m_client;
    // A new client is inserted only here, at Save, so cancelling leaves no record; an existing
    // client that was deleted or moved to another context meanwhile closes the sheet without
    // writing.
    if (!target) {
        target = Client::make(m_name->text());
        context.insert(target);
    } else if (target->isDeleted() || target->modelContext() != &context) {
        reject();
        return;
    }
    const bool custom = m_customTerms->isChecked();
    target->setName(trimmedOfBlanks(m_name->text()));
    target->setEmail(m_email->text());
    target->setAddress(m_address->text());
    target->setCurrencyCode(m_currency->currentCode());
    if (const auto rate = parseMoney(m_rate->text()))
        target->setHourlyRateCents(*rate);
    // With the switch off, both terms are stored as none, which loadClientFields later shows as
    // the profile's values.
    target->setDueDays(custom ? std::optional<qint64>(m_dueDays->value()) : std::nullopt);
    target->setTaxBasisPoints(custom ? taxBasisPoints() : std::nullopt);
    m_environment.context.saveKeepingChanges();
    accept();
}

void ClientEditor::closeWhenClientGone()
{
    // A sheet for a new client has no client and never closes here.
    if (m_client && (m_client->isDeleted() || m_client->modelContext() != &m_environment.context))
        reject();
}
