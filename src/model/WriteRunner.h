#pragma once

#include <QDeadlineTimer>
#include <functional>

// Runs a store write elsewhere and returns once it is done, rethrowing its failure, while the
// caller's event loop goes on turning. When that loop ends first (the program quits), the runner
// asks the write's thread to stop (QThread::requestInterruption) before waiting for it: a write
// that waits for the caller's thread then fails, changing nothing.
using WriteRunner = std::function<void(const std::function<void()>& write)>;

// Runs `piece` until it answers true, handing it the deadline by which to return each time, the
// caller's event loop turning in between without the user's input. False when it stopped first
// (the program quit).
using PieceRunner = std::function<bool(const std::function<bool(const QDeadlineTimer& deadline)>& piece)>;
