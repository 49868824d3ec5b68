/*
 * Two entry actions that change entries through the model context and then save with
 * saveKeepingChanges: moving entries to another project, and copying a finished entry onto today.
 * A StoreError from the save is swallowed rather than passed to the caller.
 */
#include "timesheet/EntryActions.h"

#include <cmath>

namespace {

// A failed save keeps the changes in the context for the next save, which reports it.
void saveKeepingChanges(ModelContext& context)
{
    try {
        context.save();
    } catch (const StoreError&) {
    }
}

} // namespace

int moveEntries(const std::vector<TimeEntryPtr>& entries, const ProjectPtr& project, ModelContext& context)
{
    int skipped = 0;
    for (const TimeEntryPtr& entry : entries) {
        // Invoiced entries are counted and left alone. The others still get the project when some
        // are skipped, and one save covers them all.
        if (entry->invoice())
            ++skipped;
        else
            entry->setProject(project);
    }
    saveKeepingChanges(context);
    return skipped;
}

TimeEntryPtr duplicateEntryToToday(const TimeEntry& entry, ModelContext& context, Instant now, const Calendar& calendar)
{
    if (!entry.end())
        return nullptr;
    const double length = *entry.end() - entry.start();
    const QDateTime source = calendar.dateTime(entry.start());
    const QTime timeOfDay =
        source.isValid() ? QTime(source.time().hour(), source.time().minute(), source.time().second()) : QTime(9, 0);
    const QDate today = calendar.date(now);
    if (!today.isValid())
        return nullptr;
    Instant start = calendar.instant(today, timeOfDay);
    if (!std::isfinite(start))
        return nullptr;
    // Example: a two-hour entry that started at 15:00, duplicated at 16:00, would end at 17:00, so
    // its start becomes 14:00 and it ends at now.
    if (start + length > now)
        start = now - length;
    // Written as a negated comparison so that a NaN length also returns none.
    if (!(length >= 1))
        return nullptr;
    TimeEntryPtr copy = TimeEntry::make(start, entry.project());
    copy->setEnd(start + length);
    copy->setNotes(entry.notes());
    context.insert(copy);
    saveKeepingChanges(context);
    return copy;
}
