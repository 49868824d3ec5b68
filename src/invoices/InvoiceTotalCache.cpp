#include "invoices/InvoiceTotalCache.h"

#include "invoicing/InvoiceCalculator.h"
#include "model/ModelContext.h"

#include <algorithm>

InvoiceTotalCache& InvoiceTotalCache::of(ModelContext& context)
{
    if (auto* cache = context.findChild<InvoiceTotalCache*>(QString(), Qt::FindDirectChildrenOnly))
        return *cache;
    return *new InvoiceTotalCache(context);
}

InvoiceTotalCache::InvoiceTotalCache(ModelContext& context) : QObject(&context), m_changes(context)
{
    // Followed as the store changes, so the log of changes stays short while no list looks.
    connect(&context, &ModelContext::changed, this, &InvoiceTotalCache::follow);
}

qint64 InvoiceTotalCache::totalCents(const Invoice& invoice)
{
    follow();
    const auto found = m_kept.find(invoice.persistentModelID());
    if (found != m_kept.end())
        return found->second.totalCents;
    Kept kept;
    std::vector<ProjectPtr> projects;
    kept.totalCents = InvoiceCalculator::invoiceTotalCents(invoice, &projects);
    kept.roundingMinutes = invoice.roundingMinutes();
    kept.taxRateBasisPoints = invoice.taxRateBasisPoints();
    kept.entries = invoice.entries().size();
    for (ProjectPtr& project : projects) {
        const qint64 rate = project->effectiveRateCents();
        kept.projectRates.emplace_back(std::move(project), rate);
    }
    ++m_pricings;
    const qint64 total = kept.totalCents;
    // An invoice not in a context yet has no identity to keep it under.
    if (invoice.modelContext())
        m_kept.emplace(invoice.persistentModelID(), std::move(kept));
    return total;
}

quint64 InvoiceTotalCache::generation()
{
    follow();
    return m_generation;
}

void InvoiceTotalCache::forget(const Invoice& invoice)
{
    if (m_kept.erase(invoice.persistentModelID()))
        ++m_generation;
}

void InvoiceTotalCache::follow()
{
    const ChangeSet changes = m_changes.take();
    if (changes.reset) {
        m_kept.clear();
        ++m_generation;
        return;
    }
    if (m_kept.empty())
        return;
    bool projectsOrClients = false;
    for (const auto* list : {&changes.inserted, &changes.updated, &changes.deleted}) {
        const bool updated = list == &changes.updated;
        for (const RecordPtr& record : *list) {
            if (const auto* invoice = dynamic_cast<const Invoice*>(record.get())) {
                // A new field of its own changes the total only through its rounding or tax rate, a
                // new member through its entries (which tell their invoice themselves, but one that
                // left does not).
                const auto kept = m_kept.find(invoice->persistentModelID());
                if (kept == m_kept.end())
                    continue;
                const Kept& k = kept->second;
                if (!updated || k.roundingMinutes != invoice->roundingMinutes() ||
                    k.taxRateBasisPoints != invoice->taxRateBasisPoints() || k.entries != invoice->entries().size())
                    forget(*invoice);
            } else if (const auto* entry = dynamic_cast<const TimeEntry*>(record.get())) {
                if (const auto billedOn = entry->invoice())
                    forget(*billedOn);
            } else {
                projectsOrClients = true;
            }
        }
    }
    // A project counts as changed when an entry starts on it; only a new rate matters here.
    if (projectsOrClients)
        forgetChangedRates();
}

void InvoiceTotalCache::forgetChangedRates()
{
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        const auto& rates = it->second.projectRates;
        const bool changed = std::any_of(rates.begin(), rates.end(), [](const auto& projectRate) {
            const Project& project = *projectRate.first;
            return project.isDeleted() || !project.modelContext() || project.effectiveRateCents() != projectRate.second;
        });
        if (changed) {
            it = m_kept.erase(it);
            ++m_generation;
        } else {
            ++it;
        }
    }
}
