#pragma once

#include "platform/FreedMemory.h"

#include <QThreadPool>
#include <utility>

// Lets go of a large value (a million copied records, a backup's text) on a pool thread: handing
// back that much memory takes longer than a frame. The value must be shared with nothing that
// stays on this thread.
template <class T>
void releaseOnWorker(T value)
{
    QThreadPool::globalInstance()->start([value = std::move(value)]() mutable {
        {
            const T gone = std::move(value);
        }
        giveBackFreedMemory();
    });
}
