/*
 * Coalesces refresh requests: schedule queues a single call, and runNow clears the flag so that a
 * queued call it overtook does nothing.
 */
#include "ui/PendingRefresh.h"

PendingRefresh::PendingRefresh(std::function<void()> refresh, QObject* parent)
    : QObject(parent), m_refresh(std::move(refresh))
{
}

void PendingRefresh::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If runNow already ran the refresh, the queued call finds the flag cleared and skips
            // it.
            if (m_pending)
                runNow();
        },
        Qt::QueuedConnection);
}

void PendingRefresh::runNow()
{
    m_pending = false;
    m_refresh();
}
