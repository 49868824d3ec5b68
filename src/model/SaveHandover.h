#pragma once

#include "model/SaveBatch.h"
#include "model/SaveRowSource.h"

#include <condition_variable>
#include <deque>
#include <mutex>

// Slices of a save on their way from the main thread, which copies them out of the records, to
// the thread that writes them: at most two wait, so copying keeps pace with writing and a large
// save never sits in memory twice.
class SaveHandover
{
public:
    explicit SaveHandover(SaveRowSource rows) : m_rows(std::move(rows)) {}

    // On the main thread: copies slices until two wait or every row is out; nothing once ended.
    void refill();
    // On the main thread: the write has ended and nothing more is copied.
    void end() { m_over = true; }

    // On the writing thread: the next slice, empty once every row was handed over. Waits for the
    // main thread to refill; throws StoreError when the thread is asked to stop first
    // (QThread::requestInterruption), as the main thread then no longer refills.
    SaveBatch take();

private:
    SaveRowSource m_rows;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<SaveBatch> m_slices;
    bool m_last = false;
    // The main thread's own.
    bool m_over = false;
};
