/*
 * Runs the projects screen. Projects and clients are fetched in collated name order, filtered by
 * the search text and the archived switch, and laid out in a lazy list as one header per client
 * followed by that client's project rows. One of three empty states can take the list's place.
 * Search and switch edits reach showProjects through a pending refresh, and store changes arrive
 * through apply. showProjects picks the content state and hands the filtered projects to
 * showGroups, which records a Line for each row key in m_lines before giving the keys to the list.
 * makeLine reads that map whenever the list asks for a widget.
 */
#include "clients/ProjectsView.h"

#include "clients/ProjectCardSlice.h"
#include "clients/ProjectDeletion.h"
#include "clients/ProjectEditor.h"
#include "clients/ProjectListing.h"
#include "clients/ProjectRow.h"
#include "common/ScreenChanges.h"
#include "model/Formatting.h"
#include "model/ModelContext.h"
#include "model/NameCollator.h"
#include "model/SearchQuery.h"
#include "model/TimerService.h"
#include "ui/ConfirmationDialog.h"
#include "ui/EmptyHero.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/InitialTile.h"
#include "ui/KitText.h"
#include "ui/LazyList.h"
#include "ui/PageHeader.h"
#include "ui/PageScaffold.h"
#include "ui/Palette.h"
#include "ui/PendingRefresh.h"
#include "ui/ProgressDialog.h"
#include "ui/SearchPill.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The search pill shows once the store holds more than six projects, archived ones included. It
// stays visible while any text is typed, however few projects there are.
constexpr size_t searchFieldThreshold = 6;
constexpr int groupSpacing = 18;
constexpr int headerSpacing = 8;
// Group headers are named by their client's row id; 0 is the group without a client.
constexpr int groupHeaderKind = RowKey::firstFreeKind;

// Every null client gives the same key, so there is one header key for projects without a client.
RowKey headerKey(const ClientPtr& client)
{
    return {groupHeaderKind, client ? client->persistentModelID().rowId : 0};
}

// Empty first part plus a comparator by collated name. Projects and clients both use it, and the
// groups and rows keep this order.
template <class T>
FetchDescriptor<T> byName()
{
    return {{}, [](const T& a, const T& b) { return NameCollator::shared().lessThan(a.name(), b.name()); }};
}

} // namespace

ProjectsView::ProjectsView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent),
      m_environment(environment),
      m_search(new SearchPill(QStringLiteral("Search projects"))),
      m_showArchivedControl(new QWidget),
      m_showArchived(new ToggleSwitch),
      m_add(GlowButtonStyle::makeButton(QStringLiteral("Add Project"), QStringLiteral("plus"), true)),
      m_noClientsHero(makeEmptyHero(true)),
      m_noProjectsHero(makeEmptyHero(false)),
      m_noMatch(new KitText(QString(), Typography::body(), Palette::secondaryLabel())),
      m_list(new LazyList([this](const RowKey& key) { return makeLine(key); })),
      m_filtered(new PendingRefresh([this] { showProjects(); }, this))
{
    setObjectName(QStringLiteral("ProjectsView"));
    auto* toggleRow = new QHBoxLayout(m_showArchivedControl);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(6);
    toggleRow->addWidget(new KitText(QStringLiteral("Show Archived"), Typography::callout(), Palette::primaryLabel()));
    m_showArchived->setAccessibleName(QStringLiteral("Show Archived"));
    toggleRow->addWidget(m_showArchived);
    m_header = new PageHeader(QStringLiteral("Projects"), QString(), {m_search, m_showArchivedControl, m_add});

    auto* page = new PageScaffold;
    for (QWidget* item : {static_cast<QWidget*>(m_header), m_noClientsHero, m_noProjectsHero,
                          static_cast<QWidget*>(m_noMatch), static_cast<QWidget*>(m_list)})
        page->addItem(item);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(m_add, &QPushButton::clicked, this, &ProjectsView::createProject);
    connect(m_search, &SearchPill::textChanged, m_filtered, &PendingRefresh::schedule);
    connect(m_showArchived, &QAbstractButton::toggled, m_filtered, &PendingRefresh::schedule);
    // A start or a stop changes an entry of the projects it concerns: their rows follow.
    new ScreenChanges(environment.context, this, [this](const ChangeSet& changes) { apply(changes); });
    // The first fetch and layout happen here, so the screen is filled as soon as it is made.
    rebuild();
}

