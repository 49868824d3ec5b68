/*
 * Picks and orders what the projects screen lists. filteredProjects drops archived projects unless
 * they are asked for, and keeps each project whose own name or client's name matches the query.
 * groupedProjects then sorts the survivors into buckets by client object, in the order of the
 * given client list, and puts projects without a client last.
 */
#include "clients/ProjectListing.h"

#include "model/SearchQuery.h"

#include <unordered_map>

namespace ProjectListing {

std::vector<ProjectPtr> filteredProjects(const std::vector<ProjectPtr>& projects, const SearchQuery& query,
                                         bool showArchived)
{
    std::vector<ProjectPtr> kept;
    for (const auto& project : projects) {
        if (project->isArchived() && !showArchived)
            continue;
        const ClientPtr client = project->client();
        // A project without a client can match only by its own name.
        if (query.matches(project->name()) || (client && query.matches(client->name())))
            kept.push_back(project);
    }
    return kept;
}

std::vector<ProjectGroup> groupedProjects(const std::vector<ProjectPtr>& filtered,
                                          const std::vector<ClientPtr>& clients)
{
    std::vector<ProjectGroup> groups;
    // Keyed by the client object's address, so a project joins a group only when its client is the
    // very object in `clients`, not an equal copy.
    std::unordered_map<const Client*, size_t> groupOf;
    groups.reserve(clients.size() + 1);
    for (const auto& client : clients) {
        groupOf.emplace(client.get(), groups.size());
        groups.push_back({client, {}});
    }
    ProjectGroup withoutClient;
    for (const auto& project : filtered) {
        const ClientPtr client = project->client();
        if (!client) {
            withoutClient.projects.push_back(project);
            continue;
        }
        const auto found = groupOf.find(client.get());
        // A project whose client is missing from `clients` lands in no group at all.
        if (found != groupOf.end())
            groups[found->second].projects.push_back(project);
    }
    // Clients with no kept project lose their group; the groups left keep the order of `clients`.
    std::erase_if(groups, [](const ProjectGroup& group) { return group.projects.empty(); });
    // The clientless group is added after the erase, so it is only ever last and only when it has
    // projects.
    if (!withoutClient.projects.empty())
        groups.push_back(std::move(withoutClient));
    return groups;
}

QString projectCountSubtitle(size_t count, bool showArchived)
{
    return QString::number(count) + (showArchived ? u" total" : u" active");
}

} // namespace ProjectListing
