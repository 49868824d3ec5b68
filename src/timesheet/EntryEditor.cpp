/*
 * A sheet dialog that edits one EntryDraft through a form and saves it with EntryDraft::saveEntry.
 * Each control writes its field into the draft and calls refresh. refresh recolours the header
 * from the project and updates the subtitle, the checked chip, the end caption and whether Save is
 * enabled. The store's change signal also rebuilds the project rows before refreshing. Billed
 * entries get a lock header, a notice, a disabled form and only a Close button. The notes are read
 * from their field only on Save.
 */
#include "timesheet/EntryEditor.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/TimerService.h"
#include "timesheet/CapsuleToggle.h"
#include "timesheet/TimesheetModel.h"
#include "ui/ChoicePicker.h"
#include "ui/ColorHelpers.h"
#include "ui/DatePicker.h"
#include "ui/FormSection.h"
#include "ui/GroupedForm.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KitText.h"
#include "ui/SheetScaffold.h"
#include "ui/SystemImageLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double sheetWidth = 460;
// Header colour used while no project is chosen.
const QString noProjectColor = QStringLiteral("#7C6CFF");

bool isBilledEntry(const TimeEntryPtr& entry)
{
    return entry && entry->invoice();
}

QString titleFor(const TimeEntryPtr& entry)
{
    if (!entry)
        return QStringLiteral("New Entry");
    return isBilledEntry(entry) ? QStringLiteral("Billed Entry") : QStringLiteral("Edit Entry");
}

} // namespace

EntryEditor::EntryEditor(TimesheetModel& model, const TimeEntryPtr& entry, std::optional<Instant> day, QWidget* parent)
    : SheetDialog(isBilledEntry(entry) ? QStringLiteral("lock.fill") : QStringLiteral("clock.fill"),
                  isBilledEntry(entry) ? Palette::graphite() : hexGradient(noProjectColor), titleFor(entry),
                  std::nullopt, sheetWidth, new QWidget, parent),
      m_model(model),
      m_entry(entry),
      m_billed(isBilledEntry(entry)),
      m_draft(EntryDraft::loadEntryFields(entry, day, model.timer(), model.now(), model.calendar()))
{
    auto* holder = new QVBoxLayout(scaffold()->content());
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(buildForm());
    addCancelButton(m_billed ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    if (!m_billed) {
        // Save exists only for unbilled entries. Otherwise m_save stays null, and refresh checks
        // for that.
        m_save = addDefaultButton(QStringLiteral("Save"));
        connect(m_save, &QPushButton::clicked, this, &EntryEditor::saveEntry);
    }
    // A store change can add, rename or archive projects or take the entry out of the store, so
    // the rows and the Save state are recomputed.
    connect(&m_model, &TimesheetModel::storeChanged, this, [this] {
        m_project->setRows(projectRows());
        refresh();
    });
    refresh();
}

QWidget* EntryEditor::buildForm()
{
    // The whole form shows, its caption and the notes included; the sheet's body scrolls only
    // on a screen too short for it.
    auto* form = new GroupedForm;
    m_form = form;
    if (m_billed) {
        // m_billed was set only when the entry had an invoice, so invoice() is not null here.
        auto* notice = makeSystemImageLabel(QStringLiteral("On invoice ") + m_entry->invoice()->number() +
                                                QStringLiteral(". Delete the invoice to edit this entry."),
                                            QStringLiteral("lock.fill"));
        notice->setColor(Palette::secondaryLabel());
        form->addSection()->addRow(notice);
    }
    m_section = form->addSection();

    m_project = new ChoicePicker;
    m_project->setRows(projectRows());
    // Rows are tagged with the project's row id, and projectWithTag maps a picked tag back to the
    // project.
    if (m_draft.project)
        m_project->setCurrentTag(QVariant::fromValue(m_draft.project->persistentModelID().rowId));
    connect(m_project, &ChoicePicker::picked, this, [this](const QVariant& tag) {
        m_draft.project = projectWithTag(tag);
        refresh();
    });
    m_section->addRow(QStringLiteral("Project"), m_project);

    const Calendar calendar = m_model.calendar();
    m_start = new DatePicker(DatePicker::Components::dateAndTime, calendar);
    m_start->setValue(m_draft.start);
    connect(m_start, &DatePicker::valueEdited, this, [this](Instant value) {
        m_draft.start = value;
        refresh();
    });
    m_section->addRow(QStringLiteral("Start"), m_start);

    // A running entry shows text instead of an end picker, which leaves m_end null. The chips then
    // change only the draft's end.
    if (m_draft.wasRunning) {
        m_section->addRow(QStringLiteral("End"),
                          new KitText(QStringLiteral("Running"), Typography::body(), Palette::secondaryLabel()));
    } else {
        m_end = new DatePicker(DatePicker::Components::dateAndTime, calendar);
        m_end->setValue(m_draft.end);
        connect(m_end, &DatePicker::valueEdited, this, [this](Instant value) {
            m_draft.end = value;
            refresh();
        });
        m_section->addRow(QStringLiteral("End"), m_end);
    }

    auto* durations = new QWidget;
    auto* row = new QHBoxLayout(durations);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new KitText(QStringLiteral("Duration"), Typography::body(), Palette::secondaryLabel()));
    row->addStretch(1);
    // m_chips is sized from durationChips, so the same index gives a chip and its minutes.
    for (size_t i = 0; i < m_chips.size(); ++i) {
        const int minutes = EntryDraft::durationChips[i];
        auto* chip = new CapsuleToggle(EntryDraft::durationChipLabel(minutes), std::nullopt,
                                       Typography::font(11, Typography::Weight::semibold), QMarginsF(8, 3, 8, 3));
        connect(chip, &QAbstractButton::clicked, this, [this, minutes] {
            m_draft.applyChip(minutes);
            if (m_end)
                m_end->setValue(m_draft.end);
            refresh();
        });
        m_chips[i] = chip;
        row->addWidget(chip);
    }
    m_section->addRow(durations);

    m_notes = new GrowingTextEdit(2, 4);
    m_notes->setText(m_draft.notes);
    m_section->addRow(QStringLiteral("Notes"), m_notes);
    // A red caption that refresh shows only while the end is not after the start.
    m_caption = m_section->addCaption(Palette::systemRed());

    // Disabling the whole form makes a billed entry read-only. The buttons are added to the sheet,
    // not to the form.
    form->setEnabled(!m_billed);
    return form;
}

