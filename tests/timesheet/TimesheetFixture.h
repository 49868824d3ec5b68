#pragma once

#include "ScreenFixture.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Project.h"
#include "model/TimeEntry.h"

#include <QMenu>

// The item of a menu with that text, or none.
inline QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A screen's environment (Berlin, weeks from Monday) with the clock at Wednesday 4 June 2025
// 14:00, and builders for the records the timesheet shows.
struct TimesheetFixture : ScreenFixture
{
    Instant now0 = at(2025, 6, 4, 14);

    TimesheetFixture() { clock.set(now0); }

    Instant at(int year, int month, int day, int hour = 0, int minute = 0) const
    {
        return TestCalendars::at(calendar, year, month, day, hour, minute);
    }

    ClientPtr client(const QString& name, const QString& currency = QStringLiteral("USD"))
    {
        ClientPtr client = Client::make(name);
        client->setCurrencyCode(currency);
        context().insert(client);
        return client;
    }

    ProjectPtr project(const QString& name, const ClientPtr& client = nullptr)
    {
        ProjectPtr project = Project::make(name, client);
        context().insert(project);
        return project;
    }

    TimeEntryPtr finished(Instant start, Instant end, const ProjectPtr& project, const QString& notes = QString())
    {
        TimeEntryPtr entry = TimeEntry::make(start, project);
        context().insert(entry);
        entry->setEnd(end);
        entry->setNotes(notes);
        return entry;
    }

    TimeEntryPtr running(Instant start, const ProjectPtr& project, const QString& notes = QString())
    {
        TimeEntryPtr entry = TimeEntry::make(start, project);
        context().insert(entry);
        entry->setNotes(notes);
        timer.setRunning(entry);
        timer.startTicker();
        return entry;
    }

    // Every entry, newest start first.
    std::vector<TimeEntryPtr> entries()
    {
        FetchDescriptor<TimeEntry> descriptor;
        descriptor.sortKey = [](const TimeEntry& entry) { return entry.start(); };
        descriptor.descending = true;
        return context().fetch(descriptor);
    }

    InvoicePtr bill(const std::vector<TimeEntryPtr>& entries, const QString& number = QStringLiteral("INV-2025-001"))
    {
        InvoicePtr invoice = Invoice::make(number, now0, now0, now0 - 86400 * 30, now0);
        context().insert(invoice);
        for (const TimeEntryPtr& entry : entries)
            entry->setInvoice(invoice);
        return invoice;
    }
};
