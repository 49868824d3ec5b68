/*
 * Runs the project sheet, creating a project when given none and otherwise editing the one given.
 * A live query keeps the client picker in collator name order, and loadProjectFields fills the
 * fields once. Every edit, toggle, pick or change in the clients then runs refresh, which sets the
 * subtitle, shows either the override rate or the client's rate, and enables Save only while
 * canSaveProject passes. saveProject rechecks, writes every field into a new or still-stored
 * project, saves, and refreshes the timer. A store change closes the sheet if the edited project
 * has left the store.
 */
#include "clients/ProjectEditor.h"

#include "clients/BudgetHours.h"
#include "clients/ColorSwatch.h"
#include "clients/ProjectDeletion.h"
#include "model/Formatting.h"
#include "model/NameCollator.h"
#include "model/ProjectPalette.h"
#include "model/TextTrimming.h"
#include "model/TimerService.h"
#include "ui/ChoicePicker.h"
#include "ui/ColorHelpers.h"
#include "ui/FormRow.h"
#include "ui/FormSection.h"
#include "ui/GroupedForm.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SheetScaffold.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

constexpr double sheetWidth = 460;

QLineEdit* textField(const QString& placeholder = QString())
{
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    return field;
}

bool isInStore(const RecordPtr& record, const ModelContext& context)
{
    return record && !record->isDeleted() && record->modelContext() == &context;
}

} // namespace

ProjectEditor::ProjectEditor(const ScreenEnvironment& environment, const ProjectPtr& project, QWidget* parent)
    : SheetDialog(QStringLiteral("folder.fill"), hexGradient(projectPalette.front()),
                  project ? QStringLiteral("Edit Project") : QStringLiteral("New Project"), std::nullopt, sheetWidth,
                  new GroupedForm, parent),
      m_environment(environment),
      m_project(project),
      m_clients(environment.context, {{}, NameCollator::namesInOrder<Client>}),
      m_colorHex(projectPalette.front()),
      m_name(textField()),
      m_clientPicker(new ChoicePicker),
      m_budget(textField(QStringLiteral("Optional, e.g. 40"))),
      m_override(new ToggleSwitch),
      m_rate(textField(QStringLiteral("120 or 120.50"))),
      m_rateCurrency(new KitText(QString(), Typography::body(), Palette::secondaryLabel())),
      m_clientRate(new KitText(QString(), Typography::body(), Palette::secondaryLabel())),
      m_archived(new ToggleSwitch)
{
    // The scaffold's content is the GroupedForm passed to SheetDialog above, so this cast holds.
    auto* form = static_cast<GroupedForm*>(scaffold()->content());
    FormSection* identity = form->addSection();
    identity->addRow(QStringLiteral("Name"), m_name);
    identity->addRow(QStringLiteral("Client"), m_clientPicker);
    m_clientPicker->setToolTip(QStringLiteral("Projects with invoiced time stay with their client."));

    form->addSection(QStringLiteral("Budget"))->addRow(QStringLiteral("Hours budget"), m_budget);

    FormSection* rate = form->addSection(QStringLiteral("Rate"));
    rate->addRow(QStringLiteral("Override client rate"), m_override);
    // The rate is in the client's currency, named beside it.
    auto* rateField = new QWidget;
    auto* rateLine = new QHBoxLayout(rateField);
    rateLine->setContentsMargins(0, 0, 0, 0);
    rateLine->setSpacing(8);
    rateLine->addWidget(m_rate, 1);
    rateLine->addWidget(m_rateCurrency);
    // Two "Hourly rate" rows share the section, and refresh shows at most one of them.
    m_rateRow = rate->addRow(QStringLiteral("Hourly rate"), rateField);
    m_clientRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_clientRateRow = rate->addRow(QStringLiteral("Hourly rate"), m_clientRate);

    FormSection* color = form->addSection(QStringLiteral("Color"));
    auto* swatchRow = new QWidget;
    auto* swatches = new QHBoxLayout(swatchRow);
    swatches->setContentsMargins(0, 0, 0, 0);
    // The swatches keep 2 points around their circles for the focus ring: 10 points between circles.
    swatches->setSpacing(6);
    for (const QString& hex : projectPalette) {
        auto* swatch = new ColorSwatch(hex);
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] { chooseColor(hex); });
        swatches->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatches->addStretch(1);
    color->addRow(swatchRow);
    color->addRow(QStringLiteral("Archived"), m_archived);

    addCancelButton();
    m_save = addDefaultButton(QStringLiteral("Save"));
    connect(m_save, &QPushButton::clicked, this, &ProjectEditor::saveProject);

    // The picker rows must exist before loadProjectFields picks a client by tag, and refresh runs
    // once the fields are filled.
    showClients();
    loadProjectFields();
    refresh();
    // Typing starts in the name, not in the scroll area around the form.
    m_name->setFocus();

    // The change signals are connected only after loading, so filling the fields does not run
    // refresh once per field.
    for (QLineEdit* field : {m_name, m_budget, m_rate})
        connect(field, &QLineEdit::textChanged, this, &ProjectEditor::refresh);
    connect(m_override, &QAbstractButton::toggled, this, &ProjectEditor::refresh);
    connect(m_clientPicker, &ChoicePicker::currentIndexChanged, this, &ProjectEditor::refresh);
    // When the clients change, the rows are rebuilt and refresh rechecks the chosen client against
    // the new results.
    connect(&m_clients, &LiveQueryBase::resultsChanged, this, [this] {
        showClients();
        refresh();
    });
    connect(&m_environment.context, &ModelContext::changed, this, &ProjectEditor::closeWhenProjectGone);
}

