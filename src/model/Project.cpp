/*
 * Keeps a project's rate rules and running sums over its entries: countTimes adds or takes away
 * one entry's times, so budgetFraction and unbilledCents read sums instead of every entry.
 * Record's link helpers keep the client's project list in step; detachLinks drops all links and
 * zeroes the sums.
 */
#include "model/Project.h"

#include "model/Client.h"
#include "model/TimeEntry.h"
#include "model/TimeValue.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 wholeMilliseconds(Instant instant)
{
    // Rounds to the nearest millisecond, so 2.5006 s becomes 2501 ms; the sums stay integers.
    return std::llround(instant * 1000.0);
}

} // namespace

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
    // No budget or one under an hour gives none, which also keeps the divisor above zero.
    if (!m.budgetHours || *m.budgetHours < 1)
        return std::nullopt;
    // Each running entry adds now minus its start: 3,600,000 ended ms plus one entry started 1,800
    // s ago gives 5,400,000 ms, 0.75 of a 2-hour budget.
    const qint64 totalMs = m_endedMs + m_runningCount * wholeMilliseconds(now) - m_runningStartsMs;
    return static_cast<double>(totalMs) / 1000.0 / (static_cast<double>(*m.budgetHours) * 3600.0);
}

bool Project::holds(const TimeEntry& entry) const
{
    // Binary search narrows to entries of that row; pointer identity then picks this object.
    const auto [first, last] =
        std::equal_range(m_entries.begin(), m_entries.end(), entry.persistentModelID().rowId, RowOrder{});
    return std::any_of(first, last, [&entry](const auto& e) { return e.get() == &entry; });
}

qint64 Project::unbilledCents() const
{
    const qint64 rate = effectiveRateCents();
    // The project-rate sum was valued at m_unbilledRateCents; after a rate change it is rebuilt at
    // the new rate.
    if (m_unbilledAtProjectRate > 0 && rate != m_unbilledRateCents) {
        m_unbilledProjectRateCents = 0;
        for (const auto& entry : m_entries) {
            const auto end = entry->end();
            if (end && !entry->invoice() && !entry->billedRateCents())
                m_unbilledProjectRateCents += TimeValue::valueOfTime(*end - entry->start(), rate);
        }
    }
    m_unbilledRateCents = rate;
    return TimeValue::clampCents(m_unbilledBilledRateCents + m_unbilledProjectRateCents);
}

void Project::countTimes(const TimeEntry& entry, int sign)
{
    const qint64 startMs = wholeMilliseconds(entry.start());
    const auto end = entry.end();
    // A running entry moves only the running count and starts, never the unbilled sums.
    if (!end) {
        m_runningCount += sign;
        m_runningStartsMs += sign * startMs;
        return;
    }
    const qint64 ms = wholeMilliseconds(*end) - startMs;
    m_endedMs += sign * ms;
    // Invoiced time counts as finished but not as unbilled.
    if (entry.invoice())
        return;
    m_unbilledMs += sign * ms;
    const double seconds = *end - entry.start();
    if (const auto billedRate = entry.billedRateCents()) {
        m_unbilledBilledRateCents += sign * TimeValue::valueOfTime(seconds, *billedRate);
        return;
    }
    // With none of them left the sum starts again at the project's rate of now.
    if (m_unbilledAtProjectRate == 0)
        m_unbilledRateCents = effectiveRateCents();
    m_unbilledAtProjectRate += sign;
    m_unbilledProjectRateCents += sign * TimeValue::valueOfTime(seconds, m_unbilledRateCents);
}

std::shared_ptr<const void> Project::captureFields() const
{
    return std::make_shared<Fields>(m);
}

void Project::restoreFields(const void* fields)
{
    const auto& f = *static_cast<const Fields*>(fields);
    // Relinking first moves the project between clients' lists while m.client still names the
    // current one.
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
    // Must run before the client is reset, or this project would stay in its list.
    leaveInverseLists();
    m.client.reset();
    m_entries.clear();
    m_endedMs = 0;
    m_runningCount = 0;
    m_runningStartsMs = 0;
    m_unbilledMs = 0;
    m_unbilledBilledRateCents = 0;
    m_unbilledAtProjectRate = 0;
    m_unbilledProjectRateCents = 0;
}
