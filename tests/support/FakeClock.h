#pragma once

#include "model/Instant.h"

// A clock that only moves when a test moves it.
class FakeClock
{
public:
    explicit FakeClock(Instant start = 1'750'000'000.0) : m_now(std::make_shared<Instant>(start)) {}

    Instant now() const { return *m_now; }
    void set(Instant instant) { *m_now = instant; }
    void advance(double seconds) { *m_now += seconds; }
    // A Clock that keeps reading this fake clock, even after copies are made.
    Clock clock() const
    {
        auto now = m_now;
        return [now] { return *now; };
    }

private:
    std::shared_ptr<Instant> m_now;
};
