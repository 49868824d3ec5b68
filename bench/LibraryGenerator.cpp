#include "LibraryGenerator.h"

#include "model/ModelContainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>

void LibraryGenerator::generate(ModelContext& context, const Shape& shape)
{
    std::vector<ClientPtr> clients;
    for (int c = 0; c < shape.clients; ++c) {
        auto client = Client::make(QStringLiteral("Client %1").arg(c + 1));
        client->setHourlyRateCents(8000 + 500 * c);
        client->setCreatedAt(firstStart);
        context.insert(client);
        clients.push_back(client);
    }

    std::vector<ProjectPtr> projects;
    std::vector<size_t> clientOf;
    for (int p = 0; p < shape.projects && !clients.empty(); ++p) {
        const int slot = p % (shape.clients + 1);
        clientOf.push_back(slot < shape.clients ? static_cast<size_t>(slot) : 0);
        auto project = Project::make(QStringLiteral("Project %1").arg(p + 1), clients[clientOf.back()]);
        if (p % 3 == 0)
            project->setRateOverrideCents(12000 + 100 * p);
        projects.push_back(project);
    }

    // Each client's entries, oldest first, for billing.
    std::vector<std::vector<TimeEntryPtr>> entriesOf(clients.size());
    for (int i = 0; i < shape.entries && !projects.empty(); ++i) {
        const Instant start = firstStart + i * entrySpacing;
        const size_t p = static_cast<size_t>(i) % projects.size();
        auto entry = TimeEntry::make(start, projects[p]);
        entry->setEnd(start + 1500 + (i * 37) % 600);
        entry->setNotes(QStringLiteral("Task %1").arg(i % 97));
        entriesOf[clientOf[p]].push_back(entry);
    }

    const QString statuses[] = {QStringLiteral("draft"), QStringLiteral("sent"), QStringLiteral("paid")};
    std::vector<size_t> billed(clients.size(), 0);
    for (int k = 0; k < shape.invoices && !clients.empty(); ++k) {
        const size_t c = static_cast<size_t>(k) % clients.size();
        const auto& entries = entriesOf[c];
        const size_t first = std::min(billed[c], entries.size());
        const size_t last = std::min(first + static_cast<size_t>(shape.entriesPerInvoice), entries.size());
        billed[c] = last;
        const Instant periodStart = first < last ? entries[first]->start() : firstStart;
        const Instant periodEnd = first < last ? entries[last - 1]->start() + 1 : firstStart;
        auto invoice = Invoice::make(QStringLiteral("GEN-%1").arg(k + 1, 5, 10, QLatin1Char('0')), periodEnd,
                                     periodEnd + 14 * 86400, periodStart, periodEnd);
        context.insert(invoice);
        invoice->setClient(clients[c]);
        invoice->setStatusRaw(statuses[k % 3]);
        for (size_t i = first; i < last; ++i) {
            entries[i]->setBilledRateCents(entries[i]->project()->effectiveRateCents());
            entries[i]->setInvoice(invoice);
        }
    }
    context.save();
}

QString LibraryGenerator::cachedLibrary(int entries)
{
    // The version changes whenever the generator's output does, so an old cache is never used.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-cache");
    const QString path = folder + QStringLiteral("/library-%1-v1.sqlite").arg(entries);
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        auto container = ModelContainer::open(partial);
        Shape shape;
        shape.entries = entries;
        generate(container->mainContext(), shape);
    }
    // Only a complete library takes the cache's name (closing it folded the log into the file).
    QFile::rename(partial, path);
    return path;
}
