#pragma once

#include "model/Instant.h"

#include <QString>
#include <deque>
#include <unordered_map>
#include <vector>

class Project;
class TimeEntry;

// What the finished entries of a CSV export put into the file, copied from the records on the
// main thread into plain values that any thread may use. A million of them: notes are shared,
// not copied, and each project's client and project names are held once.
class CSVExportRows
{
public:
    struct Row
    {
        Instant start = 0;
        Instant end = 0;
        QString notes;
        size_t names = 0;
    };

    CSVExportRows();

    // Adds the entry's row; a running entry has none.
    void append(const TimeEntry& entry);
    // Oldest start first; equal starts keep the order in which they were added.
    void sortByStart();

    const std::deque<Row>& rows() const { return m_rows; }
    const QString& client(const Row& row) const { return m_names[row.names].client; }
    const QString& project(const Row& row) const { return m_names[row.names].project; }

private:
    struct Names
    {
        QString client;
        QString project;
    };

    // Blocks that never move: a growing million rows are never copied at once.
    std::deque<Row> m_rows;
    std::vector<Names> m_names;
    // Only compared, never followed: the worker that writes the rows does not use it.
    std::unordered_map<const Project*, size_t> m_namesOfProject;
};
