#pragma once

#include "model/Calendar.h"
#include "model/Project.h"
#include "model/TimeEntry.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class ModelContext;
class TimerService;

// What the entry editor holds until Save: the project, start, end and notes, loaded from the
// edited entry or made for a new one. Nothing reaches the store before saveEntry().
struct EntryDraft
{
    // The one-click durations, in minutes.
    static constexpr std::array<int, 6> durationChips{15, 30, 60, 90, 120, 240};

    ProjectPtr project;
    Instant start = 0;
    Instant end = 0;
    QString notes;
    // The edited entry had no end when the editor opened.
    bool wasRunning = false;

    // The edited entry's fields; for a new entry the hour that ends by 09:00 on `day` (today
    // without one) and by now at the latest, on the most recently used project.
    static EntryDraft loadEntryFields(const TimeEntryPtr& entry, std::optional<Instant> day, const TimerService& timer,
                                      Instant now, const Calendar& calendar);

    // A project is chosen, the end is after the start (a running entry has none) and the start
    // is not in the future. False once the edited entry or the project has left the store.
    bool canSaveEntry(const TimeEntryPtr& entry, Instant now) const;
    // Whether "End must be after start." applies.
    bool showsEndCaption(const TimeEntryPtr& entry) const;
    // "Running since 9:05 AM", "1:30 · 1.50 h", or "—".
    QString durationText() const;
    bool isChipSelected(int minutes) const { return end - start == minutes * 60.0; }
    void applyChip(int minutes) { end = start + minutes * 60.0; }

    // Writes the draft into the edited entry, or into a new one it inserts, saves, and has the
    // timer re-check its running entry. Returns the entry written, none when saving is not allowed.
    TimeEntryPtr saveEntry(const TimeEntryPtr& entry, Instant now, TimerService& timer) const;

    // "15m", "1h", "1h30".
    static QString durationChipLabel(int minutes);
    // The projects the picker offers: those not archived, and the entry's own.
    static std::vector<ProjectPtr> offeredProjects(const std::vector<ProjectPtr>& projects, const TimeEntryPtr& entry);

private:
    // The end the entry has or will have: the draft's, or the entry's own once it stopped running
    // while the editor was open.
    std::optional<Instant> effectiveEnd(const TimeEntryPtr& entry) const;
};
