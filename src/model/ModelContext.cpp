#include "model/ModelContext.h"

#include "model/HugePages.h"
#include "model/SQLiteStore.h"
#include "model/SaveHandover.h"
#include "model/SaveRowSource.h"

#include <QDebug>
#include <QSet>
#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

namespace {

// Records ordered by entity alone, for finding each entity's run in a list sorted by identifier.
struct EntityOrder
{
    bool operator()(const Record* r, EntityKind entity) const { return r->entity() < entity; }
    bool operator()(EntityKind entity, const Record* r) const { return entity < r->entity(); }
};

} // namespace

// What one save writes, made from the journal entries before `written`: the rows, the records
// it marks saved, and those leaving the context.
struct ModelContext::SavePlan
{
    SaveRowSource rows;
    std::vector<Record*> updates;
    std::vector<Record*> inserts;
    std::vector<Record*> leaving;
    size_t written = 0;
};

ModelContext::ModelContext(SQLiteStore* store, QObject* parent) : QObject(parent), m_store(store)
{
    if (!m_store)
        return;
    adopt(m_store->load());
    m_saveError = m_store->writeProblem();
}

ModelContext::~ModelContext()
{
    releaseRecords();
}

void ModelContext::releaseRecords()
{
    // Records may outlive the context in their holders; they leave it without links so shared
    // ownership never forms cycles. The owners drop their lists first: an entry leaving its
    // invoice's list one by one would shift the rest of that list each time.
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
    release(m_invoices);
    release(m_entries);
}

void ModelContext::adopt(LoadedRecords records)
{
    const auto take = [this](auto& table, auto& loaded) {
        for (const auto& record : loaded)
            record->m_context = this;
        // Loaded in row order: the last row is the highest.
        if (!loaded.empty()) {
            auto& next = m_nextRowId[static_cast<size_t>(loaded.back()->entity())];
            next = std::max(next, loaded.back()->m_rowId + 1);
        }
        table = std::move(loaded);
    };
    take(m_clients, records.clients);
    take(m_projects, records.projects);
    take(m_entries, records.entries);
    take(m_invoices, records.invoices);
}

void ModelContext::addToTable(const RecordPtr& record)
{
    switch (record->entity()) {
    case EntityKind::client:
        m_clients.push_back(std::static_pointer_cast<Client>(record));
        break;
    case EntityKind::project:
        m_projects.push_back(std::static_pointer_cast<Project>(record));
        break;
    case EntityKind::timeEntry:
        m_entries.push_back(std::static_pointer_cast<TimeEntry>(record));
        break;
    case EntityKind::invoice:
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
    m_journal.push_back({JournalEntry::insert, record, nullptr});
    record->m_insertSerial = std::uint32_t(m_journal.size());
    addToTable(record);
    m_changeLog.add(ChangeLog::Change::inserted, *record);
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
    m_changeLog.add(ChangeLog::Change::updated, *record);
    // A record inserted after the innermost savepoint is undone by undoing its insertion. One
    // being written is saved again.
    size_t floor = m_savepoints.empty() ? 0 : m_savepoints.back();
    if (m_writing)
        floor = std::max(floor, m_writeEnd);
    if (record->m_insertSerial > floor)
        return;
    m_journal.push_back({JournalEntry::change, record->shared_from_this(), record->captureFields()});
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
        m_changeLog.add(ChangeLog::Change::deleted, *r);
        r->m_deleted = true;
    }
    // The closure lists each owner's members in row order. Leaving from the last takes every
    // record off the end of its owner's list, and undoing (last in, first out) appends them again.
    for (auto it = closure.rbegin(); it != closure.rend(); ++it) {
        m_journal.push_back({JournalEntry::remove, *it, nullptr});
        (*it)->leaveInverseLists();
    }
    markChanged();
}

void ModelContext::save(const WriteRunner& runner)
{
    if (m_writing) {
        // The connection is busy on another thread; what changed meanwhile follows the write.
        m_saveAskedWhileWriting = true;
        return;
    }
    try {
        writeChanges(runner);
    } catch (const StoreError& error) {
        // A save asked for during a failed write is the retry's to make.
        m_saveAskedWhileWriting = false;
        setSaveError(error.message());
        throw;
    }
    setSaveError(QString());
    if (std::exchange(m_saveAskedWhileWriting, false)) {
        try {
            writeChanges({});
        } catch (const StoreError& error) {
            setSaveError(error.message());
        }
    }
}

void ModelContext::saveKeepingChanges(const WriteRunner& runner)
{
    try {
        save(runner);
    } catch (const StoreError& error) {
        qWarning().noquote() << QStringLiteral("Pellwick: save failed: ") + error.message();
    }
}

