/*
 * Opens a savepoint in the constructor, rolls it back in the destructor unless keep released it
 * first; keep acts once.
 */
#include "model/SavepointGuard.h"

SavepointGuard::SavepointGuard(ModelContext& context) : m_context(context), m_savepoint(context.beginSavepoint()) {}

SavepointGuard::~SavepointGuard()
{
    if (!m_kept)
        m_context.rollbackToSavepoint(m_savepoint);
}

void SavepointGuard::keep()
{
    if (m_kept)
        return;
    m_kept = true;
    m_context.releaseSavepoint(m_savepoint);
}
