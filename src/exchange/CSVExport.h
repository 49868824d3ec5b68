#pragma once

#include "exchange/CSVExportRows.h"
#include "model/TimeEntry.h"

#include <QString>
#include <QTimeZone>
#include <vector>

// The CSV text of the finished entries, oldest first: a header line
// Date,Start,End,Client,Project,Notes,Hours and one line per entry, every line ending in CR LF.
// Days and times are written in `timeZone`. Changes nothing.
QString makeCSV(const std::vector<TimeEntryPtr>& entries, const QTimeZone& timeZone);

// The same text made from `rows`, in UTF-8 without a byte-order mark, written atomically to
// `filePath` a piece at a time, so memory never holds the whole file. On failure the file at
// `filePath` is as it was. Throws UserError with the reason.
void writeCSV(CSVExportRows rows, const QTimeZone& timeZone, const QString& filePath);
