#pragma once

#include "model/Client.h"
#include "model/Project.h"

#include <vector>

class SearchQuery;

// Which projects the projects screen lists, and under which client.
namespace ProjectListing {

// The projects of one client, or the projects without a client when `client` is none.
struct ProjectGroup
{
    ClientPtr client;
    std::vector<ProjectPtr> projects;
};

// `projects` in their order, less the archived ones unless `showArchived`, less those whose
// name and client's name both miss the query.
std::vector<ProjectPtr> filteredProjects(const std::vector<ProjectPtr>& projects, const SearchQuery& query,
                                         bool showArchived);
// One group per client of `clients` that has projects in `filtered`, in the order of `clients`,
// then the group of projects without a client; projects keep their order in `filtered`.
std::vector<ProjectGroup> groupedProjects(const std::vector<ProjectPtr>& filtered,
                                          const std::vector<ClientPtr>& clients);
// "3 active", or "3 total" while archived projects are shown.
QString projectCountSubtitle(size_t count, bool showArchived);

} // namespace ProjectListing
