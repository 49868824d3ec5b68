#include "model/ModelContext.h"

#include "model/ChangeCursor.h"
#include "model/SqliteStore.h"

#include <QSet>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

ModelContext::ModelContext(SqliteStore* store, QObject* parent) : QObject(parent), m_store(store)
{
    if (!m_store)
        return;
    try {
        m_store->load(*this);
    } catch (...) {
        // The records read before the failure would keep each other alive through their links.
        releaseRecords();
        throw;
    }
    m_saveError = m_store->writeProblem();
}

ModelContext::~ModelContext()
{
    for (ChangeCursor* cursor : m_cursors)
        cursor->m_context = nullptr;
    m_cursors.clear();
    releaseRecords();
}

void ModelContext::releaseRecords()
{
    // Records may outlive the context in their holders; they leave it without links so shared
    // ownership never forms cycles.
    auto release = [this](auto& table) {
        for (const auto& record : table) {
            Record& r = *record;
            if (r.m_context == this) {
                r.m_context = nullptr;
                r.detachLinks();
            }
        }
    };
    release(m_clients);
    release(m_projects);
    release(m_entries);
    release(m_invoices);
}

void ModelContext::addToTable(const RecordPtr& record)
{
    switch (record->entity()) {
    case EntityKind::Client:
        m_clients.push_back(std::static_pointer_cast<Client>(record));
        break;
    case EntityKind::Project:
        m_projects.push_back(std::static_pointer_cast<Project>(record));
        break;
    case EntityKind::TimeEntry:
        m_entries.push_back(std::static_pointer_cast<TimeEntry>(record));
        break;
    case EntityKind::Invoice:
        m_invoices.push_back(std::static_pointer_cast<Invoice>(record));
        break;
    }
}

void ModelContext::insert(const RecordPtr& record)
{
    if (!record || record->m_context)
        return;
    // Lists are in row order: leave them under the old row, rejoin under the new one.
    record->leaveInverseLists();
    record->m_context = this;
    record->m_rowId = m_nextRowId[static_cast<size_t>(record->entity())]++;
    record->m_deleted = false;
    record->m_persisted = false;
    m_journal.push_back({JournalEntry::Insert, record, nullptr});
    record->m_insertSerial = m_journal.size();
    addToTable(record);
    logChange(LoggedChange::Insert, record.get());
    record->rejoinInverseLists();
    std::vector<RecordPtr> related;
    record->forEachRelated([&related](const RecordPtr& r) {
        if (!r->m_context)
            related.push_back(r);
    });
    for (const auto& r : related)
        insert(r);
    markChanged();
}

void ModelContext::recordWillChange(Record* record)
{
    if (m_undoing || record->m_context != this)
        return;
    logChange(LoggedChange::Update, record);
    // A record inserted after the innermost savepoint is undone by undoing its insertion.
    const size_t floor = m_savepoints.empty() ? 0 : m_savepoints.back();
    if (record->m_insertSerial > floor)
        return;
    m_journal.push_back({JournalEntry::Change, record->shared_from_this(), record->captureFields()});
}

void ModelContext::collectCascade(const RecordPtr& record, std::vector<RecordPtr>& closure,
                                  std::unordered_set<const Record*>& seen) const
{
    if (record->m_deleted || !seen.insert(record.get()).second)
        return;
    closure.push_back(record);
    for (const auto& target : record->cascadeTargets())
        collectCascade(target, closure, seen);
}

void ModelContext::deleteRecord(const RecordPtr& record)
{
    if (!record || record->m_context != this || record->m_deleted)
        return;
    std::vector<RecordPtr> closure;
    std::unordered_set<const Record*> seen;
    collectCascade(record, closure, seen);
    // Deny is decided before anything changes, so a refused delete leaves no trace.
    for (const auto& r : closure) {
        const QString reason = r->denyReason();
        if (!reason.isEmpty())
            throw StoreError(reason);
    }
    for (const auto& r : closure)
        r->nullifyInverses();
    for (const auto& r : closure) {
        logChange(LoggedChange::Delete, r.get());
        r->m_deleted = true;
    }
    // The closure lists each owner's members in row order. Leaving from the last takes every
    // record off the end of its owner's list, and undoing (last in, first out) appends them again.
    for (auto it = closure.rbegin(); it != closure.rend(); ++it) {
        m_journal.push_back({JournalEntry::Delete, *it, nullptr});
        (*it)->leaveInverseLists();
    }
    markChanged();
}