void ModelContext::setSaveError(const QString& error)
{
    if (error == m_saveError)
        return;
    m_saveError = error;
    Q_EMIT saveErrorChanged();
}

void ModelContext::writeChanges(const WriteRunner& runner)
{
    if (m_faults.save)
        throw StoreError(QStringLiteral("The save failed (injected fault)."));
    if (m_journal.empty()) {
        // A library that cannot be written stays a problem with nothing to write.
        if (m_store && !m_saveError.isEmpty())
            refuseUnwritableStore();
        return;
    }
    SavePlan plan = planSave();
    if (m_store) {
        refuseUnwritableStore();
        if (runner)
            writeThrough(runner, plan);
        else
            m_store->write([&plan] { return plan.rows.slice(); });
    } else {
        refuseSharedInvoiceNumbers();
    }
    finishSave(plan);
}

ModelContext::SavePlan ModelContext::planSave()
{
    // Each record once, at its first entry; a record inserted since the last save has its
    // insertion first, so only saved records need looking up.
    SavePlan plan;
    plan.written = m_journal.size();
    plan.rows.reserve(plan.written);
    reserveToFill(plan.inserts, plan.written);
    std::unordered_set<Record*> seen;
    for (size_t i = 0; i < plan.written; ++i) {
        Record* r = m_journal[i].record.get();
        if (r->m_context != this)
            continue;
        if (r->m_insertSerial ? r->m_insertSerial != i + 1 : !seen.insert(r).second)
            continue;
        if (r->m_deleted) {
            if (r->m_persisted)
                plan.rows.add(SaveBatch::Kind::remove, r);
            plan.leaving.push_back(r);
        } else {
            (r->m_persisted ? plan.updates : plan.inserts).push_back(r);
        }
    }
    for (Record* r : plan.updates)
        plan.rows.add(SaveBatch::Kind::update, r);
    for (Record* r : plan.inserts)
        plan.rows.add(SaveBatch::Kind::insert, r);
    return plan;
}

void ModelContext::refuseUnwritableStore() const
{
    if (const QString problem = m_store->writeProblem(); !problem.isEmpty())
        throw StoreError(problem);
}

void ModelContext::writeThrough(const WriteRunner& runner, SavePlan& plan)
{
    m_writing = true;
    m_writeEnd = plan.written;
    auto handover = std::make_shared<SaveHandover>(std::move(plan.rows));
    handover->refill();
    try {
        runner([this, store = m_store, handover] {
            store->write([this, &handover] {
                // Refilled on this thread, where the records live.
                QMetaObject::invokeMethod(
                    this, [handover] { handover->refill(); }, Qt::QueuedConnection);
                return handover->take();
            });
        });
    } catch (...) {
        handover->end();
        m_writing = false;
        keepChangesMadeWhileWriting(plan.written);
        throw;
    }
    handover->end();
    m_writing = false;
}

