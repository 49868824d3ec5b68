/*
 * Generates the benchmark library in passes over one context: clients, then projects dealt to
 * them, then time entries dealt to the projects (optionally to one large invoice and one large
 * project as well), then invoices that bill each client's oldest unbilled entries. Everything is
 * saved once at the end. cachedLibrary names a file after the shape, generates it once under a
 * partial name and renames it, so later runs only look it up.
 */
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
        // Rates rise by 500 cents per client: the first client has 8000 and the tenth has 12500.
        client->setHourlyRateCents(8000 + 500 * c);
        client->setCreatedAt(firstStart);
        context.insert(client);
        clients.push_back(client);
    }

    std::vector<ProjectPtr> projects;
    std::vector<size_t> clientOf;
    for (int p = 0; p < shape.projects && !clients.empty(); ++p) {
        // Slots run over clients + 1 values, and the extra slot maps to client 0. With 10 clients,
        // projects 1 and 11 both go to the first client, so it gets two of every eleven projects.
        const int slot = p % (shape.clients + 1);
        clientOf.push_back(slot < shape.clients ? static_cast<size_t>(slot) : 0);
        auto project = Project::make(QStringLiteral("Project %1").arg(p + 1), clients[clientOf.back()]);
        // Every third project, starting with the first, overrides the client rate with 12000 +
        // 100·p cents.
        if (p % 3 == 0)
            project->setRateOverrideCents(12000 + 100 * p);
        projects.push_back(project);
    }

    // Each client's entries, oldest first, for billing.
    std::vector<std::vector<TimeEntryPtr>> entriesOf(clients.size());
    // The main client's projects, over which the large invoice's entries are spread.
    std::vector<size_t> mainClientProjects;
    for (size_t p = 0; p < clientOf.size(); ++p) {
        if (clientOf[p] == 0)
            mainClientProjects.push_back(p);
    }
    // There is no large invoice when the main client has no project; otherwise its entry count is
    // clamped to 0..entries.
    const int largeBilled = mainClientProjects.empty() ? 0 : std::clamp(shape.largeInvoiceEntries, 0, shape.entries);
    ProjectPtr large;
    if (shape.largeProjectEntries > 0 && !clients.empty())
        large = Project::make(QStringLiteral("Large Project"), clients.back());
    // Large-project entries are spread evenly over the entries after the large invoice's. For
    // example, 100,000 entries with 20,000 billed and 5,000 for the project give a stride of
    // 80,000 / 5,000 = 16. The max keeps the stride at 1 or more when the project wants more
    // entries than remain.
    const int largeStride = large ? std::max(1, (shape.entries - largeBilled) / shape.largeProjectEntries) : 1;
    int inLarge = 0;
    std::vector<TimeEntryPtr> billedLarge;
    for (int i = 0; i < shape.entries && !projects.empty(); ++i) {
        const Instant start = firstStart + i * entrySpacing;
        size_t p = static_cast<size_t>(i) % projects.size();
        // Once inLarge reaches largeProjectEntries, later stride positions stay with their
        // ordinary project.
        const bool toLarge =
            large && i >= largeBilled && inLarge < shape.largeProjectEntries && (i - largeBilled) % largeStride == 0;
        // The oldest largeBilled entries go round the main client's projects instead of all
        // projects.
        if (i < largeBilled)
            p = mainClientProjects[static_cast<size_t>(i) % mainClientProjects.size()];
        auto entry = TimeEntry::make(start, toLarge ? large : projects[p]);
        // Each entry lasts 1500 to 2099 seconds; for example, i = 20 gives 1500 + 740 % 600 =
        // 1640.
        entry->setEnd(start + 1500 + (i * 37) % 600);
        entry->setNotes(QStringLiteral("Task %1").arg(i % 97));
        // Large-project entries are kept out of entriesOf, so no invoice bills them.
        if (i < largeBilled)
            billedLarge.push_back(entry);
        else if (toLarge)
            ++inLarge;
        else
            entriesOf[clientOf[p]].push_back(entry);
    }

    const QString statuses[] = {QStringLiteral("draft"), QStringLiteral("sent"), QStringLiteral("paid")};
    // billed[c] is the index in client c's entries where its next invoice starts.
    std::vector<size_t> billed(clients.size(), 0);
    // Invoices go round the clients. With the standard shape, each of the 10 clients gets 50
    // invoices of 20 entries, so 1,000 of its entries are billed.
    for (int k = 0; k < shape.invoices && !clients.empty(); ++k) {
        const size_t c = static_cast<size_t>(k) % clients.size();
        const auto& entries = entriesOf[c];
        // Once a client's entries run out, first equals last, and the invoice bills nothing, with
        // its period collapsed to firstStart.
        const size_t first = std::min(billed[c], entries.size());
        const size_t last = std::min(first + static_cast<size_t>(shape.entriesPerInvoice), entries.size());
        billed[c] = last;
        const Instant periodStart = first < last ? entries[first]->start() : firstStart;
        // The period ends one second after the newest billed entry's start; the invoice is issued
        // at that moment and is due 14 days later.
        const Instant periodEnd = first < last ? entries[last - 1]->start() + 1 : firstStart;
        // The number is padded to five digits, so k = 0 gives GEN-00001.
        auto invoice = Invoice::make(QStringLiteral("GEN-%1").arg(k + 1, 5, 10, QLatin1Char('0')), periodEnd,
                                     periodEnd + 14 * 86400, periodStart, periodEnd);
        context.insert(invoice);
        invoice->setClient(clients[c]);
        // Statuses cycle through draft, sent and paid by invoice index.
        invoice->setStatusRaw(statuses[k % 3]);
        for (size_t i = first; i < last; ++i) {
            // Each entry's rate is fixed from its project's effective rate before the entry joins
            // the invoice.
            entries[i]->setBilledRateCents(entries[i]->project()->effectiveRateCents());
            entries[i]->setInvoice(invoice);
        }
    }
    if (!billedLarge.empty()) {
        // Issued an hour before libraryEnd, and numbered right after the last regular invoice.
        const Instant issued = libraryEnd(shape.entries) - 3600;
        auto invoice =
            Invoice::make(QStringLiteral("GEN-%1").arg(shape.invoices + 1, 5, 10, QLatin1Char('0')), issued,
                          issued + 14 * 86400, billedLarge.front()->start(), billedLarge.back()->start() + 1);
        context.insert(invoice);
        invoice->setClient(clients.front());
        invoice->setStatusRaw(QStringLiteral("sent"));
        for (const TimeEntryPtr& entry : billedLarge) {
            entry->setBilledRateCents(entry->project()->effectiveRateCents());
            entry->setInvoice(invoice);
        }
    }
    // One save for the whole library.
    context.save();
}

