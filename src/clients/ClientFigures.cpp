/*
 * Gathers a client card's figures in one pass over the client's projects, then sorts the
 * unarchived ones with the shared name collator, then takes a second pass over the client's
 * invoices to find the latest one.
 */
#include "clients/ClientFigures.h"

#include "model/NameCollator.h"
#include "model/TimeValue.h"

#include <algorithm>

ClientFigures ClientFigures::of(const Client& client)
{
    ClientFigures figures;
    // The projects keep their unbilled sums: a card reads no entry.
    for (const auto& project : client.projects()) {
        if (!project->isArchived())
            figures.activeProjects.push_back(project);
        figures.unbilledSeconds += project->unbilledSeconds();
        // The cents go through TimeValue::addCents rather than a plain +=, so the running total
        // follows that helper's rules instead of wrapping.
        figures.unbilledCents = TimeValue::addCents(figures.unbilledCents, project->unbilledCents());
    }
    const NameCollator& collator = NameCollator::shared();
    // stable_sort keeps projects whose names the collator ranks equal in the client's own project
    // order.
    std::stable_sort(figures.activeProjects.begin(), figures.activeProjects.end(),
                     [&collator](const ProjectPtr& a, const ProjectPtr& b) {
                         return collator.lessThan(a->name(), b->name());
                     });
    for (const auto& invoice : client.invoices()) {
        // The null check seats the first invoice; a client with no invoices leaves lastInvoice
        // null.
        if (!figures.lastInvoice || invoice->issueDate() > figures.lastInvoice->issueDate())
            figures.lastInvoice = invoice;
    }
    return figures;
}
