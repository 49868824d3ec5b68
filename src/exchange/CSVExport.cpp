#include "exchange/CSVExport.h"

#include "exchange/CSVFormulaGuard.h"
#include "exchange/ISO8601.h"
#include "exchange/ZoneOffsets.h"
#include "model/Formatting.h"
#include "model/UserError.h"
#include "platform/AtomicFile.h"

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
    const bool needsQuotes = std::any_of(cell.cbegin(), cell.cend(),
                                         [](QChar c) { return c == u',' || c == u'"' || c == u'\n' || c == u'\r'; });
    if (!needsQuotes)
        return cell;
    QString text = cell;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Hands the text of the rows, oldest first, to `put` line by line.
template <class Put>
void forEachLine(CSVExportRows rows, const QTimeZone& timeZone, Put put)
{
    rows.sortByStart();
    const QLatin1String lineEnd("\r\n");
    const QLatin1Char comma(',');
    ZoneOffsets zoneOffsets(timeZone);
    auto dateTime = [&zoneOffsets](Instant instant) { return ISO8601::format(instant, zoneOffsets.offsetAt(instant)); };
    put(QLatin1String("Date,Start,End,Client,Project,Notes,Hours") + lineEnd);
    for (const CSVExportRows::Row& row : rows.rows()) {
        const QString start = dateTime(row.start);
        // The date-time text begins with the day in the same zone.
        put(QStringView(start).left(start.indexOf(QLatin1Char('T'))) + comma + start + comma + dateTime(row.end) +
            comma + quoted(guarded(rows.client(row))) + comma + quoted(guarded(rows.project(row))) + comma +
            quoted(guarded(row.notes)) + comma + formatDecimalHours(row.end - row.start) + lineEnd);
    }
}

} // namespace

QString makeCSV(const std::vector<TimeEntryPtr>& entries, const QTimeZone& timeZone)
{
    QString text;
    CSVExportRows rows;
    for (const TimeEntryPtr& entry : entries)
        rows.append(*entry);
    forEachLine(std::move(rows), timeZone, [&text](const QString& line) { text += line; });
    return text;
}

void writeCSV(CSVExportRows rows, const QTimeZone& timeZone, const QString& filePath)
{
    // Pieces end at line ends, so no character is split between two of them.
    constexpr qsizetype pieceLength = 64 * 1024;
    AtomicFile file(filePath);
    bool written = file.open();
    QString piece;
    auto flush = [&] {
        written = written && file.write(piece.toUtf8());
        piece.clear();
    };
    forEachLine(std::move(rows), timeZone, [&](const QString& line) {
        piece += line;
        if (piece.size() >= pieceLength)
            flush();
    });
    flush();
    if (!written || !file.commit())
        throw UserError(file.errorString());
}
