/*
 * Gives each test the services a screen is lent: setUp clears the standard preferences, then makes
 * an in-memory container, a fake clock, a timer over the container's main context and that clock,
 * and a profile store over those preferences. environment() and context() dereference these
 * pointers, so setUp must run first.
 */
#pragma once

#include "FakeClock.h"

#include "app/AppEnvironment.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"

#include <memory>

// The services a window lends its screens, over an empty in-memory store, a fake clock and
// emptied standard preferences.
struct ShellFixture
{
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TimerService> timer;
    std::unique_ptr<ProfileStore> profiles;

    void setUp()
    {
        Preferences::standard().clear();
        container = ModelContainer::inMemory();
        clock = std::make_unique<FakeClock>();
        timer = std::make_unique<TimerService>(container->mainContext(), clock->clock());
        profiles = std::make_unique<ProfileStore>(Preferences::standard());
    }

    // The timer, built over the container's context, is released before the container.
    void tearDown()
    {
        timer.reset();
        profiles.reset();
        container.reset();
    }

    ModelContext& context() { return container->mainContext(); }

    AppEnvironment environment(std::function<void()> openSettings = {})
    {
        return {*timer, *profiles, context(), {}, std::move(openSettings)};
    }
};
