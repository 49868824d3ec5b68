#pragma once

#include "model/PersistentIdentifier.h"

#include <QHashFunctions>
#include <QtGlobal>

// What a row of a lazy list stands for, stable across changes: a kind and an id within it. A
// record's row takes its identifier; rows of other things (a day, a group header) take kinds of
// their own, from `firstFreeKind` on.
struct RowKey
{
    static constexpr int firstFreeKind = 100;

    int kind = 0;
    qint64 id = 0;

    static RowKey of(const PersistentIdentifier& record) { return {int(record.entity), record.rowId}; }

    friend bool operator==(const RowKey&, const RowKey&) = default;
};

inline size_t qHash(const RowKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.kind, key.id);
}
