/*
 * Keeps retrying a failed save. It follows the context's save error and retries on every change of
 * the context and on a single-shot timer. Attempts stop while no error remains or while a
 * savepoint is open. With the default interval, the six timed attempts fire after waits of 30, 60,
 * 120, 240, 480 and 960 seconds, about 31 minutes in all.
 */
#include "model/SaveRetry.h"

#include "model/ModelContext.h"

SaveRetry::SaveRetry(ModelContext& context, int firstIntervalMs, QObject* parent)
    : QObject(parent), m_context(context), m_firstIntervalMs(firstIntervalMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SaveRetry::retryOnTimer);
    connect(&m_context, &ModelContext::saveErrorChanged, this, &SaveRetry::follow);
    connect(&m_context, &ModelContext::changed, this, &SaveRetry::retry);
    follow();
}

void SaveRetry::follow()
{
    if (m_context.saveError().isEmpty()) {
        m_timer.stop();
        return;
    }
    // A new or changed reason resets the count, so the timer starts over from the first interval.
    m_attemptsLeft = timedAttempts;
    m_timer.start(m_firstIntervalMs);
}

void SaveRetry::retryOnTimer()
{
    // Once the sixth attempt brings the count to zero, the timer is not restarted.
    --m_attemptsLeft;
    const QString reason = m_context.saveError();
    retry();
    // A success or a new reason has already settled the timer.
    if (m_context.saveError().isEmpty() || m_context.saveError() != reason)
        return;
    if (m_attemptsLeft > 0)
        m_timer.start(m_timer.interval() * 2);
}

void SaveRetry::retry()
{
    // An open savepoint means an operation is half done, so it must not be saved yet; the next
    // change or tick tries again.
    if (m_context.saveError().isEmpty() || m_context.hasOpenSavepoint())
        return;
    try {
        m_context.save();
    } catch (const StoreError&) {
        // The context keeps the reason; the notice shows it.
    }
}