QString LibraryGenerator::cachedLibrary(int entries)
{
    Shape shape;
    shape.entries = entries;
    return cachedLibrary(shape);
}

QString LibraryGenerator::cachedLibrary(const Shape& shape)
{
    // The version changes whenever the generator's output does, so an old cache is never used.
    // The name tells the shapes the benchmarks ask for apart: the standard one by its entries,
    // others also by their large invoice and project.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-cache");
    // The name gets no suffix when neither a large invoice nor a large project is asked for. For
    // example, 100,000 entries with 20,000 and 5,000 give
    // library-100000-invoice20000-project5000-v1.sqlite. Clients, projects, invoices and
    // entriesPerInvoice play no part in the name.
    QString name = QStringLiteral("library-%1").arg(shape.entries);
    if (shape.largeInvoiceEntries > 0 || shape.largeProjectEntries > 0)
        name += QStringLiteral("-invoice%1-project%2").arg(shape.largeInvoiceEntries).arg(shape.largeProjectEntries);
    const QString path = folder + QStringLiteral("/") + name + QStringLiteral("-v1.sqlite");
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    const QString partial = path + QStringLiteral(".partial");
    // A partial file left by an interrupted run is removed, so generation starts on an empty file.
    QFile::remove(partial);
    {
        // The braces end the container's life before the rename below.
        auto container = ModelContainer::open(partial);
        generate(container->mainContext(), shape);
    }
    // Only a complete library takes the cache's name (closing it folded the log into the file).
    QFile::rename(partial, path);
    return path;
}
