#pragma once

#include "ScreenFixture.h"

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
// 14:00, and a way to bill entries on one invoice.
struct TimesheetFixture : ScreenFixture
{
    Instant now0 = at(2025, 6, 4, 14);

    TimesheetFixture() { clock.set(now0); }

    Instant at(int year, int month, int day, int hour = 0, int minute = 0) const
    {
        return TestCalendars::at(calendar, year, month, day, hour, minute);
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
        InvoicePtr invoice = LibraryBuilder::invoice(number, nullptr, now0, now0);
        LibraryBuilder::bill(entries, invoice);
        return invoice;
    }
};
