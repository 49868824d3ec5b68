#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class QEventLoop;

// A 1 ms timer on the main thread: the longest gap between two firings, as wall time (which
// includes waiting for a processor on a busy machine) and as the main thread's own processor
// time (what the program itself spent without returning to its events), and the main thread's
// processor time from start to stop. A gap in which the thread spent more than `busyGapCpuMs`
// was busy; the others only ran the meter.
class StallMeter
{
public:
    StallMeter();

    void start();
    void stop();
    // Runs the event loop until `done` answers true and the first burst is over, then `tailMs`
    // more (work put off to later timers), or until `limitMs` have passed. The meter must be
    // running. A program is rarely quiet: a running timer's dot pulses on every frame.
    void runUntilSettled(const std::function<bool()>& done, int tailMs, int limitMs);

    static constexpr double busyGapCpuMs = 0.1;

    double longestWallMs = 0;
    double longestCpuMs = 0;
    double totalCpuMs = 0;
    // The busy gaps' processor time: everything the thread did but the meter's own ticks.
    double busyCpuMs = 0;
    // The same from the first busy gap until the next gap that was not: the work an action did
    // before the thread could first rest (later timers, such as animation frames, are left out).
    double firstBurstCpuMs = 0;

    // The calling thread's processor time.
    static double threadCpuMs();

private:
    void measure();

    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_sinceSettled;
    double m_lastCpu = 0;
    double m_startCpu = 0;
    bool m_burstOver = false;
    QEventLoop* m_loop = nullptr;
    std::function<bool()> m_done;
    int m_tailMs = 0;
};
