#pragma once

#include "model/Record.h"

#include <algorithm>
#include <memory>
#include <vector>

// What changed in the store between two looks, one entry per record: inserted, updated or
// deleted, each list in the order the records first changed. A record inserted and deleted in
// between appears nowhere. A record counts as updated when a field of its own changed or when
// one of its to-many lists gained or lost a member. `reset` means too much changed to list:
// treat every record as changed and rebuild.
struct ChangeSet
{
    bool reset = false;
    std::vector<RecordPtr> inserted;
    std::vector<RecordPtr> updated;
    std::vector<RecordPtr> deleted;

    bool isEmpty() const { return !reset && inserted.empty() && updated.empty() && deleted.empty(); }

    // Whether a record of type T may have changed: one is listed, or everything counts after a reset.
    template <class T>
    bool touches() const
    {
        auto ofT = [](const RecordPtr& record) { return dynamic_cast<const T*>(record.get()) != nullptr; };
        return reset || std::any_of(inserted.begin(), inserted.end(), ofT) ||
               std::any_of(updated.begin(), updated.end(), ofT) || std::any_of(deleted.begin(), deleted.end(), ofT);
    }

    // The records of one type among `records`.
    template <class T>
    static std::vector<std::shared_ptr<T>> ofType(const std::vector<RecordPtr>& records)
    {
        std::vector<std::shared_ptr<T>> result;
        for (const RecordPtr& record : records) {
            if (auto typed = std::dynamic_pointer_cast<T>(record))
                result.push_back(std::move(typed));
        }
        return result;
    }
};
