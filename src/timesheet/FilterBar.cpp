/*
 * Builds the row of filter controls and keeps it and the TimesheetModel in step both ways. Each
 * control's pick, toggle, edit or click calls a model setter. The model's filtersChanged and
 * storeChanged signals call refresh, which reads every filter back into the controls. The client
 * and project menus carry tags (a record's row id, or allTag for "All"), and withTag turns a
 * picked tag back into a record. The custom-day pickers are made by refresh the first time the
 * preset is custom, and from then on they are only shown or hidden.
 */
#include "timesheet/FilterBar.h"

#include "common/PromptButton.h"
#include "model/Client.h"
#include "model/Project.h"
#include "timesheet/CapsuleToggle.h"
#include "timesheet/TimesheetModel.h"
#include "ui/CapsuleMenuButton.h"
#include "ui/DatePicker.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/PickerRow.h"
#include "ui/SearchPill.h"
#include "ui/WrappingRowLayout.h"

#include <QHBoxLayout>

namespace {

// The tag of "All Clients" and "All Projects"; records count their rows from 1.
constexpr qint64 allTag = 0;

// No filter (a null record) maps to allTag; a client whose row id is 3 maps to 3.
template <class Record>
qint64 tagOf(const std::shared_ptr<Record>& record)
{
    return record ? record->persistentModelID().rowId : allTag;
}

// Searches the list in order. Since no record has row 0, allTag finds none and yields nullptr,
// which clears the filter. A tag whose record is no longer listed also gives nullptr.
template <class Record>
std::shared_ptr<Record> withTag(const std::vector<std::shared_ptr<Record>>& records, const QVariant& tag)
{
    for (const auto& record : records) {
        if (record->persistentModelID().rowId == tag.toLongLong())
            return record;
    }
    return nullptr;
}

} // namespace

FilterBar::FilterBar(TimesheetModel& model, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_range(new CapsuleMenuButton(CapsuleMenuButton::Look::filter, QStringLiteral("calendar"))),
      m_client(new CapsuleMenuButton(CapsuleMenuButton::Look::filter, QStringLiteral("person.2"))),
      m_project(new CapsuleMenuButton(CapsuleMenuButton::Look::filter, QStringLiteral("folder"))),
      m_unbilled(new CapsuleToggle(QStringLiteral("Unbilled"), QStringLiteral("tray.full"),
                                   Typography::font(12.5, Typography::Weight::medium), QMarginsF(11, 6, 11, 6))),
      m_search(new SearchPill(QStringLiteral("Search notes"))),
      m_clear(new PromptButton(QStringLiteral("Clear"), Palette::secondaryLabel()))
{
    m_row = new WrappingRowLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    for (QWidget* item : std::initializer_list<QWidget*>{m_range, m_client, m_project, m_unbilled})
        m_row->addWidget(item);
    // The search pill and Clear sit in one inner box, so the wrapping row moves them as one item.
    auto* search = new QWidget;
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(8);
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_clear);
    m_row->addWidget(search);

    // The presets never change, so their rows are set once here. The client and project rows are
    // rebuilt in refresh because names come and go.
    m_range->setPickerRows(presetPickerRows(), QVariant::fromValue(model.presetSelection()));
    connect(m_range, &CapsuleMenuButton::picked, this,
            [this](const QVariant& tag) { m_model.setPresetSelection(tag.value<DateRangePreset>()); });
    connect(m_client, &CapsuleMenuButton::picked, this,
            [this](const QVariant& tag) { m_model.setClientFilter(withTag(m_model.clients(), tag)); });
    connect(m_project, &CapsuleMenuButton::picked, this,
            [this](const QVariant& tag) { m_model.setProjectFilter(withTag(m_model.projects(), tag)); });
    m_unbilled->setToolTip(QStringLiteral("Show only time that isn't on an invoice yet"));
    connect(m_unbilled, &QAbstractButton::toggled, &m_model, &TimesheetModel::setUnbilledOnly);
    connect(m_search, &SearchPill::textChanged, &m_model, &TimesheetModel::setSearch);
    m_clear->setFont(Typography::callout());
    connect(m_clear, &QAbstractButton::clicked, &m_model, &TimesheetModel::clearFilters);

    connect(&m_model, &TimesheetModel::filtersChanged, this, &FilterBar::refresh);
    // storeChanged is followed too, so added, removed or renamed clients and projects reach the
    // menus.
    connect(&m_model, &TimesheetModel::storeChanged, this, &FilterBar::refresh);
    // Fills menus, texts and the toggle from the model's filters as they stand.
    refresh();
}

void FilterBar::makeCustomDays()
{
    // Date pickers are costly to make (each has a calendar pop-up), and most never use them.
    m_customDays = new QWidget;
    auto* row = new QHBoxLayout(m_customDays);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_from = new DatePicker(DatePicker::Components::date, m_model.calendar());
    m_to = new DatePicker(DatePicker::Components::date, m_model.calendar());
    row->addWidget(m_from);
    row->addWidget(new KitText(QStringLiteral("–"), Typography::body(), Palette::secondaryLabel()));
    row->addWidget(m_to);
    connect(m_from, &DatePicker::valueEdited, &m_model, &TimesheetModel::setCustomFrom);
    connect(m_to, &DatePicker::valueEdited, &m_model, &TimesheetModel::setCustomTo);
    // Placed right after the range menu, so From–To sit beside it even though they are made later
    // than the rest.
    m_row->insertWidget(m_row->indexOf(m_range) + 1, m_customDays);
}

void FilterBar::refresh()
{
    const DateRangePreset preset = m_model.presetSelection();
    m_range->setText(rawValue(preset));
    m_range->setCurrentTag(QVariant::fromValue(preset));
    const bool custom = preset == DateRangePreset::custom;
    // Made only on the first switch to custom; after that the box stays in the row and is just
    // hidden.
    if (custom && !m_customDays)
        makeCustomDays();
    if (m_customDays) {
        m_customDays->setVisible(custom);
        // Dates are written even while hidden, so they are current when custom shows again.
        m_from->setValue(m_model.customFrom());
        m_to->setValue(m_model.customTo());
    }

    const ClientPtr client = m_model.clientFilter();
    // "All Clients" comes first with tag 0, which tagOf also gives for no filter, so it is the
    // current row then.
    QList<PickerRow> clients{{QStringLiteral("All Clients"), allTag}};
    for (const ClientPtr& c : m_model.clients())
        clients.append({c->name(), tagOf(c)});
    m_client->setPickerRows(clients, tagOf(client));
    m_client->setText(client ? client->name() : QStringLiteral("All Clients"));

    const ProjectPtr project = m_model.projectFilter();
    QList<PickerRow> projects{{QStringLiteral("All Projects"), allTag}};
    // Rows come from filterProjects, while a pick is looked up again in projects().
    for (const ProjectPtr& p : m_model.filterProjects())
        projects.append({p->name(), tagOf(p)});
    m_project->setPickerRows(projects, tagOf(project));
    m_project->setText(project ? project->name() : QStringLiteral("All Projects"));

    m_unbilled->setChecked(m_model.unbilledOnly());
    // Typing calls setSearch, which emits filtersChanged and lands here. Writing only when the
    // text differs keeps refresh from rewriting the field the user is typing in.
    if (m_search->text() != m_model.search())
        m_search->setText(m_model.search());
    // Clear shows only while the model reports something to clear.
    m_clear->setVisible(m_model.canClearFilters());
}
