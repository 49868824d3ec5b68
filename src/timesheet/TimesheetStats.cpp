/*
 * Sums the shown entries' time inside the range and its value, each entry valued on its own and
 * added up, keeping finished entries not on an invoice apart; it then picks the currency all their
 * clients share.
 */
#include "timesheet/TimesheetStats.h"

#include "model/Client.h"
#include "model/Project.h"
#include "model/TimeValue.h"

TimesheetStats TimesheetStats::compute(const std::vector<TimeEntryPtr>& entries, const DateInterval& range, Instant now)
{
    TimesheetStats stats;
    stats.entryCount = static_cast<int>(entries.size());
    for (const TimeEntryPtr& entry : entries) {
        const double seconds = clippedSeconds(*entry, range, now);
        const qint64 cents = TimeValue::valueOfTime(seconds, entry->effectiveRateCents());
        stats.trackedSeconds += seconds;
        stats.billableCents = TimeValue::addCents(stats.billableCents, cents);
        // A running entry (no end) counts toward tracked time and value but never toward unbilled.
        if (!entry->invoice() && entry->end()) {
            stats.unbilledSeconds += seconds;
            stats.unbilledCents = TimeValue::addCents(stats.unbilledCents, cents);
        }
    }
    stats.currency = statsCurrencyCode(entries);
    return stats;
}

double TimesheetStats::clippedSeconds(const TimeEntry& entry, const DateInterval& range, Instant now)
{
    return TimeValue::secondsInPeriod(entry, range, now);
}

std::optional<QString> TimesheetStats::statsCurrencyCode(const std::vector<TimeEntryPtr>& entries)
{
    std::optional<QString> code;
    for (const TimeEntryPtr& entry : entries) {
        const ProjectPtr project = entry->project();
        const ClientPtr client = project ? project->client() : nullptr;
        // Entries without a project or client have no say in the currency.
        if (!client)
            continue;
        const QString clientCode = client->currencyCode();
        if (!code)
            code = clientCode;
        else if (*code != clientCode)
            return std::nullopt;
    }
    // No entry had a client, so the default code is used.
    return code.value_or(Client::defaultCurrencyCode());
}
