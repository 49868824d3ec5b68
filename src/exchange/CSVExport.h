#pragma once

#include "model/TimeEntry.h"

#include <QString>
#include <QTimeZone>
#include <vector>

// The CSV text of the finished entries, oldest first: a header line
// Date,Start,End,Client,Project,Notes,Hours and one line per entry, every line ending in CR LF.
// Days and times are written in `timeZone`. Changes nothing.
QString makeCSV(const std::vector<TimeEntryPtr>& entries, const QTimeZone& timeZone);
