#pragma once

#include "ScreenFixture.h"

#include "model/BusinessProfile.h"

#include <functional>

// What a screen gets (ScreenFixture) with the clock at Wednesday 12 March 2025 10:00 in Berlin,
// and the invoices screen's shapes of entries and invoices.
struct InvoiceFixture : ScreenFixture
{
    InvoiceFixture() { clock.set(at(2025, 3, 12, 10)); }

    Instant at(int year, int month, int day, int hour = 0, int minute = 0) const
    {
        return TestCalendars::at(calendar, year, month, day, hour, minute);
    }

    // Changes the business profile as the settings would.
    void setProfile(const std::function<void(BusinessProfile&)>& change)
    {
        BusinessProfile profile = profiles.profile();
        change(profile);
        profiles.setProfile(profile);
    }

    TimeEntryPtr entry(Instant start, double seconds, const ProjectPtr& project, const QString& notes = QString())
    {
        return finished(start, start + seconds, project, notes);
    }

    // An invoice issued and due on the given instants, billing `entries`.
    InvoicePtr invoice(const QString& number, const ClientPtr& client, const QString& statusRaw, Instant issued,
                       Instant due, const std::vector<TimeEntryPtr>& entries = {})
    {
        InvoicePtr invoice = LibraryBuilder::invoice(number, client, issued, due);
        invoice->setStatusRaw(statusRaw);
        bill(entries, invoice);
        return invoice;
    }
};
