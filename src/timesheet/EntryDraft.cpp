/*
 * The editor's working copy of an entry and the rules for saving it. loadEntryFields fills it from
 * an entry or builds a default hour. canSaveEntry and showsEndCaption read the end through
 * effectiveEnd, which for an entry that was running takes the entry's own end rather than the
 * draft's. saveEntry runs canSaveEntry again before writing, so an entry that has left the store
 * or been invoiced meanwhile is not written.
 */
#include "timesheet/EntryDraft.h"

#include "model/Formatting.h"
#include "model/ModelContext.h"
#include "model/TimerService.h"

#include <cmath>

namespace {

bool inStore(const RecordPtr& record)
{
    // In the store means not null, not deleted and still attached to a model context.
    return record && !record->isDeleted() && record->modelContext();
}

} // namespace

EntryDraft EntryDraft::loadEntryFields(const TimeEntryPtr& entry, std::optional<Instant> day, const TimerService& timer,
                                       Instant now, const Calendar& calendar)
{
    EntryDraft draft;
    if (entry) {
        draft.project = entry->project();
        draft.start = entry->start();
        // A running entry has no end, so end takes now. saveEntry leaves the entry's end alone
        // while wasRunning is set.
        draft.end = entry->end().value_or(now);
        draft.notes = entry->notes();
        draft.wasRunning = entry->isRunning();
        return draft;
    }
    const QDate date = calendar.date(day.value_or(now));
    // 09:00 on the chosen day. An invalid date, or a time the calendar returns as a non-finite
    // instant, falls back to now.
    Instant nine = date.isValid() ? calendar.instant(date, QTime(9, 0)) : now;
    if (!std::isfinite(nine))
        nine = now;
    // Example: today at 08:30, now minus an hour is 07:30, which is before 09:00, so the draft
    // runs 07:30 to 08:30 and ends by now. On a past day 09:00 is earlier, giving 09:00 to 10:00.
    draft.start = std::min(nine, now - 3600);
    draft.end = draft.start + 3600;
    const std::vector<ProjectPtr> recent = timer.recentProjects(1);
    if (!recent.empty())
        draft.project = recent.front();
    return draft;
}

std::optional<Instant> EntryDraft::effectiveEnd(const TimeEntryPtr& entry) const
{
    if (!wasRunning)
        return end;
    // Once the entry has stopped, its own end counts; while it still runs, there is none.
    return entry ? entry->end() : std::nullopt;
}

bool EntryDraft::canSaveEntry(const TimeEntryPtr& entry, Instant now) const
{
    if (!inStore(project) || (entry && !inStore(entry)) || (entry && entry->invoice()))
        return false;
    const std::optional<Instant> finish = effectiveEnd(entry);
    // An open end passes; otherwise the end must be strictly after the start. A start equal to now
    // is still allowed.
    return (!finish || *finish > start) && !(start > now);
}

bool EntryDraft::showsEndCaption(const TimeEntryPtr& entry) const
{
    const std::optional<Instant> finish = effectiveEnd(entry);
    return finish && !(*finish > start);
}

QString EntryDraft::durationText() const
{
    if (wasRunning)
        return QStringLiteral("Running since ") + shortTimeFormatter().string(start);
    // Both formats come from the same length. An end at or before the start gives the dash.
    if (end > start)
        return formatHours(end - start) + QStringLiteral(" · ") + formatDecimalHours(end - start) +
               QStringLiteral(" h");
    return QStringLiteral("—");
}

TimeEntryPtr EntryDraft::saveEntry(const TimeEntryPtr& entry, Instant now, TimerService& timer) const
{
    if (!canSaveEntry(entry, now))
        return nullptr;
    TimeEntryPtr target = entry;
    // A new entry is inserted into the context first. Every field is then written below, the same
    // as for an existing entry.
    if (!target) {
        target = TimeEntry::make(start, project);
        timer.context().insert(target);
    }
    target->setProject(project);
    target->setStart(start);
    // A running entry's end is not touched, since it may have been stopped while the editor was
    // open.
    if (!wasRunning)
        target->setEnd(end);
    target->setNotes(notes);
    timer.context().saveKeepingChanges();
    timer.refreshRunning();
    return target;
}

QString EntryDraft::durationChipLabel(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QLatin1Char('m');
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    // Example: 90 gives "1h30"; 120 gives "2h" with no minutes part.
    return QString::number(hours) + QLatin1Char('h') + (rest ? QString::number(rest) : QString());
}

std::vector<ProjectPtr> EntryDraft::offeredProjects(const std::vector<ProjectPtr>& projects, const TimeEntryPtr& entry)
{
    const ProjectPtr own = entry ? entry->project() : nullptr;
    std::vector<ProjectPtr> offered;
    for (const ProjectPtr& project : projects) {
        // An archived project stays in the list only when it is the entry's own, so editing does
        // not drop it from the picker.
        if (!project->isArchived() || project == own)
            offered.push_back(project);
    }
    return offered;
}
