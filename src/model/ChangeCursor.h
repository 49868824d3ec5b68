#pragma once

#include "model/ChangeSet.h"

#include <QtGlobal>

class ChangeLog;
class ModelContext;

// One consumer's place in the context's ChangeLog. A list keeps a cursor and, on the context's
// `changed` signal, takes the records that changed since its last look, so it can insert, update
// and remove single rows. A consumer that must be current before that queued signal (a sum shown
// right after a start or stop) takes synchronously at any time; nothing is handed out twice.
// The cursor sees only the changes made after it was created.
class ChangeCursor
{
public:
    explicit ChangeCursor(ModelContext& context);
    ~ChangeCursor();
    ChangeCursor(const ChangeCursor&) = delete;
    ChangeCursor& operator=(const ChangeCursor&) = delete;

    // The changes since the last take, one entry per record, and moves past them.
    ChangeSet take();

private:
    friend class ChangeLog;

    // Null once the context is gone.
    ChangeLog* m_log;
    quint64 m_position = 0;
    bool m_reset = false;
};
