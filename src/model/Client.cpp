/*
 * Implements Client's record hooks: a snapshot and restore of its fields, a walk over its projects
 * and invoices, deletion that cascades to projects, and refusal to delete while invoices remain.
 */
#include "model/Client.h"

#include "model/Invoice.h"
#include "model/Project.h"
#include "model/SystemClock.h"

ClientPtr Client::make(const QString& name)
{
    ClientPtr client(new Client);
    client->m.name = name;
    client->m.createdAt = SystemClock::now();
    return client;
}

std::shared_ptr<const void> Client::captureFields() const
{
    // The copy of Fields sits behind a void pointer that restoreFields casts back, so only
    // snapshots from a Client may be passed there.
    return std::make_shared<Fields>(m);
}

void Client::restoreFields(const void* fields)
{
    m = *static_cast<const Fields*>(fields);
}

void Client::forEachRelated(const std::function<void(const RecordPtr&)>& visit) const
{
    for (const auto& p : m_projects)
        visit(p);
    for (const auto& i : m_invoices)
        visit(i);
}

std::vector<RecordPtr> Client::cascadeTargets() const
{
    // Only projects are cascade targets.
    return {m_projects.begin(), m_projects.end()};
}

QString Client::denyReason() const
{
    if (!m_invoices.empty())
        return QStringLiteral("Client has invoices");
    return {};
}

void Client::detachLinks()
{
    // Only this client's own lists are cleared.
    m_projects.clear();
    m_invoices.clear();
}