QString ProjectsView::subtitle() const
{
    return ProjectListing::projectCountSubtitle(m_shownCount, m_showArchived->isChecked());
}

QString ProjectsView::noMatchText() const
{
    return m_content == Content::noMatch ? m_noMatch->text() : QString();
}

QList<ProjectRow*> ProjectsView::rows() const
{
    // Header keys give widgets that are not ProjectCardSlice, so qobject_cast skips them and only
    // project rows are returned, in key order.
    QList<ProjectRow*> rows;
    for (const RowKey& key : m_list->keys()) {
        if (auto* slice = qobject_cast<ProjectCardSlice*>(m_list->rowWidget(key)))
            rows.append(qobject_cast<ProjectRow*>(slice->content()));
    }
    return rows;
}

ProjectRow* ProjectsView::rowFor(const ProjectPtr& project) const
{
    // Null when rowWidget gives no ProjectCardSlice for the project's key.
    auto* slice = qobject_cast<ProjectCardSlice*>(m_list->rowWidget(RowKey::of(project->persistentModelID())));
    return slice ? qobject_cast<ProjectRow*>(slice->content()) : nullptr;
}

void ProjectsView::rebuild()
{
    // Refetches both lists before filtering again. It runs at construction and for a reset change
    // set.
    fetch();
    showProjects();
    // A row shows its figures as they were when it was built.
    m_list->updateAllRows();
}

void ProjectsView::fetch()
{
    try {
        m_projects = m_environment.context.fetch(byName<Project>());
        m_clients = m_environment.context.fetch(byName<Client>());
    } catch (const StoreError&) {
        m_projects.clear();
        m_clients.clear();
    }
}

void ProjectsView::showProjects()
{
    const QString typed = m_search->text();
    const bool showArchived = m_showArchived->isChecked();
    const std::vector<ProjectPtr> filtered =
        ProjectListing::filteredProjects(m_projects, SearchQuery(typed), showArchived);
    m_shownCount = filtered.size();
    m_header->setSubtitle(subtitle());
    m_search->setVisible(m_projects.size() > searchFieldThreshold || !typed.isEmpty());
    const bool noClients = m_clients.empty();
    // With no clients Add Project is disabled, and the hero's button leads to the clients screen
    // instead.
    m_add->setEnabled(!noClients);

    // No clients takes priority, so even existing projects are hidden then. An empty filter result
    // counts as no projects when nothing is typed, and as no match otherwise. That includes the
    // case where every project is archived and the switch is off, which shows no projects.
    if (noClients)
        m_content = Content::noClients;
    else if (filtered.empty())
        m_content = typed.isEmpty() ? Content::noProjects : Content::noMatch;
    else
        m_content = Content::groups;
    m_noClientsHero->setVisible(m_content == Content::noClients);
    m_noProjectsHero->setVisible(m_content == Content::noProjects);
    // The text is set on every pass but is shown, and returned by noMatchText, only in the noMatch
    // state.
    m_noMatch->setText(u"No projects match “" + typed + u"”.");
    m_noMatch->setVisible(m_content == Content::noMatch);
    // Outside the groups state the list gets no keys, so m_lines and the group titles are emptied
    // as well.
    showGroups(m_content == Content::groups ? filtered : std::vector<ProjectPtr>());
    m_list->setVisible(m_content == Content::groups);
}

void ProjectsView::apply(const ChangeSet& changes)
{
    // A reset rebuilds everything, including each row's figures.
    if (changes.reset) {
        rebuild();
        return;
    }
    // A row shows its project, its client's rate and its entries' sums; a header its client.
    QSet<RowKey> touched;
    bool listChanged = false;
    // Inserted, updated and deleted records are handled alike.
    for (const auto* records : {&changes.inserted, &changes.updated, &changes.deleted}) {
        for (const RecordPtr& record : *records) {
            // An entry only refreshes its project's row; the list's shape stays unchanged.
            if (const auto* entry = dynamic_cast<const TimeEntry*>(record.get())) {
                if (const ProjectPtr project = entry->project())
                    touched.insert(RowKey::of(project->persistentModelID()));
            } else if (const auto* client = dynamic_cast<const Client*>(record.get())) {
                listChanged = true;
                touched.insert(headerKey(std::static_pointer_cast<Client>(record)));
                for (const ProjectPtr& project : client->projects())
                    touched.insert(RowKey::of(project->persistentModelID()));
            } else if (dynamic_cast<const Project*>(record.get())) {
                listChanged = true;
                touched.insert(RowKey::of(record->persistentModelID()));
            }
        }
    }
    // Fetching happens at most once per change set, and before the rows are refreshed, so
    // updateRow builds from the new m_lines.
    if (listChanged) {
        fetch();
        showProjects();
    }
    for (const RowKey& key : touched)
        m_list->updateRow(key);
}

