#pragma once

#include "model/ChangeSet.h"

#include <QtGlobal>
#include <deque>
#include <vector>

class ChangeCursor;

// The changes of one context for the cursors that read them. Changes are kept only while a cursor
// reads, and only from the oldest cursor's place on; each cursor's changes come out merged, one
// entry per record (see ChangeSet).
class ChangeLog
{
public:
    enum class Change { inserted, updated, deleted };

    // More changes than this waiting for one cursor are handed out as a reset (a restore, an
    // import or a large rollback): rebuilding is cheaper then, and the log stays small.
    static constexpr size_t limit = 10'000;

    ChangeLog() = default;
    // Cursors that outlive the log read nothing more.
    ~ChangeLog();
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    // The record changed. A record edited field by field is logged once per look.
    void add(Change change, Record& record);

private:
    friend class ChangeCursor;

    struct Entry
    {
        Change change;
        RecordPtr record;
    };

    void attach(ChangeCursor* cursor);
    void detach(ChangeCursor* cursor);
    ChangeSet take(ChangeCursor* cursor);
    quint64 end() const { return m_start + m_entries.size(); }
    void trim();

    std::deque<Entry> m_entries;
    // The place of the first entry kept.
    quint64 m_start = 0;
    // Changes before this were handed to a cursor or predate one; none is merged into them.
    quint64 m_sealed = 0;
    std::vector<ChangeCursor*> m_cursors;
    // Every cursor is due a reset anyway: nothing worth logging until one takes.
    bool m_idle = false;
};
