#include "clients/ProjectsView.h"

#include "clients/ProjectDeletion.h"
#include "clients/ProjectEditor.h"
#include "clients/ProjectListing.h"
#include "clients/ProjectRow.h"
#include "model/SearchQuery.h"
#include "model/Formatting.h"
#include "model/NameCollator.h"
#include "model/TimerService.h"
#include "ui/ConfirmationDialog.h"
#include "ui/EmptyHero.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/InitialTile.h"
#include "ui/KitText.h"
#include "ui/PageHeader.h"
#include "ui/PageScaffold.h"
#include "ui/Palette.h"
#include "ui/SearchPill.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr size_t searchFieldThreshold = 6;

template <class T>
FetchDescriptor<T> byName()
{
    return {{}, [](const T& a, const T& b) { return NameCollator::shared().lessThan(a.name(), b.name()); }};
}

} // namespace

ProjectsView::ProjectsView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent),
      m_environment(environment),
      m_projects(environment.context, byName<Project>()),
      m_clients(environment.context, byName<Client>()),
      m_search(new SearchPill(QStringLiteral("Search projects"))),
      m_showArchivedControl(new QWidget),
      m_showArchived(new ToggleSwitch),
      m_add(GlowButtonStyle::makeButton(QStringLiteral("Add Project"), QStringLiteral("plus"), true))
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
    page->addItem(m_header);
    m_column = page->columnLayout();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(m_add, &QPushButton::clicked, this, &ProjectsView::createProject);
    connect(m_search, &SearchPill::textChanged, this, &ProjectsView::scheduleRebuild);
    connect(m_showArchived, &QAbstractButton::toggled, this, &ProjectsView::scheduleRebuild);
    connect(&m_projects, &LiveQueryBase::resultsChanged, this, &ProjectsView::scheduleRebuild);
    connect(&m_clients, &LiveQueryBase::resultsChanged, this, &ProjectsView::scheduleRebuild);
    connect(&m_environment.timer, &TimerService::runningChanged, this, &ProjectsView::scheduleRebuild);
    rebuild();
}

QString ProjectsView::subtitle() const
{
    return ProjectListing::projectCountSubtitle(m_shownCount, m_showArchived->isChecked());
}

QString ProjectsView::noMatchText() const
{
    return m_noMatchText;
}

ProjectRow* ProjectsView::rowFor(const ProjectPtr& project) const
{
    for (ProjectRow* row : m_rows) {
        if (row->project() == project)
            return row;
    }
    return nullptr;
}

void ProjectsView::scheduleRebuild()
{
    // Rows are rebuilt from the event loop, never inside one of their own handlers.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, &ProjectsView::rebuild);
}

void ProjectsView::rebuild()
{
    m_rebuildPending = false;
    const QString typed = m_search->text();
    const bool showArchived = m_showArchived->isChecked();
    const auto& projects = m_projects.results();
    const std::vector<ProjectPtr> filtered = ProjectListing::filteredProjects(projects, SearchQuery(typed), showArchived);
    m_shownCount = filtered.size();
    m_header->setSubtitle(subtitle());
    m_search->setVisible(projects.size() > searchFieldThreshold || !typed.isEmpty());
    const bool noClients = m_clients.results().empty();
    m_add->setEnabled(!noClients);

    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_rows.clear();
    m_groupTitles.clear();
    m_noMatchText.clear();
    if (noClients) {
        m_content = Content::noClients;
        m_body = makeEmptyHero(true);
    } else if (filtered.empty() && !typed.isEmpty()) {
        m_content = Content::noMatch;
        m_noMatchText = u"No projects match “" + typed + u"”.";
        m_body = new KitText(m_noMatchText, Typography::body(), Palette::secondaryLabel());
    } else if (filtered.empty()) {
        m_content = Content::noProjects;
        m_body = makeEmptyHero(false);
    } else {
        m_content = Content::groups;
        m_body = makeGroups(filtered);
    }
    m_column->insertWidget(1, m_body);
}

