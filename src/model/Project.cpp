#include "model/Project.h"

#include "model/Client.h"
#include "model/TimeEntry.h"

ProjectPtr Project::make(const QString& name, const std::shared_ptr<Client>& client)
{
    ProjectPtr project(new Project);
    project->m.name = name;
    project->setClient(client);
    return project;
}

void Project::setClient(const std::shared_ptr<Client>& client)
{
    if (m.client == client)
        return;
    adoptContextOf(client);
    willChange();
    linkClient(client);
    didChange();
}

void Project::linkClient(const std::shared_ptr<Client>& client)
{
    if (m.client && isLinkable())
        removeFrom(m.client->m_projects, this);
    m.client = client;
    if (client && isLinkable())
        insertSorted(client->m_projects, std::static_pointer_cast<Project>(shared_from_this()));
}

qint64 Project::effectiveRateCents() const
{
    if (m.rateOverrideCents)
        return *m.rateOverrideCents;
    if (m.client)
        return m.client->hourlyRateCents();
    return 0;
}

std::optional<double> Project::budgetFraction(Instant now) const
{
    if (!m.budgetHours || *m.budgetHours < 1)
        return std::nullopt;
    double total = 0.0;
    for (const auto& entry : m_entries)
        total += entry->end().value_or(now) - entry->start();
    return total / (static_cast<double>(*m.budgetHours) * 3600.0);
}

std::shared_ptr<const void> Project::captureFields() const
{
    return std::make_shared<Fields>(m);
}

void Project::restoreFields(const void* fields)
{
    const auto& f = *static_cast<const Fields*>(fields);
    if (f.client != m.client)
        linkClient(f.client);
    m = f;
}

void Project::forEachRelated(const std::function<void(const RecordPtr&)>& visit) const
{
    if (m.client)
        visit(m.client);
    for (const auto& e : m_entries)
        visit(e);
}

std::vector<RecordPtr> Project::cascadeTargets() const
{
    return {m_entries.begin(), m_entries.end()};
}

void Project::leaveInverseLists()
{
    if (m.client)
        removeFrom(m.client->m_projects, this);
}

void Project::rejoinInverseLists()
{
    if (m.client)
        insertSorted(m.client->m_projects, std::static_pointer_cast<Project>(shared_from_this()));
}

void Project::detachLinks()
{
    leaveInverseLists();
    m.client.reset();
    m_entries.clear();
}
