#pragma once

#include "model/Record.h"
#include "model/SaveBatch.h"

#include <cstddef>
#include <utility>
#include <vector>

// The rows of one save in the order they are written, copied out of their records a slice at a
// time; on the main thread, where the records live.
class SaveRowSource
{
public:
    static constexpr size_t sliceRows = 10'000;

    // Room for `rows` rows made at once: a restore's million rows, grown step by step, would be
    // copied and faulted in again and again.
    void reserve(size_t rows);
    void add(SaveBatch::Kind kind, const Record* record) { m_rows.emplace_back(kind, record); }

    // The next rows, none once every row was handed out.
    SaveBatch slice();
    bool exhausted() const { return m_next == m_rows.size(); }

private:
    std::vector<std::pair<SaveBatch::Kind, const Record*>> m_rows;
    size_t m_next = 0;
};
