/*
 * Keeps a window of changes from the oldest cursor's position on, numbering entries with a running
 * position so that m_start plus an offset finds each one. add appends entries, merges repeated
 * updates and turns overflow into resets. take merges one cursor's pending entries per record and
 * moves the cursor to the end, and trim drops what no cursor still needs.
 */
#include "model/ChangeLog.h"

#include "model/ChangeCursor.h"

#include <algorithm>
#include <unordered_map>

ChangeLog::~ChangeLog()
{
    for (ChangeCursor* cursor : m_cursors)
        cursor->m_log = nullptr;
}

void ChangeLog::add(Change change, Record& record)
{
    // With no cursor, or with every cursor already owed a reset, nothing is logged.
    if (m_cursors.empty() || m_idle)
        return;
    // A record edited field by field is one update, unless a cursor already has the first.
    if (change == Change::updated && !m_entries.empty() && end() > m_sealed &&
        m_entries.back().record.get() == &record && m_entries.back().change == Change::updated)
        return;
    m_entries.push_back({change, record.shared_from_this()});
    if (m_entries.size() <= limit)
        return;
    const quint64 last = end();
    // Each cursor behind the end is marked for reset and moved to the end. The log is then emptied
    // and m_start jumps ahead, so positions keep rising.
    for (ChangeCursor* cursor : m_cursors) {
        if (cursor->m_position < last) {
            cursor->m_reset = true;
            cursor->m_position = last;
        }
    }
    m_entries.clear();
    m_start = last;
    // Once every cursor awaits a reset, add stops logging until a take clears m_idle.
    m_idle =
        std::all_of(m_cursors.begin(), m_cursors.end(), [](const ChangeCursor* cursor) { return cursor->m_reset; });
}

void ChangeLog::attach(ChangeCursor* cursor)
{
    if (m_cursors.empty()) {
        // With no reader, the old entries are dropped by advancing m_start, which keeps positions
        // continuous.
        m_start += m_entries.size();
        m_entries.clear();
    }
    cursor->m_position = end();
    // Sealing at the new cursor's place keeps a later update from merging into an entry this
    // cursor will never see.
    m_sealed = cursor->m_position;
    m_cursors.push_back(cursor);
    m_idle = false;
}

void ChangeLog::detach(ChangeCursor* cursor)
{
    std::erase(m_cursors, cursor);
    trim();
}

ChangeSet ChangeLog::take(ChangeCursor* cursor)
{
    ChangeSet changes;
    changes.reset = cursor->m_reset;
    cursor->m_reset = false;
    m_idle = false;

    // Per record: whether the cursor last saw it in the store, and whether it is there now.
    struct Net
    {
        RecordPtr record;
        bool before;
        bool after;
    };
    std::vector<Net> nets;
    std::unordered_map<const Record*, size_t> slot;
    const quint64 last = end();
    for (quint64 i = cursor->m_position; i < last; ++i) {
        // The index is relative to m_start; trim keeps every entry from the slowest cursor's
        // position on.
        const Entry& entry = m_entries[static_cast<size_t>(i - m_start)];
        const auto [it, fresh] = slot.try_emplace(entry.record.get(), nets.size());
        // The first entry for a record decides before, and the last decides after. For example,
        // inserted then deleted gives false and false, and the record is left out.
        if (fresh)
            nets.push_back({entry.record, entry.change != Change::inserted, true});
        nets[it->second].after = entry.change != Change::deleted;
    }
    cursor->m_position = last;
    // Sealing here keeps a later update from merging into an entry this cursor has just taken.
    m_sealed = last;
    trim();

    for (Net& net : nets) {
        if (net.before && net.after)
            changes.updated.push_back(std::move(net.record));
        else if (net.after)
            changes.inserted.push_back(std::move(net.record));
        else if (net.before)
            changes.deleted.push_back(std::move(net.record));
    }
    return changes;
}

void ChangeLog::trim()
{
    quint64 oldest = end();
    for (const ChangeCursor* cursor : m_cursors)
        oldest = std::min(oldest, cursor->m_position);
    while (m_start < oldest) {
        m_entries.pop_front();
        ++m_start;
    }
}
