#pragma once

#include <QElapsedTimer>
#include <QTimer>

// A 1 ms timer on the main thread: the longest gap between two firings, as wall time (which
// includes waiting for a processor on a busy machine) and as the main thread's own processor
// time (what the program itself spent without returning to its events), and the main thread's
// processor time from start to stop.
class StallMeter
{
public:
    StallMeter();

    void start();
    void stop();

    double longestWallMs = 0;
    double longestCpuMs = 0;
    double totalCpuMs = 0;

    // The calling thread's processor time.
    static double threadCpuMs();

private:
    void measure();

    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    double m_lastCpu = 0;
    double m_startCpu = 0;
};
