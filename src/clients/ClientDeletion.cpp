/*
 * Decides whether a client may be deleted, supplies the texts of the refusal and confirmation
 * dialogs, and performs the deletion in the timer's model context. deleteClient repeats every
 * check itself, so a stale confirmation cannot delete a client that became blocked or was removed
 * meanwhile.
 */
#include "clients/ClientDeletion.h"

#include "clients/ProjectDeletion.h"

#include "model/ModelContext.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "model/TimerService.h"

#include <algorithm>

namespace ClientDeletion {

bool isDeletionBlocked(const Client& client)
{
    // Any invoice blocks, even one with no entries; otherwise each project is asked whether it has
    // time on an invoice.
    if (!client.invoices().empty())
        return true;
    const auto& projects = client.projects();
    return std::any_of(projects.begin(), projects.end(),
                       [](const ProjectPtr& project) { return ProjectDeletion::hasInvoicedTime(*project); });
}

QString blockedTitle()
{
    return QStringLiteral("Client has invoices");
}

QString blockedMessage(const Client& client)
{
    return u"Delete " + client.name() + u"'s invoices first.";
}

QString confirmationTitle(const Client& client)
{
    return u"Delete " + client.name() + u"?";
}

QString confirmationAction()
{
    return QStringLiteral("Delete Client");
}

QString confirmationMessage()
{
    return QStringLiteral("This also deletes its projects and all their time entries.");
}

void deleteClient(TimerService& timer, const ClientPtr& client)
{
    // Time may have been billed while the confirmation was open: deleting would take billed
    // entries from their invoice.
    if (!client || client->isDeleted() || client->modelContext() != &timer.context() || isDeletionBlocked(*client))
        return;
    // Stopping comes before deleteRecord, so the running entry is still in the store when the
    // timer ends it; refreshRunning runs last, after the save.
    const TimeEntryPtr running = timer.running();
    const ProjectPtr runningProject = running ? running->project() : nullptr;
    if (runningProject && runningProject->client() == client)
        timer.stopTracking();
    timer.context().deleteRecord(client);
    timer.context().saveKeepingChanges();
    timer.refreshRunning();
}

} // namespace ClientDeletion
