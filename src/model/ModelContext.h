#pragma once

#include "model/ChangeLog.h"
#include "model/Client.h"
#include "model/FetchDescriptor.h"
#include "model/Invoice.h"
#include "model/LoadedRecords.h"
#include "model/Project.h"
#include "model/StoreError.h"
#include "model/TimeEntry.h"
#include "model/WriteRunner.h"

#include <QObject>
#include <array>
#include <cstdint>
#include <unordered_set>

class ChangeCursor;
class SQLiteStore;

// The one main context: every record of the store in memory, the changes made since the last
// save, and the operations every screen and service uses. Queries see unsaved changes. Which
// records changed is told through a ChangeCursor; `changed` only says that something did.
class ModelContext : public QObject
{
    Q_OBJECT

public:
    // Test seam: while a flag is set, that operation fails with a StoreError.
    struct FaultInjection
    {
        bool fetch = false;
        bool count = false;
        bool save = false;
    };

    explicit ModelContext(SQLiteStore* store, QObject* parent = nullptr);
    ~ModelContext() override;

    // Puts a new record (and the detached records linked to it) into the store; no-op when it
    // is already there.
    void insert(const RecordPtr& record);
    // Deletes the record under the delete rules. A denied deletion throws and changes nothing.
    void deleteRecord(const RecordPtr& record);
    // Writes every change since the last save in one transaction. On failure the file is as
    // before and the changes stay pending. With a runner the file is written through it: the
    // batch is copied first, and changes made while it writes stay pending for the next save.
    // A save asked for meanwhile touches nothing and follows once the write has succeeded.
    void save(const WriteRunner& runner = {});
    // Saves as save() does, for edits the user has finished: a failure is not thrown but lasts in
    // saveError, where the save-failure notice shows it, and goes to the log; the changes stay
    // pending for the next save.
    void saveKeepingChanges(const WriteRunner& runner = {});
    bool isWriting() const { return m_writing; }
    // Why the last save failed; empty once a save succeeds. A library that opened read-only
    // counts as failing from the start.
    QString saveError() const { return m_saveError; }
    // A restore or import is under way; its changes must not be saved half-done.
    bool hasOpenSavepoint() const { return !m_savepoints.empty(); }
    // Undoes every unsaved change.
    void rollback();
    bool hasChanges() const { return !m_journal.empty(); }

    template <class T>
    std::vector<std::shared_ptr<T>> fetch(const FetchDescriptor<T>& descriptor = {}) const;
    template <class T>
    qsizetype fetchCount(const FetchDescriptor<T>& descriptor = {}) const;
    // The live record with this identifier, or none: found by its row, no record is scanned.
    template <class T>
    std::shared_ptr<T> record(const PersistentIdentifier& id) const;

    // Takes the records a store loaded into this context, which holds none yet.
    void adopt(LoadedRecords records);

    FaultInjection& faults() { return m_faults; }
    // The library file behind the context; none for a store in memory only.
    SQLiteStore* store() const { return m_store; }

    // Coalesces change notifications into one queued `changed`.
    void markChanged();

    // While one lives, `changed` waits, and follows once it ends: work done a piece per
    // event-loop turn (a restore) is not shown half-done, nor rebuilt after every piece.
    class ChangesHeld
    {
    public:
        explicit ChangesHeld(ModelContext& context);
        ~ChangesHeld();
        ChangesHeld(const ChangesHeld&) = delete;
        ChangesHeld& operator=(const ChangesHeld&) = delete;

    private:
        ModelContext& m_context;
    };

Q_SIGNALS:
    // Records changed (inserted, edited, deleted, rolled back). Emitted once per event-loop turn.
    void changed();
    void saveErrorChanged();

private:
    friend class ChangeCursor;
    friend class Record;
    friend class SavepointGuard;
    friend class TimeEntryIndex;