QWidget* ProjectsView::makeEmptyHero(bool noClients)
{
    // Builds one of the two empty-state cards. Both share icon and colour, and they differ in text
    // and in where the button leads.
    QPushButton* action = noClients ? GlowButtonStyle::makeButton(QStringLiteral("Go to Clients"), QString(), true)
                                    : GlowButtonStyle::makeButton(QStringLiteral("Add a Project"), QString(), true);
    if (noClients)
        connect(action, &QPushButton::clicked, this, [this] { m_environment.navigate(SidebarItem::clients); });
    else
        connect(action, &QPushButton::clicked, this, &ProjectsView::createProject);
    auto* hero =
        noClients
            ? new EmptyHero(QStringLiteral("folder.fill"), Palette::cyanBlue(), QStringLiteral("Add a client first"),
                            QStringLiteral(
                                "Every project belongs to a client, which sets its default rate and currency."),
                            {action})
            : new EmptyHero(QStringLiteral("folder.fill"), Palette::cyanBlue(), QStringLiteral("No projects yet"),
                            QStringLiteral("Create a project to start tracking time against it from the system tray."),
                            {action});
    auto* card = new GlassCard(16, std::nullopt, false);
    card->setContent(hero);
    return card;
}

void ProjectsView::showGroups(const std::vector<ProjectPtr>& filtered)
{
    // The old lines are taken out whole, leaving m_lines empty, so each new line can be compared
    // with the one its key had before.
    const QHash<RowKey, Line> before = std::exchange(m_lines, {});
    // Remembered so that a change of first key can be spotted below.
    const std::optional<RowKey> firstBefore =
        m_list->keys().isEmpty() ? std::nullopt : std::optional<RowKey>(m_list->keys().constFirst());
    m_groupTitles.clear();
    QList<RowKey> keys;
    for (const ProjectListing::ProjectGroup& group : ProjectListing::groupedProjects(filtered, m_clients)) {
        const RowKey header = headerKey(group.client);
        keys.append(header);
        m_lines.insert(header, {group.client, nullptr});
        m_groupTitles << (group.client ? group.client->name() : QStringLiteral("No client"));
        // i == 0 and i + 1 == size mark a project as first and last in its group's card, and a
        // lone project is both.
        for (size_t i = 0; i < group.projects.size(); ++i) {
            const ProjectPtr& project = group.projects[i];
            const RowKey key = RowKey::of(project->persistentModelID());
            keys.append(key);
            m_lines.insert(key, {group.client, project, i == 0, i + 1 == group.projects.size()});
        }
    }
    m_list->setKeys(keys);
    // A row shows its place in the group's card, and the first header sits higher than the rest.
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
        // Only keys that existed before and whose line differs are refreshed. For example, a
        // project that was last in its group turns into a middle row when another project of that
        // client reappears after it, so its slice is rebuilt with the new flags.
        const auto old = before.constFind(it.key());
        if (old != before.cend() && !(*old == it.value()))
            m_list->updateRow(it.key());
    }
    // The first header has no top margin. When the first key changes, for instance because a
    // search hides every project of the first client, both the new first row and the old one are
    // refreshed.
    if (!keys.isEmpty() && firstBefore != keys.constFirst()) {
        m_list->updateRow(keys.constFirst());
        if (firstBefore)
            m_list->updateRow(*firstBefore);
    }
}

QWidget* ProjectsView::makeLine(const RowKey& key)
{
    const Line line = m_lines.value(key);
    // A line with no project is a header. The header counts as first when its key leads the list's
    // keys.
    return line.project ? makeRow(line) : makeGroupHeader(line.client, m_list->keys().constFirst() == key);
}

