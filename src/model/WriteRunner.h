#pragma once

#include <functional>

// Runs a store write elsewhere and returns once it is done, rethrowing its failure, while the
// caller's event loop goes on turning.
using WriteRunner = std::function<void(const std::function<void()>& write)>;
