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
    setLink(m.client, client, &Client::m_projects);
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
    relink(m.client, f.client, &Client::m_projects);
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
    leaveList(m.client, &Client::m_projects);
}

void Project::rejoinInverseLists()
{
    joinList(m.client, &Client::m_projects);
}

void Project::detachLinks()
{
    leaveInverseLists();
    m.client.reset();
    m_entries.clear();
}
