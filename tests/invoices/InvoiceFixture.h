#pragma once

#include "ScreenFixture.h"

#include "model/Client.h"
#include "model/BusinessProfile.h"
#include "model/Invoice.h"
#include "model/Project.h"
#include "model/TimeEntry.h"

#include <functional>

// What a screen gets (ScreenFixture) with the clock at Wednesday 12 March 2025 10:00 in Berlin,
// and short ways to fill the store.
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

    ClientPtr client(const QString& name, const QString& currency = QStringLiteral("USD"),
                     qint64 rateCents = 10000)
    {
        ClientPtr client = Client::make(name);
        client->setCurrencyCode(currency);
        client->setHourlyRateCents(rateCents);
        context().insert(client);
        return client;
    }

    ProjectPtr project(const QString& name, const ClientPtr& client)
    {
        ProjectPtr project = Project::make(name, client);
        context().insert(project);
        return project;
    }

    TimeEntryPtr entry(Instant start, double seconds, const ProjectPtr& project,
                       const QString& notes = QString())
    {
        TimeEntryPtr entry = TimeEntry::make(start, project);
        context().insert(entry);
        entry->setEnd(start + seconds);
        entry->setNotes(notes);
        return entry;
    }

    // An invoice issued and due on the given instants, billing `entries`.
    InvoicePtr invoice(const QString& number, const ClientPtr& client, const QString& statusRaw,
                       Instant issued, Instant due, const std::vector<TimeEntryPtr>& entries = {})
    {
        InvoicePtr invoice = Invoice::make(number, issued, due, issued - 7 * 86400, issued);
        context().insert(invoice);
        invoice->setClient(client);
        invoice->setStatusRaw(statusRaw);
        for (const TimeEntryPtr& entry : entries) {
            entry->setBilledRateCents(entry->effectiveRateCents());
            entry->setInvoice(invoice);
        }
        return invoice;
    }
};
