#include "exchange/CSVExport.h"

#include "exchange/CSVFormulaGuard.h"
#include "exchange/Iso8601.h"
#include "exchange/WallClock.h"
#include "model/Client.h"
#include "model/Formatting.h"
#include "model/Project.h"

#include <algorithm>

namespace {

// A cell a spreadsheet would run as a formula gets a leading apostrophe; the program's own
// import takes exactly that apostrophe off again.
QString guarded(const QString& cell)
{
    return CSVFormulaGuard::needsGuard(cell) ? QLatin1Char('\'') + cell : cell;
}

QString quoted(const QString& cell)
{
    const bool needsQuotes = std::any_of(cell.cbegin(), cell.cend(), [](QChar c) {
        return c == u',' || c == u'"' || c == u'\n' || c == u'\r';
    });
    if (!needsQuotes)
        return cell;
    QString text = cell;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString makeCSV(const std::vector<TimeEntryPtr>& entries, const QTimeZone& timeZone)
{
    std::vector<const TimeEntry*> finished;
    finished.reserve(entries.size());
    for (const auto& entry : entries) {
        if (entry->end())
            finished.push_back(entry.get());
    }
    std::stable_sort(finished.begin(), finished.end(),
                     [](const TimeEntry* a, const TimeEntry* b) { return a->start() < b->start(); });

    const QLatin1String lineEnd("\r\n");
    const QLatin1Char comma(',');
    WallClock wallClock(timeZone);
    auto dateTime = [&wallClock](Instant instant) { return Iso8601::format(instant, wallClock.offsetAt(instant)); };
    QString text = QLatin1String("Date,Start,End,Client,Project,Notes,Hours") + lineEnd;
    for (const TimeEntry* entry : finished) {
        const Instant end = *entry->end();
        const QString start = dateTime(entry->start());
        const auto project = entry->project();
        const auto client = project ? project->client() : nullptr;
        // The date-time text begins with the day in the same zone.
        text += QStringView(start).left(start.indexOf(QLatin1Char('T'))) + comma + start + comma +
                dateTime(end) + comma + quoted(guarded(client ? client->name() : QString())) + comma +
                quoted(guarded(project ? project->name() : QString())) + comma + quoted(guarded(entry->notes())) + comma +
                formatDecimalHours(end - entry->start()) + lineEnd;
    }
    return text;
}
