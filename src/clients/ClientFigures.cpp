#include "clients/ClientFigures.h"

#include "model/NameCollator.h"
#include "model/TimeEntry.h"
#include "model/TimeValue.h"

#include <algorithm>

ClientFigures ClientFigures::of(const Client& client)
{
    ClientFigures figures;
    for (const auto& project : client.projects()) {
        if (!project->isArchived())
            figures.activeProjects.push_back(project);
        // Each entry's own rate, read once for the project: a card walks years of entries.
        const qint64 projectRate = project->effectiveRateCents();
        for (const auto& entry : project->entries()) {
            const std::optional<Instant> end = entry->end();
            if (!end || entry->invoice())
                continue;
            const double seconds = *end - entry->start();
            figures.unbilledSeconds += seconds;
            figures.unbilledCents = TimeValue::addCents(
                figures.unbilledCents, TimeValue::valueOfTime(seconds, entry->billedRateCents().value_or(projectRate)));
        }
    }
    const NameCollator& collator = NameCollator::shared();
    std::stable_sort(figures.activeProjects.begin(), figures.activeProjects.end(),
                     [&collator](const ProjectPtr& a, const ProjectPtr& b) { return collator.lessThan(a->name(), b->name()); });
    for (const auto& invoice : client.invoices()) {
        if (!figures.lastInvoice || invoice->issueDate() > figures.lastInvoice->issueDate())
            figures.lastInvoice = invoice;
    }
    return figures;
}
