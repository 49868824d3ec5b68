#pragma once

#include "model/PersistentIdentifier.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ModelContext;
class Record;
// The columns a record is stored in; see StoredColumns.h.
template <class R>
struct StoredColumns;
using RecordPtr = std::shared_ptr<Record>;

// Base of the four persistent record types. The context holds one object per record; holders
// share it. A deleted record stays a valid object: isDeleted() until the deletion is saved, then
// it has no context.
class Record : public std::enable_shared_from_this<Record>
{
public:
    virtual ~Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    virtual EntityKind entity() const = 0;
    PersistentIdentifier persistentModelID() const { return {entity(), m_rowId}; }
    ModelContext* modelContext() const { return m_context; }
    bool isDeleted() const { return m_deleted; }

protected:
    Record() = default;

    // Every field write goes through here: nothing happens unless the value really changes.
    template <class V>
    void assign(V& field, const V& value)
    {
        if (field == value)
            return;
        willChange();
        field = value;
        didChange();
    }

    void willChange();
    void didChange();
    // Puts a detached record into the context of a record it is being linked to (or the other
    // way round), so links never join two stores.
    void adoptContextOf(const RecordPtr& other);
    // Only records in a context appear in their targets' lists: records that were never inserted
    // link one way, so they cannot keep each other alive. Inserting one joins the lists.
    bool isLinkable() const { return !m_deleted && m_context; }

    // A to-one setter: joins the target's context, records the old state, moves this record from
    // the old target's `list` to the new one's and announces the change.
    template <class Self, class Target>
    void setLink(std::shared_ptr<Target>& field, const std::shared_ptr<Target>& target,
                 std::vector<std::shared_ptr<Self>> Target::*list)
    {
        if (field == target)
            return;
        adoptContextOf(target);
        willChange();
        relink(field, target, list);
        didChange();
    }

    // Points `field` at `target`, keeping both targets' lists in step (no journal, no signal).
    template <class Self, class Target>
    void relink(std::shared_ptr<Target>& field, const std::shared_ptr<Target>& target,
                std::vector<std::shared_ptr<Self>> Target::*list)
    {
        if (isLinkable())
            leaveList(field, list);
        field = target;
        if (isLinkable())
            joinList(field, list);
    }

    // A target whose list gains or loses a member has changed too (its counts and sums did).
    template <class Self, class Target>
    void leaveList(const std::shared_ptr<Target>& target, std::vector<std::shared_ptr<Self>> Target::*list)
    {
        if (target && removeFrom((*target).*list, this))
            static_cast<Record&>(*target).membersChanged();
    }

    template <class Self, class Target>
    void joinList(const std::shared_ptr<Target>& target, std::vector<std::shared_ptr<Self>> Target::*list)
    {
        if (target && insertSorted((*target).*list, std::static_pointer_cast<Self>(shared_from_this())))
            static_cast<Record&>(*target).membersChanged();
    }

    // Whether the record was not yet in the list.
    template <class T>
    static bool insertSorted(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& record)
    {
        if (list.empty() || list.back()->m_rowId < record->m_rowId) {
            list.push_back(record);
            return true;
        }
        auto it = std::lower_bound(list.begin(), list.end(), record,
                                   [](const auto& a, const auto& b) { return a->m_rowId < b->m_rowId; });
        if (it != list.end() && *it == record)
            return false;
        list.insert(it, record);
        return true;
    }

    // Lists are in row order, so the record is found by its row; removing from the back (as
    // releasing a whole list does) moves nothing. Whether the record was in the list.
    template <class T>
    static bool removeFrom(std::vector<std::shared_ptr<T>>& list, const Record* record)
    {
        auto [first, last] = std::equal_range(list.begin(), list.end(), record->m_rowId, RowOrder{});
        auto it = std::find_if(first, last, [record](const auto& r) { return r.get() == record; });
        if (it == last)
            return false;
        list.erase(it);
        return true;
    }

    struct RowOrder
    {
        template <class P>
        bool operator()(const P& r, qint64 row) const
        {
            return r->m_rowId < row;
        }
        template <class P>
        bool operator()(qint64 row, const P& r) const
        {
            return row < r->m_rowId;
        }
    };

private:
    friend class ModelContext;
    friend class SQLiteStore;

    // Field state for rollback.
    virtual std::shared_ptr<const void> captureFields() const = 0;
    virtual void restoreFields(const void* fields) = 0;
    // Records this one links to, both ways, for inserting a linked graph at once.
    virtual void forEachRelated(const std::function<void(const RecordPtr&)>& visit) const = 0;
    // Records deleted together with this one.
    virtual std::vector<RecordPtr> cascadeTargets() const { return {}; }
    // A reason this record may not be deleted now, or empty.
    virtual QString denyReason() const { return {}; }
    // Applies the nullify rules before the record is deleted.
    virtual void nullifyInverses() {}
    // Leaves (or rejoins) the lists of the records this one links to.
    virtual void leaveInverseLists() = 0;
    virtual void rejoinInverseLists() = 0;
    // Drops every link when the record leaves its context for good.
    virtual void detachLinks() = 0;
    void membersChanged();

    ModelContext* m_context = nullptr;
    qint64 m_rowId = 0;
    // Journal position + 1 of the insertion in the unsaved batch, 0 when saved or detached. Four
    // bytes, beside the flags below (no journal holds four billion changes).
    std::uint32_t m_insertSerial = 0;
    // Last, so a record type's own small fields can fill the padding after them.
    bool m_deleted = false;
    bool m_persisted = false;
};
