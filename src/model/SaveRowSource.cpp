/*
 * Hands out the queued rows in order, at most sliceRows at a time. The records are read through
 * raw pointers, so they must outlive the source.
 */
#include "model/SaveRowSource.h"

#include "model/HugePages.h"
#include "model/SQLiteStore.h"

#include <algorithm>

void SaveRowSource::reserve(size_t rows)
{
    reserveToFill(m_rows, rows);
}

SaveBatch SaveRowSource::slice()
{
    SaveBatch batch;
    // For example, 25,000 rows give slices of 10,000, 10,000 and 5,000, and after that empty
    // batches.
    const size_t end = std::min(m_rows.size(), m_next + sliceRows);
    batch.reserve(end - m_next);
    for (; m_next < end; ++m_next)
        SQLiteStore::addRow(batch, m_rows[m_next].first, *m_rows[m_next].second);
    return batch;
}
