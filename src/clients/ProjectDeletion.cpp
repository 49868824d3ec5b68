/*
 * Decides and carries out what deleting a project means. hasInvoicedTime chooses between archiving
 * and deleting, and the confirmation texts are worded from the same test. The writing functions
 * first check that the project is still in the timer's store, then change it and save.
 */
#include "clients/ProjectDeletion.h"

#include "model/ModelContext.h"
#include "model/TimeEntry.h"
#include "model/TimerService.h"

#include <algorithm>

namespace ProjectDeletion {

namespace {

// A project deleted meanwhile (from another screen, say) is left alone.
bool isInStore(const ProjectPtr& project, const TimerService& timer)
{
    // Also requires the project to belong to the timer's own context, so a project from another
    // context is left alone as well.
    return project && !project->isDeleted() && project->modelContext() == &timer.context();
}

} // namespace

bool hasInvoicedTime(const Project& project)
{
    const auto& entries = project.entries();
    return std::any_of(entries.begin(), entries.end(),
                       [](const TimeEntryPtr& entry) { return entry->invoice() != nullptr; });
}

QString confirmationTitle(const Project& project)
{
    return u"Delete " + project.name() + u"?";
}

QString confirmationAction(const Project& project)
{
    return hasInvoicedTime(project) ? QStringLiteral("Archive Project") : QStringLiteral("Delete Project");
}

QString confirmationMessage(const Project& project)
{
    if (hasInvoicedTime(project))
        return QStringLiteral(
            "It has invoiced time, so it will be archived instead of deleted to keep your invoices intact.");
    const size_t count = project.entries().size();
    // For example, 1 entry gives "This deletes its 1 time entry." and 0 gives "This deletes its 0
    // time entries."
    return u"This deletes its " + QString::number(count) + (count == 1 ? u" time entry." : u" time entries.");
}

void deleteOrArchive(TimerService& timer, const ProjectPtr& project, const WriteRunner& runner)
{
    if (!isInStore(project, timer))
        return;
    if (hasInvoicedTime(*project))
        project->setArchived(true);
    else
        timer.context().deleteRecord(project);
    // Saved before the timer is refreshed, so refreshRunning sees the store after the deletion or
    // archiving.
    timer.context().saveKeepingChanges(runner);
    timer.refreshRunning();
}

void toggleArchived(TimerService& timer, const ProjectPtr& project)
{
    if (!isInStore(project, timer))
        return;
    project->setArchived(!project->isArchived());
    // Saved without a runner, and the timer is not refreshed here.
    timer.context().saveKeepingChanges();
}

} // namespace ProjectDeletion
