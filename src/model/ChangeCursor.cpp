#include "model/ChangeCursor.h"

#include "model/ModelContext.h"

ChangeCursor::ChangeCursor(ModelContext& context) : m_context(&context)
{
    m_context->attachCursor(this);
}

ChangeCursor::~ChangeCursor()
{
    if (m_context)
        m_context->detachCursor(this);
}

ChangeSet ChangeCursor::take()
{
    if (!m_context)
        return {};
    return m_context->takeChanges(this);
}