void ModelContext::save()
{
    try {
        writeChanges();
    } catch (const StoreError& error) {
        setSaveError(error.message());
        throw;
    }
    setSaveError(QString());
}

void ModelContext::setSaveError(const QString& error)
{
    if (error == m_saveError)
        return;
    m_saveError = error;
    Q_EMIT saveErrorChanged();
}

void ModelContext::writeChanges()
{
    if (m_faults.save)
        throw StoreError(QStringLiteral("The save failed (injected fault)."));
    if (m_journal.empty()) {
        // A library that cannot be written stays a problem with nothing to write.
        if (m_store && !m_saveError.isEmpty()) {
            if (const QString problem = m_store->writeProblem(); !problem.isEmpty())
                throw StoreError(problem);
        }
        return;
    }

    SaveBatch batch;
    std::vector<Record*> leaving;
    std::vector<Record*> staying;
    std::unordered_set<Record*> seen;
    for (const auto& entry : m_journal) {
        Record* r = entry.record.get();
        if (r->m_context != this || !seen.insert(r).second)
            continue;
        if (r->m_deleted) {
            if (r->m_persisted)
                batch.deletes.push_back(entry.record);
            leaving.push_back(r);
        } else {
            (r->m_persisted ? batch.updates : batch.inserts).push_back(entry.record);
            staying.push_back(r);
        }
    }
    if (m_store) {
        m_store->write(batch);
    } else if (std::any_of(m_journal.begin(), m_journal.end(),
                           [](const JournalEntry& e) { return e.record->entity() == EntityKind::Invoice; })) {
        // Without a file there is no UNIQUE constraint; two invoices never share a number.
        QSet<QString> numbers;
        for (const auto& invoice : m_invoices) {
            if (!isLive(invoice.get()))
                continue;
            const qsizetype before = numbers.size();
            numbers.insert(invoice->number());
            if (numbers.size() == before)
                throw StoreError(QStringLiteral("Two invoices have the number \"%1\".").arg(invoice->number()));
        }
    }

    for (Record* r : staying) {
        r->m_persisted = true;
        r->m_insertSerial = 0;
    }
    for (Record* r : leaving) {
        r->m_context = nullptr;
        r->m_insertSerial = 0;
        r->detachLinks();
    }
    m_journal.clear();
    m_savepoints.clear();
    ++m_generation;
    if (!leaving.empty())
        compactTables();
}

void ModelContext::rollback()
{
    if (m_journal.empty())
        return;
    undoTo(0);
    m_savepoints.clear();
    ++m_generation;
    markChanged();
}

ModelContext::Savepoint ModelContext::beginSavepoint()
{
    m_savepoints.push_back(m_journal.size());
    return {m_journal.size(), m_savepoints.size(), m_generation};
}

void ModelContext::rollbackToSavepoint(const Savepoint& savepoint)
{
    if (savepoint.generation != m_generation || savepoint.depth > m_savepoints.size())
        return;
    m_savepoints.resize(savepoint.depth - 1);
    if (savepoint.journalIndex < m_journal.size()) {
        undoTo(savepoint.journalIndex);
        markChanged();
    }
}

void ModelContext::releaseSavepoint(const Savepoint& savepoint)
{
    if (savepoint.generation != m_generation || savepoint.depth > m_savepoints.size())
        return;
    m_savepoints.resize(savepoint.depth - 1);
}

void ModelContext::undoTo(size_t journalIndex)
{
    m_undoing = true;
    while (m_journal.size() > journalIndex) {
        JournalEntry entry = std::move(m_journal.back());
        m_journal.pop_back();
        undo(entry);
    }
    m_undoing = false;
}

