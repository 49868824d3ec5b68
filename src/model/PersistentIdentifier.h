#pragma once

#include <QtGlobal>
#include <compare>
#include <functional>

enum class EntityKind { client, project, timeEntry, invoice };

// The store's identity of a record: its type and row, stable across saves and launches.
struct PersistentIdentifier
{
    EntityKind entity = EntityKind::client;
    qint64 rowId = 0;

    auto operator<=>(const PersistentIdentifier&) const = default;
};

template <>
struct std::hash<PersistentIdentifier>
{
    size_t operator()(const PersistentIdentifier& id) const noexcept
    {
        return std::hash<qint64>()(id.rowId) * 4 + static_cast<size_t>(id.entity);
    }
};
