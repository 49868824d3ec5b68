#include "StallMeter.h"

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
    m_sinceTick.start();
    m_lastCpu = threadCpuMs();
    m_startCpu = m_lastCpu;
    m_ticker.start();
}

void StallMeter::measure()
{
    longestWallMs = std::max(longestWallMs, double(m_sinceTick.nsecsElapsed()) / 1e6);
    const double cpu = threadCpuMs();
    longestCpuMs = std::max(longestCpuMs, cpu - m_lastCpu);
    m_lastCpu = cpu;
    m_sinceTick.restart();
}

void StallMeter::stop()
{
    measure();
    m_ticker.stop();
    totalCpuMs = m_lastCpu - m_startCpu;
}
