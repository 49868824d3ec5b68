/*
 * Turns finished entries into export rows that share one client-and-project name pair per project
 * through an index into m_names, then orders them by start.
 */
#include "exchange/CSVExportRows.h"

#include "model/Client.h"
#include "model/Project.h"
#include "model/TimeEntry.h"

#include <algorithm>

// Entries without a project have empty names.
CSVExportRows::CSVExportRows() : m_names{Names{}}, m_namesOfProject{{nullptr, 0}} {}

void CSVExportRows::append(const TimeEntry& entry)
{
    const std::optional<Instant> end = entry.end();
    if (!end)
        return;
    const std::shared_ptr<Project> project = entry.project();
    // A null project finds the entry seeded in the constructor, so it is never dereferenced and
    // gets the empty names.
    auto [names, added] = m_namesOfProject.try_emplace(project.get(), m_names.size());
    if (added) {
        const auto client = project->client();
        m_names.push_back({client ? client->name() : QString(), project->name()});
    }
    m_rows.push_back({entry.start(), *end, entry.notes(), names->second});
}

void CSVExportRows::sortByStart()
{
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.start < b.start; });
}