QWidget* ProjectsView::makeEmptyHero(bool noClients)
{
    QPushButton* action = noClients ? GlowButtonStyle::makeButton(QStringLiteral("Go to Clients"), QString(), true)
                                    : GlowButtonStyle::makeButton(QStringLiteral("Add a Project"), QString(), true);
    if (noClients)
        connect(action, &QPushButton::clicked, this, [this] { m_environment.navigate(SidebarItem::clients); });
    else
        connect(action, &QPushButton::clicked, this, &ProjectsView::createProject);
    auto* hero = noClients
                     ? new EmptyHero(QStringLiteral("folder.fill"), Palette::cyanBlue(), QStringLiteral("Add a client first"),
                                     QStringLiteral("Every project belongs to a client, which sets its default rate and currency."),
                                     {action})
                     : new EmptyHero(QStringLiteral("folder.fill"), Palette::cyanBlue(), QStringLiteral("No projects yet"),
                                     QStringLiteral("Create a project to start tracking time against it from the system tray."),
                                     {action});
    auto* card = new GlassCard(16, std::nullopt, false);
    card->setContent(hero);
    return card;
}

QWidget* ProjectsView::makeGroups(const std::vector<ProjectPtr>& filtered)
{
    auto* groups = new QWidget;
    auto* stack = new QVBoxLayout(groups);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    for (const ProjectListing::ProjectGroup& group : ProjectListing::groupedProjects(filtered, m_clients.results())) {
        auto* section = new QVBoxLayout;
        section->setSpacing(8);
        auto* header = new QHBoxLayout;
        header->setSpacing(8);
        const QString title = group.client ? group.client->name() : QStringLiteral("No client");
        if (group.client)
            header->addWidget(new InitialTile(title, Palette::clientAvatarColors(title), 22));
        header->addWidget(new KitText(title, Typography::font(14, Typography::Weight::Semibold),
                                      group.client ? Palette::primaryLabel() : Palette::secondaryLabel()));
        if (group.client) {
            auto* rate = new KitText(formatMoney(group.client->hourlyRateCents(), group.client->currencyCode(), QLocale()) + u"/h",
                                     Typography::caption(), Palette::secondaryLabel());
            rate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            header->addWidget(rate);
        }
        header->addStretch(1);
        section->addLayout(header);
        m_groupTitles << title;

        auto* card = new GlassCard(16, 6, false);
        auto* rows = new QWidget;
        auto* rowStack = new QVBoxLayout(rows);
        rowStack->setContentsMargins(0, 0, 0, 0);
        rowStack->setSpacing(4);
        for (const ProjectPtr& project : group.projects)
            addRow(rowStack, project);
        card->setContent(rows);
        section->addWidget(card);
        stack->addLayout(section);
    }
    return groups;
}

void ProjectsView::addRow(QVBoxLayout* card, const ProjectPtr& project)
{
    const TimeEntryPtr running = m_environment.timer.running();
    const bool isRunning = running && running->project() == project;
    auto* row = new ProjectRow(project, isRunning, m_environment.clock(),
                               [this, project] { m_environment.timer.startTracking(project); });
    connect(row, &HoverCard::doubleClicked, this, [this, project] { editProject(project); });
    connect(row, &HoverCard::contextMenuRequested, this,
            [this, project](const QPoint& position) { makeRowMenu(project)->popup(position); });
    card->addWidget(row);
    m_rows.append(row);
}

QMenu* ProjectsView::makeRowMenu(const ProjectPtr& project)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Edit…")), &QAction::triggered, this, [this, project] { editProject(project); });
    connect(menu->addAction(project->isArchived() ? QStringLiteral("Unarchive") : QStringLiteral("Archive")),
            &QAction::triggered, this, [this, project] { ProjectDeletion::toggleArchived(m_environment.timer, project); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Delete…")), &QAction::triggered, this,
            [this, project] { confirmDelete(project); });
    return menu;
}

void ProjectsView::createProject()
{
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
    m_confirmation = new ConfirmationDialog(ProjectDeletion::confirmationTitle(*project),
                                            ProjectDeletion::confirmationMessage(*project),
                                            ProjectDeletion::confirmationAction(*project), this);
    connect(m_confirmation, &ConfirmationDialog::confirmed, this,
            [this, project] { ProjectDeletion::deleteOrArchive(m_environment.timer, project); });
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
