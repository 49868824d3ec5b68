#pragma once

#include "model/Client.h"

#include <vector>

class SearchQuery;

// Which clients the clients screen shows.
namespace ClientListing {

// The client's name, else its e-mail, else the name of any of its projects (archived ones too)
// contains the query. The address and the currency are not searched.
bool clientMatchesSearch(const Client& client, const SearchQuery& query);
// The matching clients of `clients`, in their order.
std::vector<ClientPtr> visibleClients(const std::vector<ClientPtr>& clients, const SearchQuery& query);
// "0 clients", "1 client", "12 clients".
QString clientCountSubtitle(size_t count);

} // namespace ClientListing