QList<PickerRow> EntryEditor::projectRows() const
{
    QList<PickerRow> rows;
    for (const ProjectPtr& project : EntryDraft::offeredProjects(m_model.projects(), m_entry)) {
        const ClientPtr client = project->client();
        // Example: a project "Design" with a client "Acme" shows "Design — Acme"; without a
        // client, the name alone.
        rows.append({client ? project->name() + QStringLiteral(" — ") + client->name() : project->name(),
                     QVariant::fromValue(project->persistentModelID().rowId)});
    }
    return rows;
}

ProjectPtr EntryEditor::projectWithTag(const QVariant& tag) const
{
    // An invalid tag means nothing was picked, so the draft has no project and Save stays
    // disabled.
    if (!tag.isValid())
        return nullptr;
    // Searches every project, not only the offered ones, so any tag from the rows resolves.
    for (const ProjectPtr& project : m_model.projects()) {
        if (project->persistentModelID().rowId == tag.toLongLong())
            return project;
    }
    return nullptr;
}

CapsuleToggle* EntryEditor::durationChip(int minutes) const
{
    for (size_t i = 0; i < m_chips.size(); ++i) {
        if (EntryDraft::durationChips[i] == minutes)
            return m_chips[i];
    }
    return nullptr;
}

QString EntryEditor::captionText() const
{
    // Visibility is read from the caption's parent, so an empty string means the caption row is
    // hidden.
    return m_caption->parentWidget()->isHidden() ? QString() : m_caption->text();
}

QString EntryEditor::subtitleText() const
{
    return m_draft.durationText();
}

void EntryEditor::refresh()
{
    // A billed sheet keeps the graphite header set in the constructor.
    if (!m_billed)
        setHeaderColors(hexGradient(m_draft.project ? m_draft.project->colorHex() : noProjectColor));
    setSubtitle(m_draft.durationText());
    for (size_t i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(m_draft.isChipSelected(EntryDraft::durationChips[i]));
    FormSection::setCaption(m_caption, m_draft.showsEndCaption(m_entry)
                                           ? std::optional<QString>(QStringLiteral("End must be after start."))
                                           : std::nullopt);
    if (m_save)
        m_save->setEnabled(m_draft.canSaveEntry(m_entry, m_model.now()));
}

void EntryEditor::saveEntry()
{
    // Read once, here: reading the whole text at every key would cost a key in long notes what
    // all their lines do.
    m_draft.notes = m_notes->text();
    // Refreshing here re-evaluates the Save state at the current time before saving.
    refresh();
    if (!m_draft.saveEntry(m_entry, m_model.now(), m_model.timer()))
        return;
    accept();
}