    // A point to roll back to without touching changes made before it; SavepointGuard holds one.
    struct Savepoint
    {
        size_t journalIndex = 0;
        size_t depth = 0;
        quint64 generation = 0;
    };

    Savepoint beginSavepoint();
    // Undoes only the changes made since the savepoint.
    void rollbackToSavepoint(const Savepoint& savepoint);
    void releaseSavepoint(const Savepoint& savepoint);

    struct JournalEntry
    {
        enum Kind { insert, remove, change } kind;
        RecordPtr record;
        std::shared_ptr<const void> fields;
    };

    template <class T>
    const std::vector<std::shared_ptr<T>>& table() const;
    template <class T>
    // Live records the predicate accepts, in row order; at most `limit` of them.
    std::vector<T*> matching(const FetchDescriptor<T>& descriptor, size_t limit = SIZE_MAX) const;
    void addToTable(const RecordPtr& record);
    bool isLive(const Record* record) const { return record->m_context == this && !record->m_deleted; }
    void recordWillChange(Record* record);
    void undoTo(size_t journalIndex);
    void undo(const JournalEntry& entry);
    void collectCascade(const RecordPtr& record, std::vector<RecordPtr>& closure,
                        std::unordered_set<const Record*>& seen) const;
    void compactTables();
    // Takes the records whose deletion was saved out of their tables.
    void removeFromTables(std::vector<Record*>& leaving);
    void releaseRecords();

    // A save: the journal made into rows, written (through a runner when given), then the
    // records and the journal brought up to what was written.
    struct SavePlan;
    void writeChanges(const WriteRunner& runner);
    SavePlan planSave();
    // Throws the reason the library file cannot be written, if there is one.
    void refuseUnwritableStore() const;
    // Hands the rows a slice at a time to the runner's thread, which writes them.
    void writeThrough(const WriteRunner& runner, SavePlan& plan);
    void refuseSharedInvoiceNumbers() const;
    void finishSave(SavePlan& plan);
    void keepChangesMadeWhileWriting(size_t writeEnd);
    // Insertions from `from` on learn their journal position again after the journal moved.
    void renumberInsertions(size_t from);
    void setSaveError(const QString& error);

    SQLiteStore* m_store;
    std::vector<ClientPtr> m_clients;
    std::vector<ProjectPtr> m_projects;
    std::vector<TimeEntryPtr> m_entries;
    std::vector<InvoicePtr> m_invoices;
    std::array<qint64, 4> m_nextRowId{1, 1, 1, 1};
    std::vector<JournalEntry> m_journal;
    std::vector<size_t> m_savepoints;
    quint64 m_generation = 0;
    // While a runner writes: the journal entries it writes (those before m_writeEnd), and
    // whether a save was asked for meanwhile.
    bool m_writing = false;
    size_t m_writeEnd = 0;
    bool m_saveAskedWhileWriting = false;
    bool m_undoing = false;
    bool m_changePosted = false;
    int m_changesHeld = 0;
    bool m_changeWaiting = false;
    bool m_needsCompaction = false;
    FaultInjection m_faults;
    QString m_saveError;
    // What ChangeCursors read; rollbacks log what they undo as the opposite change.
    ChangeLog m_changeLog;
};

template <>
inline const std::vector<ClientPtr>& ModelContext::table<Client>() const
{
    return m_clients;
}
template <>
inline const std::vector<ProjectPtr>& ModelContext::table<Project>() const
{
    return m_projects;
}
template <>
inline const std::vector<TimeEntryPtr>& ModelContext::table<TimeEntry>() const
{
    return m_entries;
}
template <>
inline const std::vector<InvoicePtr>& ModelContext::table<Invoice>() const
{
    return m_invoices;
}

template <class T>
std::vector<T*> ModelContext::matching(const FetchDescriptor<T>& descriptor, size_t limit) const
{
    std::vector<T*> hits;
    for (const auto& record : table<T>()) {
        if (hits.size() == limit)
            break;
        if (isLive(record.get()) && (!descriptor.predicate || descriptor.predicate(*record)))
            hits.push_back(record.get());
    }
    return hits;
}