void ModelContext::refuseSharedInvoiceNumbers() const
{
    // Without a file there is no UNIQUE constraint; two invoices never share a number.
    if (std::none_of(m_journal.begin(), m_journal.end(),
                     [](const JournalEntry& e) { return e.record->entity() == EntityKind::invoice; }))
        return;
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

void ModelContext::finishSave(SavePlan& plan)
{
    for (auto* list : {&plan.updates, &plan.inserts}) {
        for (Record* r : *list) {
            r->m_persisted = true;
            r->m_insertSerial = 0;
        }
    }
    for (Record* r : plan.leaving) {
        r->m_context = nullptr;
        r->m_insertSerial = 0;
        r->detachLinks();
    }
    // Changes made while the batch was written stay for the next save.
    m_journal.erase(m_journal.begin(), m_journal.begin() + static_cast<std::ptrdiff_t>(plan.written));
    renumberInsertions(0);
    m_savepoints.clear();
    ++m_generation;
    if (!plan.leaving.empty()) {
        if (m_needsCompaction)
            compactTables();
        else
            removeFromTables(plan.leaving);
    }
}

void ModelContext::renumberInsertions(size_t from)
{
    for (size_t i = from; i < m_journal.size(); ++i) {
        if (m_journal[i].kind == JournalEntry::insert)
            m_journal[i].record->m_insertSerial = std::uint32_t(i + 1);
    }
}

void ModelContext::keepChangesMadeWhileWriting(size_t writeEnd)
{
    // The operation that asked for the write (a restore, an import) undoes its own changes when
    // the write fails; changes made by others meanwhile survive that unless they build on its
    // records: those move before its savepoint.
    if (m_journal.size() == writeEnd || m_savepoints.empty() || m_savepoints.back() > writeEnd)
        return;
    const size_t floor = m_savepoints.back();
    std::unordered_set<const Record*> operation;
    for (size_t i = floor; i < writeEnd; ++i)
        operation.insert(m_journal[i].record.get());
    std::vector<JournalEntry> independent;
    std::vector<JournalEntry> dependent;
    for (size_t i = writeEnd; i < m_journal.size(); ++i) {
        JournalEntry& entry = m_journal[i];
        bool builds = operation.contains(entry.record.get());
        entry.record->forEachRelated([&](const RecordPtr& r) { builds = builds || operation.contains(r.get()); });
        if (builds)
            operation.insert(entry.record.get());
        (builds ? dependent : independent).push_back(std::move(entry));
    }
    m_journal.resize(writeEnd);
    m_journal.insert(m_journal.begin() + static_cast<std::ptrdiff_t>(floor),
                     std::make_move_iterator(independent.begin()), std::make_move_iterator(independent.end()));
    m_journal.insert(m_journal.end(), std::make_move_iterator(dependent.begin()),
                     std::make_move_iterator(dependent.end()));
    m_savepoints.back() += independent.size();
    renumberInsertions(floor);
}

void ModelContext::rollback()
{
    // What a runner is writing stays; only the changes made since it began are undone.
    const size_t keep = m_writing ? m_writeEnd : 0;
    if (m_journal.size() <= keep)
        return;
    undoTo(keep);
    if (m_writing) {
        while (!m_savepoints.empty() && m_savepoints.back() > keep)
            m_savepoints.pop_back();
    } else {
        m_savepoints.clear();
        ++m_generation;
    }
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
    // Changes made while a failed write ran may have been moved before it (see
    // keepChangesMadeWhileWriting); what a runner is writing is never undone under it.
    const size_t index = std::max(m_savepoints[savepoint.depth - 1], m_writing ? m_writeEnd : 0);
    m_savepoints.resize(savepoint.depth - 1);
    if (index < m_journal.size()) {
        undoTo(index);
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
    case JournalEntry::insert:
        m_changeLog.add(ChangeLog::Change::deleted, *r);
        r->m_context = nullptr;
        r->m_insertSerial = 0;
        r->detachLinks();
        m_needsCompaction = true;
        break;
    case JournalEntry::remove:
        r->m_deleted = false;
        m_changeLog.add(ChangeLog::Change::inserted, *r);
        r->rejoinInverseLists();
        break;
    case JournalEntry::change:
        m_changeLog.add(ChangeLog::Change::updated, *r);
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

void ModelContext::removeFromTables(std::vector<Record*>& leaving)
{
    // Both in row order: the first record leaving a table is found by its row, the others by
    // address as the rows after it move up, so the records staying (a million, spread over
    // memory) are not read. The records leaving are read only before any goes: the table may
    // hold the last reference.
    std::sort(leaving.begin(), leaving.end(),
              [](const Record* a, const Record* b) { return a->persistentModelID() < b->persistentModelID(); });
    struct Span
    {
        std::vector<Record*>::const_iterator begin, end;
        qint64 firstRow = 0;
    };
    std::array<Span, 4> spans;
    for (size_t kind = 0; kind < spans.size(); ++kind) {
        const auto entity = static_cast<EntityKind>(kind);
        auto [begin, end] = std::equal_range(leaving.cbegin(), leaving.cend(), entity, EntityOrder{});
        spans[kind] = {begin, end, begin == end ? 0 : (*begin)->m_rowId};
    }
    auto remove = [](auto& table, const Span& span) {
        if (span.begin == span.end)
            return;
        auto next = span.begin;
        auto kept = std::lower_bound(table.begin(), table.end(), span.firstRow, Record::RowOrder{});
        for (auto it = kept; it != table.end(); ++it) {
            if (next != span.end && it->get() == *next) {
                ++next;
                continue;
            }
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
        table.erase(kept, table.end());
    };
    remove(m_clients, spans[static_cast<size_t>(EntityKind::client)]);
    remove(m_projects, spans[static_cast<size_t>(EntityKind::project)]);
    remove(m_entries, spans[static_cast<size_t>(EntityKind::timeEntry)]);
    remove(m_invoices, spans[static_cast<size_t>(EntityKind::invoice)]);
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
            if (m_changesHeld > 0)
                m_changeWaiting = true;
            else
                Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

ModelContext::ChangesHeld::ChangesHeld(ModelContext& context) : m_context(context)
{
    ++m_context.m_changesHeld;
}

ModelContext::ChangesHeld::~ChangesHeld()
{
    if (--m_context.m_changesHeld == 0 && std::exchange(m_context.m_changeWaiting, false))
        m_context.markChanged();
}
