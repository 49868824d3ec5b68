#include "LibraryGenerator.h"

#include <random>

void generateLibrary(ModelContext& context, const LibrarySize& size, Instant end)
{
    std::mt19937_64 random(42);
    std::vector<ClientPtr> clients;
    for (int i = 0; i < size.clients; ++i) {
        auto client = Client::make(QStringLiteral("Client %1").arg(i + 1));
        client->setHourlyRateCents(8000 + 500 * i);
        context.insert(client);
        clients.push_back(client);
    }
    std::vector<ProjectPtr> projects;
    for (int i = 0; i < size.projects; ++i) {
        auto project = Project::make(QStringLiteral("Project %1").arg(i + 1), clients[size_t(i) % clients.size()]);
        context.insert(project);
        projects.push_back(project);
    }
    // Entries go back in time from `end`, about four a day.
    const double spacing = 6 * 3600.0;
    std::vector<std::vector<TimeEntryPtr>> byClient(clients.size());
    for (int i = 0; i < size.entries; ++i) {
        const Instant start = end - spacing * (size.entries - i);
        auto& project = projects[random() % projects.size()];
        auto entry = TimeEntry::make(start, project);
        entry->setEnd(start + 3600.0 * double(1 + random() % 3));
        entry->setNotes(QStringLiteral("Work item %1 for the weekly review").arg(i));
        byClient[size_t((std::find(projects.begin(), projects.end(), project) - projects.begin())) %
                 clients.size()]
            .push_back(entry);
    }
    for (int i = 0; i < size.invoices; ++i) {
        const auto& client = clients[size_t(i) % clients.size()];
        auto& pool = byClient[size_t(i) % clients.size()];
        const size_t first = size_t(i / int(clients.size())) * size_t(size.entriesPerInvoice);
        if (first >= pool.size())
            break;
        const Instant issue = pool[first]->start();
        auto invoice = Invoice::make(QStringLiteral("INV-%1").arg(i + 1, 4, 10, QLatin1Char('0')), issue,
                                     issue + 14 * 86400.0, issue - 30 * 86400.0, issue);
        invoice->setClient(client);
        for (size_t k = first; k < std::min(pool.size(), first + size_t(size.entriesPerInvoice)); ++k) {
            pool[k]->setInvoice(invoice);
            pool[k]->setBilledRateCents(pool[k]->effectiveRateCents());
        }
    }
}