template <class T>
std::vector<std::shared_ptr<T>> ModelContext::fetch(const FetchDescriptor<T>& descriptor) const
{
    if (m_faults.fetch)
        throw StoreError(QStringLiteral("The fetch failed (injected fault)."));
    auto limitFor = [&descriptor](size_t available) {
        if (!descriptor.fetchLimit)
            return available;
        return std::min(available, static_cast<size_t>(std::max<qsizetype>(0, *descriptor.fetchLimit)));
    };
    std::vector<T*> hits;
    if (descriptor.sortKey) {
        // One pass reads each record once; the selection then runs on a compact array, so a small
        // limit stays linear even when rows arrive in the wanted order.
        struct Keyed
        {
            double key;
            T* record;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(table<T>().size());
        for (const auto& record : table<T>()) {
            if (isLive(record.get()) && (!descriptor.predicate || descriptor.predicate(*record)))
                keyed.push_back({descriptor.sortKey(*record), record.get()});
        }
        const bool descending = descriptor.descending;
        auto before = [descending](const Keyed& a, const Keyed& b) {
            if (a.key != b.key)
                return descending ? a.key > b.key : a.key < b.key;
            return a.record->persistentModelID() < b.record->persistentModelID();
        };
        const size_t limit = limitFor(keyed.size());
        const auto cut = keyed.begin() + static_cast<std::ptrdiff_t>(limit);
        if (limit < keyed.size())
            std::nth_element(keyed.begin(), cut, keyed.end(), before);
        std::sort(keyed.begin(), cut, before);
        hits.reserve(limit);
        for (size_t i = 0; i < limit; ++i)
            hits.push_back(keyed[i].record);
    } else {
        // Without an order the first records found are the result.
        hits = matching(descriptor, descriptor.sortBy ? SIZE_MAX : limitFor(SIZE_MAX));
        const size_t limit = limitFor(hits.size());
        if (descriptor.sortBy) {
            // Row order breaks ties so results never depend on the sort algorithm.
            auto before = [&](const T* a, const T* b) {
                if (descriptor.sortBy(*a, *b))
                    return true;
                if (descriptor.sortBy(*b, *a))
                    return false;
                return a->persistentModelID() < b->persistentModelID();
            };
            const auto cut = hits.begin() + static_cast<std::ptrdiff_t>(limit);
            if (limit < hits.size())
                std::nth_element(hits.begin(), cut, hits.end(), before);
            std::sort(hits.begin(), cut, before);
        }
        hits.resize(limit);
    }
    std::vector<std::shared_ptr<T>> result;
    result.reserve(hits.size());
    for (T* record : hits)
        result.push_back(std::static_pointer_cast<T>(record->shared_from_this()));
    return result;
}

template <class T>
std::shared_ptr<T> ModelContext::record(const PersistentIdentifier& id) const
{
    if (m_faults.fetch)
        throw StoreError(QStringLiteral("The fetch failed (injected fault)."));
    // Tables are in row order.
    const auto& rows = table<T>();
    const auto it = std::lower_bound(rows.begin(), rows.end(), id.rowId, Record::RowOrder{});
    if (it == rows.end() || (*it)->persistentModelID() != id || !isLive(it->get()))
        return nullptr;
    return *it;
}

template <class T>
qsizetype ModelContext::fetchCount(const FetchDescriptor<T>& descriptor) const
{
    if (m_faults.count)
        throw StoreError(QStringLiteral("The count failed (injected fault)."));
    qsizetype count = 0;
    for (const auto& record : table<T>()) {
        if (isLive(record.get()) && (!descriptor.predicate || descriptor.predicate(*record)))
            ++count;
    }
    if (descriptor.fetchLimit)
        count = std::min(count, std::max<qsizetype>(0, *descriptor.fetchLimit));
    return count;
}
