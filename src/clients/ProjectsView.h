#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"
#include "model/LiveQuery.h"

#include <QPointer>

class ConfirmationDialog;
class PageHeader;
class ProjectEditor;
class ProjectRow;
class QMenu;
class QPushButton;
class QVBoxLayout;
class SearchPill;
class ToggleSwitch;

// The main window's "Projects" section: every project under its client, searched and filtered by
// archive state; starts tracking with one click, opens the project editor, archives, unarchives
// and deletes. A project with invoiced time is archived instead of deleted.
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
    QList<ProjectRow*> rows() const { return m_rows; }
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
    void scheduleRebuild();
    void rebuild();
    QWidget* makeGroups(const std::vector<ProjectPtr>& filtered);
    QWidget* makeEmptyHero(bool noClients);
    void addRow(QVBoxLayout* card, const ProjectPtr& project);

    ScreenEnvironment m_environment;
    LiveQuery<Project> m_projects;
    LiveQuery<Client> m_clients;
    PageHeader* m_header;
    SearchPill* m_search;
    QWidget* m_showArchivedControl;
    ToggleSwitch* m_showArchived;
    QPushButton* m_add;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    QString m_noMatchText;
    Content m_content = Content::noClients;
    size_t m_shownCount = 0;
    QStringList m_groupTitles;
    QList<ProjectRow*> m_rows;
    bool m_rebuildPending = false;
    QPointer<ProjectEditor> m_editor;
    QPointer<ConfirmationDialog> m_confirmation;
};
