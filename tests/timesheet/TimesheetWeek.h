/*
 * Builds a fixed timesheet week for model tests. The constructor makes two clients, three projects
 * and twelve entries on and around the week's edges, and saves them before it creates the
 * TimesheetModel. The model reads the calendar on each call. A test names clients, projects and
 * entries by text through setFilters() and the lookups.
 */
#pragma once

#include "TimesheetFixture.h"

#include "timesheet/TimesheetModel.h"

// Keeps the order of `entries`, so a comparison checks order as well as content.
inline QStringList notesOf(const std::vector<TimeEntryPtr>& entries)
{
    QStringList notes;
    for (const TimeEntryPtr& entry : entries)
        notes << entry->notes();
    return notes;
}

// A week of entries around Wednesday 4 June 2025 14:00, each named by its notes.
struct TimesheetWeek : TimesheetFixture
{
    ClientPtr harbor = client(QStringLiteral("HARBOR Corp"));
    ClientPtr northwind = client(QStringLiteral("Northwind"));
    ProjectPtr site = project(QStringLiteral("Site"), harbor);
    ProjectPtr docs = project(QStringLiteral("Docs"), northwind);
    ProjectPtr loose = project(QStringLiteral("Loose"));
    std::unique_ptr<TimesheetModel> model;

    TimesheetWeek()
    {
        // The week starts Monday 2 June 00:00 in Berlin. One entry ends exactly there, and the
        // next one crosses that point.
        finished(at(2025, 6, 1, 23), at(2025, 6, 2, 0), site, QStringLiteral("ends at start"));
        finished(at(2025, 6, 1, 23), at(2025, 6, 2, 1), loose, QStringLiteral("before and into"));
        finished(at(2025, 5, 30, 10), at(2025, 5, 30, 11), site, QStringLiteral("last week"));
        finished(at(2025, 6, 2, 9), at(2025, 6, 2, 10), site, QStringLiteral("kickoff"));
        finished(at(2025, 6, 3, 13), at(2025, 6, 3, 15), docs, QStringLiteral("docs draft"));
        finished(at(2025, 6, 3, 16), at(2025, 6, 3, 17), nullptr, QStringLiteral("no project"));
        finished(at(2025, 6, 3, 23), at(2025, 6, 4, 1), loose, QStringLiteral("late shift"));
        // The only billed entry, on invoice INV-2025-001 dated now0.
        bill({finished(at(2025, 6, 4, 8), at(2025, 6, 4, 9), site, QStringLiteral("billed"))});
        // Start equals end: an entry of no length.
        finished(at(2025, 6, 4, 10), at(2025, 6, 4, 10), site, QStringLiteral("zero"));
        finished(at(2025, 6, 4, 10, 30), at(2025, 6, 4, 11), docs, QStringLiteral("Fix a+b (x) .* 🎉 line\nbreak"));
        // Starts exactly at the next Monday 00:00, the week's end.
        finished(at(2025, 6, 9, 0), at(2025, 6, 9, 1), site, QStringLiteral("starts at end"));
        // Adopted by the timer and left without an end; the clock stands at 14:00.
        running(at(2025, 6, 4, 12), docs, QStringLiteral("running"));
        context().save();
        model = std::make_unique<TimesheetModel>(timer, preferences, clock.clock(), [this] { return calendar; });
    }

    // The range preset and the four filters, clients and projects by name ("" for all).
    void setFilters(const QString& preset, const QString& client, const QString& project, bool unbilled,
                    const QString& search)
    {
        model->setPresetRaw(preset);
        model->setClientFilter(clientNamed(client));
        model->setProjectFilter(projectNamed(project));
        model->setUnbilledOnly(unbilled);
        model->setSearch(search);
    }

    // Any other name, "" included, gives null, which setFilters() passes on as no client filter.
    ClientPtr clientNamed(const QString& name) const
    {
        return name == harbor->name() ? harbor : name == northwind->name() ? northwind : nullptr;
    }
    TimeEntryPtr entryNamed(const QString& notes)
    {
        // Searches newest start first, so with duplicate notes the latest-starting entry is found.
        for (const TimeEntryPtr& entry : entries()) {
            if (entry->notes() == notes)
                return entry;
        }
        return nullptr;
    }
    ProjectPtr projectNamed(const QString& name) const
    {
        for (const ProjectPtr& p : {site, docs, loose}) {
            if (p->name() == name)
                return p;
        }
        return nullptr;
    }
};

// The notes of the 10:30 Docs entry, with regex metacharacters, an emoji and a line break.
inline const QString symbols = QStringLiteral("Fix a+b (x) .* 🎉 line\nbreak");