QWidget* ProjectsView::makeGroupHeader(const ClientPtr& client, bool firstGroup)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    // Headers after the first get 18 px above them, and each header gets 8 px below.
    row->setContentsMargins(0, firstGroup ? 0 : groupSpacing, 0, headerSpacing);
    row->setSpacing(8);
    const QString title = client ? client->name() : QStringLiteral("No client");
    // Only real clients get an initial tile and a rate; the clientless header shows its title
    // alone, in the secondary colour.
    if (client)
        row->addWidget(new InitialTile(title, Palette::clientAvatarColors(title), 22));
    row->addWidget(new KitText(title, Typography::font(14, Typography::Weight::semibold),
                               client ? Palette::primaryLabel() : Palette::secondaryLabel()));
    if (client) {
        // The client's own hourly rate in its currency, not any project's override.
        auto* rate = new KitText(formatMoney(client->hourlyRateCents(), client->currencyCode(),
                                             RegionSettings::current().money) +
                                     u"/h",
                                 Typography::caption(), Palette::secondaryLabel());
        rate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(rate);
    }
    row->addStretch(1);
    return header;
}

QWidget* ProjectsView::makeRow(const Line& line)
{
    const ProjectPtr project = line.project;
    const TimeEntryPtr running = m_environment.timer.running();
    // Running is decided by comparing the running entry's project pointer with this project's
    // pointer.
    const bool isRunning = running && running->project() == project;
    // The row's figures are read at the clock's current instant, and its start button starts
    // tracking this project through the timer service.
    auto* row = new ProjectRow(project, isRunning, m_environment.clock(),
                               [this, project] { m_environment.timer.startTracking(project); });
    connect(row, &HoverCard::doubleClicked, this, [this, project] { editProject(project); });
    connect(row, &HoverCard::contextMenuRequested, this,
            [this, project](const QPoint& position) { makeRowMenu(project)->popup(position); });
    // The slice wraps the row together with its place in the group's card.
    return new ProjectCardSlice(row, line.firstInGroup, line.lastInGroup);
}

QMenu* ProjectsView::makeRowMenu(const ProjectPtr& project)
{
    auto* menu = new QMenu(this);
    // The menu deletes itself on close, so each context request builds a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Edit…")), &QAction::triggered, this,
            [this, project] { editProject(project); });
    // The label follows the archived state at the moment the menu is made.
    connect(menu->addAction(project->isArchived() ? QStringLiteral("Unarchive") : QStringLiteral("Archive")),
            &QAction::triggered, this,
            [this, project] { ProjectDeletion::toggleArchived(m_environment.timer, project); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Delete…")), &QAction::triggered, this,
            [this, project] { confirmDelete(project); });
    return menu;
}

void ProjectsView::createProject()
{
    // Both create and edit paths replace m_editor, so openEditor returns the latest editor made.
    m_editor = new ProjectEditor(m_environment, nullptr, this);
    m_editor->open();
}

void ProjectsView::editProject(const ProjectPtr& project)
{
    m_editor = new ProjectEditor(m_environment, project, this);
    m_editor->open();
}

void ProjectsView::confirmDelete(const ProjectPtr& project)
{
    // m_confirmation likewise holds the latest confirmation, and only its confirmed signal starts
    // the deletion.
    m_confirmation = new ConfirmationDialog(ProjectDeletion::confirmationTitle(*project),
                                            ProjectDeletion::confirmationMessage(*project),
                                            ProjectDeletion::confirmationAction(*project), this);
    connect(m_confirmation, &ConfirmationDialog::confirmed, this, [this, project] {
        // The library is written on a worker; the window owns the busy dialog, as this screen
        // may be left (and go) meanwhile.
        TimerService& timer = m_environment.timer;
        // The busy dialog is a local of this handler, parented to the window, and hands the
        // deletion its write runner.
        ProgressDialog progress(QStringLiteral("Deleting\u2026"), window());
        ProjectDeletion::deleteOrArchive(timer, project, progress.writeRunner());
    });
    m_confirmation->open();
}

ProjectEditor* ProjectsView::openEditor() const
{
    return m_editor;
}

ConfirmationDialog* ProjectsView::openConfirmation() const
{
    return m_confirmation;
}
