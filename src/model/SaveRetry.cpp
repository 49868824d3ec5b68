#include "model/SaveRetry.h"

#include "model/ModelContext.h"

SaveRetry::SaveRetry(ModelContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    m_timer.setInterval(retryIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SaveRetry::retry);
    connect(&m_context, &ModelContext::saveErrorChanged, this, &SaveRetry::follow);
    connect(&m_context, &ModelContext::changed, this, &SaveRetry::retry);
    follow();
}

void SaveRetry::follow()
{
    if (m_context.saveError().isEmpty())
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void SaveRetry::retry()
{
    if (m_context.saveError().isEmpty() || m_context.hasOpenSavepoint())
        return;
    try {
        m_context.save();
    } catch (const StoreError&) {
        // The context keeps the reason; the notice shows it and the timer tries again.
    }
}