void ModelContext::undo(const JournalEntry& entry)
{
    Record* r = entry.record.get();
    switch (entry.kind) {
    case JournalEntry::Insert:
        logChange(LoggedChange::Delete, r);
        r->m_context = nullptr;
        r->m_insertSerial = 0;
        r->detachLinks();
        m_needsCompaction = true;
        break;
    case JournalEntry::Delete:
        r->m_deleted = false;
        logChange(LoggedChange::Insert, r);
        r->rejoinInverseLists();
        break;
    case JournalEntry::Change:
        logChange(LoggedChange::Update, r);
        r->restoreFields(entry.fields.get());
        break;
    }
    if (m_needsCompaction && m_journal.empty())
        compactTables();
}

void ModelContext::compactTables()
{
    auto compact = [this](auto& table) {
        std::erase_if(table, [this](const auto& r) { return r->m_context != this; });
    };
    compact(m_clients);
    compact(m_projects);
    compact(m_entries);
    compact(m_invoices);
    m_needsCompaction = false;
}

void ModelContext::markChanged()
{
    if (m_changePosted)
        return;
    m_changePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_changePosted = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

void ModelContext::logChange(LoggedChange::Kind kind, Record* record)
{
    if (m_cursors.empty() || m_changeLogIdle)
        return;
    // A record edited field by field is one update, unless a cursor already has the first.
    if (kind == LoggedChange::Update && !m_changeLog.empty() && changeLogEnd() > m_changeLogSealed
        && m_changeLog.back().record.get() == record && m_changeLog.back().kind == LoggedChange::Update)
        return;
    m_changeLog.push_back({kind, record->shared_from_this()});
    if (m_changeLog.size() <= changeLogLimit)
        return;
    const quint64 end = changeLogEnd();
    for (ChangeCursor* cursor : m_cursors) {
        if (cursor->m_position < end) {
            cursor->m_reset = true;
            cursor->m_position = end;
        }
    }
    m_changeLog.clear();
    m_changeLogStart = end;
    m_changeLogIdle =
        std::all_of(m_cursors.begin(), m_cursors.end(), [](const ChangeCursor* cursor) { return cursor->m_reset; });
}

void ModelContext::attachCursor(ChangeCursor* cursor)
{
    if (m_cursors.empty()) {
        m_changeLogStart += m_changeLog.size();
        m_changeLog.clear();
    }
    cursor->m_position = changeLogEnd();
    m_changeLogSealed = cursor->m_position;
    m_cursors.push_back(cursor);
    m_changeLogIdle = false;
}

void ModelContext::detachCursor(ChangeCursor* cursor)
{
    std::erase(m_cursors, cursor);
    trimChangeLog();
}

ChangeSet ModelContext::takeChanges(ChangeCursor* cursor)
{
    ChangeSet changes;
    changes.reset = cursor->m_reset;
    cursor->m_reset = false;
    m_changeLogIdle = false;

    // Per record: whether the cursor last saw it in the store, and whether it is there now.
    struct Net
    {
        RecordPtr record;
        bool before;
        bool after;
    };
    std::vector<Net> nets;
    std::unordered_map<const Record*, size_t> slot;
    const quint64 end = changeLogEnd();
    for (quint64 i = cursor->m_position; i < end; ++i) {
        const LoggedChange& change = m_changeLog[static_cast<size_t>(i - m_changeLogStart)];
        const auto [it, fresh] = slot.try_emplace(change.record.get(), nets.size());
        if (fresh)
            nets.push_back({change.record, change.kind != LoggedChange::Insert, true});
        nets[it->second].after = change.kind != LoggedChange::Delete;
    }
    cursor->m_position = end;
    m_changeLogSealed = end;
    trimChangeLog();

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

void ModelContext::trimChangeLog()
{
    quint64 oldest = changeLogEnd();
    for (const ChangeCursor* cursor : m_cursors)
        oldest = std::min(oldest, cursor->m_position);
    while (m_changeLogStart < oldest) {
        m_changeLog.pop_front();
        ++m_changeLogStart;
    }
}
