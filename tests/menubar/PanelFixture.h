#pragma once

#include "ScreenFixture.h"

// What a screen is lent (ScreenFixture), with the clock at Monday 2 June 2025 10:00 in Berlin.
struct PanelFixture : ScreenFixture
{
    Instant monday10 = TestCalendars::at(calendar, 2025, 6, 2, 10);

    PanelFixture() { clock.set(monday10); }

    // A project of a new client named `clientName`, or of none.
    ProjectPtr project(const QString& name, const QString& clientName = QString(), bool archived = false)
    {
        return LibraryBuilder::project(name, clientName.isEmpty() ? nullptr : client(clientName), archived);
    }
};
