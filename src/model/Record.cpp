/*
 * Passes a record's change notices to its context when it has one, and puts a detached record into
 * the context of the record it links with.
 */
#include "model/Record.h"

#include "model/ModelContext.h"

void Record::willChange()
{
    if (m_context)
        m_context->recordWillChange(this);
}

void Record::didChange()
{
    if (m_context)
        m_context->markChanged();
}

void Record::membersChanged()
{
    // Deleted records log no update.
    if (m_context && !m_deleted)
        m_context->m_changeLog.add(ChangeLog::Change::updated, *this);
}

void Record::adoptContextOf(const RecordPtr& other)
{
    if (!other)
        return;
    if (m_context && !other->m_context)
        m_context->insert(other);
    else if (!m_context && other->m_context)
        other->m_context->insert(shared_from_this());
}
