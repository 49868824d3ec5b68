/*
 * Samples the main thread with a 1 ms precise timer. Each tick measures the wall time and the
 * thread processor time since the previous tick and keeps the largest of each. Gaps above
 * busyGapCpuMs add to the busy total, and until the first quiet gap after work began they also add
 * to the first burst. start resets every figure, stop takes a last sample and the total since
 * start, and runUntilSettled lets the ticks end a nested event loop.
 */
#include "StallMeter.h"

#include <QEventLoop>
#include <algorithm>
#include <ctime>

StallMeter::StallMeter()
{
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(1);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] { measure(); });
}

double StallMeter::threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void StallMeter::start()
{
    longestWallMs = 0;
    longestCpuMs = 0;
    busyCpuMs = 0;
    firstBurstCpuMs = 0;
    m_burstOver = false;
    m_sinceTick.start();
    m_sinceSettled.start();
    m_lastCpu = threadCpuMs();
    m_startCpu = m_lastCpu;
    m_ticker.start();
}

void StallMeter::measure()
{
    // A tick delayed by a 40 ms handler records a wall gap of about 40 ms, plus any wait for a
    // processor.
    longestWallMs = std::max(longestWallMs, double(m_sinceTick.nsecsElapsed()) / 1e6);
    const double cpu = threadCpuMs();
    const double gap = cpu - m_lastCpu;
    longestCpuMs = std::max(longestCpuMs, gap);
    if (gap > busyGapCpuMs) {
        busyCpuMs += gap;
        if (!m_burstOver) {
            firstBurstCpuMs += gap;
            // Each busy tick of the first burst pushes the settle clock back, so the tail counts
            // from the burst's end.
            m_sinceSettled.restart();
        }
    } else if (firstBurstCpuMs > 0) {
        // Work an action posts for later may start a gap after it: the burst ends only once begun.
        m_burstOver = true;
    }
    m_lastCpu = cpu;
    m_sinceTick.restart();
    if (!m_loop)
        return;
    // While done() answers false, the settle clock restarts on every tick, so the loop quits only
    // after done() has held for tailMs with no first-burst work.
    if (!m_done())
        m_sinceSettled.restart();
    else if (m_sinceSettled.elapsed() >= m_tailMs)
        m_loop->quit();
}

void StallMeter::runUntilSettled(const std::function<bool()>& done, int tailMs, int limitMs)
{
    QEventLoop loop;
    m_loop = &loop;
    m_done = done;
    m_tailMs = tailMs;
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    m_loop = nullptr;
    m_done = {};
}

void StallMeter::stop()
{
    measure();
    m_ticker.stop();
    totalCpuMs = m_lastCpu - m_startCpu;
}
