#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

// What to fetch of one record type: a filter, an order and a limit, each optional.
template <class T>
struct FetchDescriptor
{
    std::function<bool(const T&)> predicate;
    // Strict "comes before"; records it finds equal keep their row order.
    std::function<bool(const T&, const T&)> sortBy;
    std::optional<qsizetype> fetchLimit;
    // A numeric order (instants, amounts), much faster than sortBy on large stores; when set it
    // is used instead of sortBy. Equal keys keep their row order.
    std::function<double(const T&)> sortKey;
    bool descending = false;
};
