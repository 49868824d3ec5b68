#pragma once

#include "model/ModelContext.h"

// Undoes the changes made while it lives unless they are kept, without touching changes made
// before it began: an operation that fails part way (an exception, an early return) leaves the
// context as it found it.
class SavepointGuard
{
public:
    explicit SavepointGuard(ModelContext& context);
    ~SavepointGuard();
    SavepointGuard(const SavepointGuard&) = delete;
    SavepointGuard& operator=(const SavepointGuard&) = delete;

    // The changes stay, pending for the next save (or already saved).
    void keep();

private:
    ModelContext& m_context;
    ModelContext::Savepoint m_savepoint;
    bool m_kept = false;
};
