#pragma once

#include "platform/PieceTimer.h"

#include <functional>

// Runs a store write elsewhere and returns once it is done, rethrowing its failure, while the
// caller's event loop goes on turning. When that loop ends first (the program quits), the runner
// asks the write's thread to stop (QThread::requestInterruption) before waiting for it: a write
// that waits for the caller's thread then fails, changing nothing.
using WriteRunner = std::function<void(const std::function<void()>& write)>;

// Runs `piece` to the end a piece per turn (through a PieceTimer), the caller's event loop
// turning in between without the user's input: how work on the records asks its caller, which
// shows that the program is busy, to run it. False when it stopped first (the program quit).
using PieceRunner = std::function<bool(const PieceTimer::Piece& piece)>;
