#pragma once

#include "model/Project.h"
#include "model/WriteRunner.h"

class TimerService;

// Deleting, archiving and unarchiving a project. A project with invoiced time is archived instead
// of deleted, so that its invoices keep their entries.
namespace ProjectDeletion {

// Whether any of the project's entries is on an invoice.
bool hasInvoicedTime(const Project& project);

// "Delete Website?", also when the project will be archived.
QString confirmationTitle(const Project& project);
// "Archive Project" when it has invoiced time, else "Delete Project".
QString confirmationAction(const Project& project);
// Why it is archived, or how many entries go with it.
QString confirmationMessage(const Project& project);

// Archives a project with invoiced time, else deletes it with its entries; then saves (the file
// written through `runner` when given) and lets the timer drop a running entry that went with it.
void deleteOrArchive(TimerService& timer, const ProjectPtr& project, const WriteRunner& runner = {});
// Flips the archived state and saves; an entry running on the project keeps running.
void toggleArchived(TimerService& timer, const ProjectPtr& project);

} // namespace ProjectDeletion
