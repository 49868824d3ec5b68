/*
 * Registers the cursor with its context's ChangeLog on creation and leaves it on destruction; take
 * reads through it.
 */
#include "model/ChangeCursor.h"

#include "model/ModelContext.h"

ChangeCursor::ChangeCursor(ModelContext& context) : m_log(&context.m_changeLog)
{
    m_log->attach(this);
}

ChangeCursor::~ChangeCursor()
{
    if (m_log)
        m_log->detach(this);
}

ChangeSet ChangeCursor::take()
{
    if (!m_log)
        return {};
    return m_log->take(this);
}
