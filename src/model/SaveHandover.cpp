/*
 * Passes slices of a save from the main thread to the writing thread through a queue guarded by
 * one mutex. refill copies slices until two are waiting, and take hands them out one at a time. An
 * empty slice is handed out once the last one has gone, and it ends the write. m_last marks that
 * the source is exhausted. Waits are timed so that a request to stop is noticed.
 */
#include "model/SaveHandover.h"

#include "model/StoreError.h"

#include <QThread>
#include <chrono>

namespace {

// How often a writing thread waiting for the main thread looks whether it is asked to stop.
constexpr std::chrono::milliseconds stopCheckInterval(20);

} // namespace

void SaveHandover::refill()
{
    while (!m_over) {
        {
            // The check is made under the lock, but copying is done outside it, so the writer can
            // take a slice while the next one is being copied.
            const std::lock_guard lock(m_lock);
            if (m_slices.size() >= 2 || m_last)
                return;
        }
        SaveBatch slice = m_rows.slice();
        const std::lock_guard lock(m_lock);
        m_slices.push_back(std::move(slice));
        // m_last is set in the same locked step as the push, so take never sees the final slice
        // without also seeing m_last.
        m_last = m_rows.exhausted();
        m_ready.notify_one();
    }
}

SaveBatch SaveHandover::take()
{
    std::unique_lock lock(m_lock);
    const auto waiting = [this] { return m_slices.empty() && !m_last; };
    // The timed wait wakes every 20 ms even without a notify, so a stop request can be noticed
    // while the main thread is not refilling.
    while (waiting() && !QThread::currentThread()->isInterruptionRequested())
        m_ready.wait_for(lock, stopCheckInterval);
    if (waiting())
        throw StoreError(QStringLiteral("Pellwick quit before the library was written."));
    // With no slice left and m_last set, the empty batch tells the writer that the save is
    // complete.
    if (m_slices.empty())
        return SaveBatch();
    SaveBatch slice = std::move(m_slices.front());
    m_slices.pop_front();
    return slice;
}
