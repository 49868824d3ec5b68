#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"
#include "model/ChangeSet.h"
#include "model/Client.h"
#include "model/Project.h"
#include "ui/RowKey.h"

#include <QHash>
#include <QPointer>

class ConfirmationDialog;
class KitText;
class LazyList;
class PageHeader;
class PendingRefresh;
class ProjectEditor;
class ProjectRow;
class QMenu;
class QPushButton;
class SearchPill;
class ToggleSwitch;

// The main window's "Projects" section: every project under its client, searched and filtered by
// archive state; starts tracking with one click, opens the project editor, archives, unarchives
// and deletes. A project with invoiced time is archived instead of deleted. It follows the store
// by change set, building anew only the rows of the projects a change touched; while its window
// is closed it does nothing.
class ProjectsView : public ScreenView
{
    Q_OBJECT

public:
    // What shows under the header.
    enum class Content { noClients, noMatch, noProjects, groups };

    explicit ProjectsView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    Content content() const { return m_content; }
    QString subtitle() const;
    SearchPill* searchPill() const { return m_search; }
    ToggleSwitch* showArchivedSwitch() const { return m_showArchived; }
    QPushButton* addButton() const { return m_add; }
    // The group titles in order: client names, "No client" for projects without one.
    QStringList groupTitles() const { return m_groupTitles; }
    LazyList* list() const { return m_list; }
    // The rows built, in order: only those near the viewport are.
    QList<ProjectRow*> rows() const;
    // The project's row while it is built.
    ProjectRow* rowFor(const ProjectPtr& project) const;
    QString noMatchText() const;

    // The row's context menu: "Edit…", "Archive" or "Unarchive", "Delete…".
    QMenu* makeRowMenu(const ProjectPtr& project);
    void createProject();
    void editProject(const ProjectPtr& project);
    void confirmDelete(const ProjectPtr& project);
    ProjectEditor* openEditor() const;
    ConfirmationDialog* openConfirmation() const;

private:
    // What one line of the list shows: a group's header (its client, none for the projects
    // without one), or a project's row with its place in the group's card.
    struct Line
    {
        ClientPtr client;
        ProjectPtr project;
        bool firstInGroup = false;
        bool lastInGroup = false;

        bool operator==(const Line&) const = default;
    };

    // Everything anew.
    void rebuild();
    void fetch();
    // What shows for the projects, the search and the archive switch; rows stay built unless
    // their place in a group's card changed.
    void showProjects();
    void apply(const ChangeSet& changes);
    void showGroups(const std::vector<ProjectPtr>& filtered);
    QWidget* makeLine(const RowKey& key);
    QWidget* makeGroupHeader(const ClientPtr& client, bool firstGroup);
    QWidget* makeRow(const Line& line);
    QWidget* makeEmptyHero(bool noClients);

    ScreenEnvironment m_environment;
    // Every project and every client, in name order.
    std::vector<ProjectPtr> m_projects;
    std::vector<ClientPtr> m_clients;
    PageHeader* m_header;
    SearchPill* m_search;
    QWidget* m_showArchivedControl;
    ToggleSwitch* m_showArchived;
    QPushButton* m_add;
    QWidget* m_noClientsHero;
    QWidget* m_noProjectsHero;
    KitText* m_noMatch;
    LazyList* m_list;
    QHash<RowKey, Line> m_lines;
    Content m_content = Content::noClients;
    size_t m_shownCount = 0;
    QStringList m_groupTitles;
    // The search and the switch followed from the event loop, never inside one of the rows' own
    // handlers, once per turn.
    PendingRefresh* m_filtered;
    QPointer<ProjectEditor> m_editor;
    QPointer<ConfirmationDialog> m_confirmation;
};
