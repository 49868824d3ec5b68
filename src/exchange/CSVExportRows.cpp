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
    auto [names, added] = m_namesOfProject.try_emplace(project.get(), m_names.size());
    if (added) {
        const auto client = project->client();
        m_names.push_back({client ? client->name() : QString(), project->name()});
    }
    m_rows.push_back({entry.start(), *end, entry.notes(), names->second});
}

void CSVExportRows::sortByStart()
{
    // The timesheet adds its rows newest first: turning them round, and each run of equal starts
    // back again, gives the same order as the sort at a fraction of its cost.
    const auto later = [](const Row& a, const Row& b) { return a.start > b.start; };
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), later)) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.start < b.start; });
        return;
    }
    std::reverse(m_rows.begin(), m_rows.end());
    for (auto run = m_rows.begin(); run != m_rows.end();) {
        const auto end = std::find_if(run, m_rows.end(), [&run](const Row& row) { return row.start != run->start; });
        std::reverse(run, end);
        run = end;
    }
}