void ProjectEditor::showClients()
{
    QList<PickerRow> rows;
    for (const ClientPtr& client : m_clients.results())
        rows.append({client->name(), QVariant::fromValue(client->persistentModelID().rowId)});
    m_clientPicker->setRows(rows);
}

ClientPtr ProjectEditor::chosenClient() const
{
    const QVariant tag = m_clientPicker->currentTag();
    // With no current tag there is no client, which blocks saving.
    if (!tag.isValid())
        return nullptr;
    for (const ClientPtr& client : m_clients.results()) {
        if (client->persistentModelID().rowId == tag.value<qint64>())
            return client;
    }
    // A tag whose client has left the results also yields null.
    return nullptr;
}

void ProjectEditor::loadProjectFields()
{
    if (!m_project) {
        if (!m_clients.results().empty())
            m_clientPicker->setCurrentTag(QVariant::fromValue(m_clients.results().front()->persistentModelID().rowId));
        // A new project starts on the first client in name order and a random palette colour.
        chooseColor(projectPalette[QRandomGenerator::global()->bounded(int(projectPalette.size()))]);
        return;
    }
    m_name->setText(m_project->name());
    if (const ClientPtr client = m_project->client())
        m_clientPicker->setCurrentTag(QVariant::fromValue(client->persistentModelID().rowId));
    else
        m_clientPicker->setCurrentTag(QVariant());
    m_archived->setChecked(m_project->isArchived());
    chooseColor(m_project->colorHex());
    if (const auto rate = m_project->rateOverrideCents()) {
        m_override->setChecked(true);
        m_rate->setText(formatHundredths(*rate));
    }
    if (const auto budget = m_project->budgetHours())
        m_loadedBudgetText = QString::number(*budget);
    m_budget->setText(m_loadedBudgetText);
    // Invoices keep the client their time was billed to.
    m_clientPicker->setEnabled(!ProjectDeletion::hasInvoicedTime(*m_project));
}

void ProjectEditor::chooseColor(const QString& hex)
{
    m_colorHex = hex;
    for (ColorSwatch* swatch : std::as_const(m_swatches))
        swatch->setChecked(swatch->hex() == hex);
    setHeaderColors(hexGradient(hex));
}

bool ProjectEditor::canSaveProject() const
{
    // The budget blocks saving only when it was edited, is not blank, and fails to parse, so an
    // untouched loaded budget always passes.
    if (!budgetUnchanged() && !trimmedOfBlanks(m_budget->text()).isEmpty() && !parseBudgetHours(m_budget->text()))
        return false;
    if (trimmedOfBlanks(m_name->text()).isEmpty())
        return false;
    if (!chosenClient())
        return false;
    // The rate is checked only while the override is on.
    return !m_override->isChecked() || parseMoney(m_rate->text()).has_value();
}

bool ProjectEditor::budgetUnchanged() const
{
    // Always false for a new project, so a new project's budget is always parsed.
    return m_project && m_budget->text() == m_loadedBudgetText;
}

void ProjectEditor::refresh()
{
    const ClientPtr client = chosenClient();
    setSubtitle(client ? std::optional<QString>(u"for " + client->name()) : std::nullopt);
    m_rateRow->setVisible(m_override->isChecked());
    // The client's rate shows only when there is no override and a client is chosen.
    m_clientRateRow->setVisible(!m_override->isChecked() && client);
    if (client)
        m_clientRate->setText(
            formatMoney(client->hourlyRateCents(), client->currencyCode(), RegionSettings::current().money));
    m_rateCurrency->setText(client ? client->currencyCode() : QString());
    m_rateCurrency->setVisible(client != nullptr);
    m_save->setEnabled(canSaveProject());
}

void ProjectEditor::saveProject()
{
    // Rechecked here, so a save never writes fields that canSaveProject rejects.
    if (!canSaveProject())
        return;
    ModelContext& context = m_environment.context;
    const ClientPtr client = chosenClient();
    ProjectPtr target = m_project;
    if (!target) {
        // A new project is inserted with the raw text; setName below replaces it with the trimmed
        // name.
        target = Project::make(m_name->text(), client);
        context.insert(target);
    } else if (!isInStore(target, context)) {
        // An edited project that was deleted, or that belongs to another context, closes the sheet
        // with nothing saved.
        reject();
        return;
    }
    target->setName(trimmedOfBlanks(m_name->text()));
    // The picker is disabled when the project has invoiced time, and then the client stays as it
    // was.
    if (m_clientPicker->isEnabled())
        target->setClient(client);
    // With the override off, nullopt clears any stored override.
    target->setRateOverrideCents(m_override->isChecked() ? parseMoney(m_rate->text()) : std::nullopt);
    target->setColorHex(m_colorHex);
    target->setArchived(m_archived->isChecked());
    // An untouched budget is not written back, so the loaded value stays exactly as stored.
    if (!budgetUnchanged())
        target->setBudgetHours(parseBudgetHours(m_budget->text()));
    m_environment.context.saveKeepingChanges();
    m_environment.timer.refreshRunning();
    accept();
}

void ProjectEditor::closeWhenProjectGone()
{
    // A sheet for a new project has no m_project and is never closed here.
    if (m_project && !isInStore(m_project, m_environment.context))
        reject();
}
