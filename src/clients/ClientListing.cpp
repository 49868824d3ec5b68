/*
 * Filters the clients screen's list by a search query and words its count. Each client is tested
 * on its own fields and project names, and the matches keep the input order.
 */
#include "clients/ClientListing.h"

#include "model/Project.h"
#include "model/SearchQuery.h"

#include <algorithm>

namespace ClientListing {

bool clientMatchesSearch(const Client& client, const SearchQuery& query)
{
    // An empty query matches every client, and the name and e-mail are tried before any project is
    // walked.
    if (query.isEmpty() || query.matches(client.name()) || query.matches(client.email()))
        return true;
    const auto& projects = client.projects();
    return std::any_of(projects.begin(), projects.end(),
                       [&query](const ProjectPtr& p) { return query.matches(p->name()); });
}

std::vector<ClientPtr> visibleClients(const std::vector<ClientPtr>& clients, const SearchQuery& query)
{
    std::vector<ClientPtr> visible;
    std::copy_if(clients.begin(), clients.end(), std::back_inserter(visible),
                 [&query](const ClientPtr& client) { return clientMatchesSearch(*client, query); });
    return visible;
}

QString clientCountSubtitle(size_t count)
{
    // Only a count of exactly 1 takes the singular, so 0 reads "0 clients".
    return QString::number(count) + (count == 1 ? u" client" : u" clients");
}

} // namespace ClientListing
