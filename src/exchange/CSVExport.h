#pragma once

#include "model/TimeEntry.h"

#include <QString>
#include <QTimeZone>
#include <vector>

// What one finished entry puts into the CSV file, taken from the records on the main thread.
// Text is shared, not copied, so the rows cost little and can be written on any thread.
struct CSVExportRow
{
    Instant start = 0;
    Instant end = 0;
    QString client;
    QString project;
    QString notes;
};

// The rows of the finished entries, in the entries' order: plain values that any thread may use.
std::vector<CSVExportRow> csvExportRows(const std::vector<TimeEntryPtr>& entries);

// The CSV text of the finished entries, oldest first: a header line
// Date,Start,End,Client,Project,Notes,Hours and one line per entry, every line ending in CR LF.
// Days and times are written in `timeZone`. Changes nothing.
QString makeCSV(const std::vector<TimeEntryPtr>& entries, const QTimeZone& timeZone);

// The same text made from `rows`, in UTF-8 without a byte-order mark, written atomically to
// `filePath` a piece at a time, so memory never holds the whole file. On failure the file at
// `filePath` is as it was and `errorString` gets the reason.
bool writeCSV(std::vector<CSVExportRow> rows, const QTimeZone& timeZone, const QString& filePath,
              QString* errorString = nullptr);
