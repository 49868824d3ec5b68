#include "exchange/CSVImporter.h"

#include "exchange/CSVFormulaGuard.h"
#include "exchange/ISO8601.h"
#include "exchange/ZoneOffsets.h"
#include "model/DateBounds.h"
#include "model/ModelContext.h"
#include "model/ProjectPalette.h"
#include "model/SavepointGuard.h"
#include "model/TextTrimming.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

// Whether the quote or comma at `i` is a character of its own: a mark that combines with it (an
// accent, a joiner) or a prepended sign before it makes one user-perceived character of the
// pair, which is no separator. Both can only be non-ASCII, so plain text needs no look-up.
bool standsAlone(QStringView text, qsizetype i)
{
    const bool plainBefore = i == 0 || text[i - 1].unicode() < 0x80;
    const bool plainAfter = i + 1 == text.size() || text[i + 1].unicode() < 0x300;
    if (plainBefore && plainAfter)
        return true;
    // The boundaries around one character depend on at most two code points on either side.
    const qsizetype from = std::max<qsizetype>(0, i - 2);
    const QStringView window = text.sliced(from, std::min(text.size(), i + 3) - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    finder.setPosition(i - from);
    if (!finder.isAtBoundary())
        return false;
    finder.setPosition(i - from + 1);
    return finder.isAtBoundary();
}

// Splits the text into records of cells and hands them to the sink as they are read, so a reader
// keeps only the cells it needs. The sink gets cell(index, text) for every cell, then either
// record(cellCount) or, for a blank line, dropRecord().
template <class Sink>
void tokenize(QStringView text, Sink& sink)
{
    const qsizetype n = text.size();
    QString cell;
    qsizetype cellCount = 0;
    bool firstCellEmpty = false;
    bool inQuotes = false;
    // A long cell is taken at its exact size, not grown into a buffer up to twice as large.
    auto add = [&cell](QStringView piece) {
        if (cell.isEmpty() && piece.size() > cell.capacity())
            cell = piece.toString();
        else
            cell.append(piece);
    };
    auto endCell = [&] {
        if (cellCount == 0)
            firstCellEmpty = cell.isEmpty();
        sink.cell(cellCount++, cell);
        if (cell.isDetached())
            cell.resize(0);
        else
            cell = QString();
    };
    auto endRecord = [&](bool dropBlank) {
        if (dropBlank && cellCount == 1 && firstCellEmpty)
            sink.dropRecord();
        else
            sink.record(cellCount);
        cellCount = 0;
    };

    qsizetype i = 0;
    while (i < n) {
        if (inQuotes) {
            const qsizetype quote = text.indexOf(u'"', i);
            if (quote < 0) {
                add(text.sliced(i));
                break;
            }
            if (!standsAlone(text, quote)) {
                add(text.sliced(i, quote + 1 - i));
                i = quote + 1;
                continue;
            }
            add(text.sliced(i, quote - i));
            if (quote + 1 < n && text[quote + 1] == u'"' && standsAlone(text, quote + 1)) {
                cell.append(u'"');
                i = quote + 2;
            } else {
                // The character after a closing quote follows the rules outside quotes.
                inQuotes = false;
                i = quote + 1;
            }
            continue;
        }
        qsizetype j = i;
        while (j < n) {
            const char16_t c = text[j].unicode();
            if (c == u'\r' || c == u'\n' || ((c == u'"' || c == u',') && standsAlone(text, j)))
                break;
            ++j;
        }
        add(text.sliced(i, j - i));
        if (j == n)
            break;
        const char16_t c = text[j].unicode();
        i = j + 1;
        if (c == u'"') {
            // Also in the middle of a cell: what follows belongs to it up to the closing quote.
            inQuotes = true;
        } else if (c == u',') {
            endCell();
        } else {
            if (c == u'\r' && i < n && text[i] == u'\n')
                ++i;
            endCell();
            endRecord(true);
        }
    }
    if (!cell.isEmpty() || cellCount > 0) {
        endCell();
        endRecord(false);
    }
}

struct RecordCollector
{
    std::vector<QStringList> records;
    QStringList current;

    void cell(qsizetype, const QString& text) { current.append(text); }
    void record(qsizetype)
    {
        records.push_back(std::move(current));
        current = QStringList();
    }
    void dropRecord() { current.clear(); }
};

enum Field { startField, endField, startDate, startTime, endDate, endTime, clientField, projectField, notesField };
constexpr size_t fieldCount = 9;

enum class Layout { none, ownExport, detailedReport };

const QSet<QString> knownColumns{
    QStringLiteral("start"),      QStringLiteral("end"),         QStringLiteral("hours"),
    QStringLiteral("start date"), QStringLiteral("start time"),  QStringLiteral("end date"),
    QStringLiteral("end time"),   QStringLiteral("client"),      QStringLiteral("project"),
    QStringLiteral("notes"),      QStringLiteral("description"),
};

// Reads the header, then each record into a row; only the cells of known columns are kept.
class RowReader
{
public:
    explicit RowReader(const QTimeZone& zone) : m_zoneOffsets(zone) {}

    void cell(qsizetype index, const QString& text)
    {
        if (m_layout == Layout::none) {
            const QString name = trimmedOfBlanks(text).toLower();
            // The first position of a name counts.
            if (knownColumns.contains(name) && !m_header.contains(name))
                m_header.insert(name, index);
            return;
        }
        for (const auto& [position, field] : m_wanted) {
            if (position == index)
                m_values[field] = text;
        }
    }

    void dropRecord()
    {
        m_header.clear();
        m_values = {};
    }

    void record(qsizetype cellCount)
    {
        if (m_layout == Layout::none) {
            recognizeHeader();
            return;
        }
        if (cellCount >= m_required)
            readRow();
        m_values = {};
    }

    bool sawHeader() const { return m_layout != Layout::none; }
    std::vector<CSVImporter::Row>& rows() { return m_rows; }

private:
    void recognizeHeader()
    {
        auto has = [this](std::initializer_list<const char*> names) {
            for (const char* name : names) {
                if (!m_header.contains(QString::fromLatin1(name)))
                    return false;
            }
            return true;
        };
        std::vector<std::pair<const char*, Field>> columns;
        if (has({"start", "end", "hours"})) {
            m_layout = Layout::ownExport;
            columns = {{"start", startField}, {"end", endField}, {"notes", notesField}};
        } else if (has({"start date", "start time", "end date", "end time"})) {
            m_layout = Layout::detailedReport;
            columns = {{"start date", startDate},
                       {"start time", startTime},
                       {"end date", endDate},
                       {"end time", endTime},
                       {"description", notesField}};
        } else {
            throw CSVImporter::ImportError(CSVImporter::ImportError::unrecognizedFormat);
        }
        columns.emplace_back("client", clientField);
        columns.emplace_back("project", projectField);
        for (const auto& [name, field] : columns) {
            const qsizetype position = m_header.value(QString::fromLatin1(name), -1);
            if (position < 0)
                continue;
            m_wanted.emplace_back(position, field);
            // Rows too short for the optional columns still count; only times are required.
            if (field < clientField)
                m_required = std::max(m_required, position + 1);
        }
        m_header.clear();
    }

    void readRow()
    {
        std::optional<Instant> start;
        std::optional<Instant> end;
        if (m_layout == Layout::ownExport) {
            start = ISO8601::parseWholeSeconds(m_values[startField]);
            end = ISO8601::parseWholeSeconds(m_values[endField]);
        } else {
            start = reportInstant(m_values[startDate] + QLatin1Char(' ') + m_values[startTime]);
            end = reportInstant(m_values[endDate] + QLatin1Char(' ') + m_values[endTime]);
        }
        if (!start || !end || !(*end > *start))
            return;
        // Only the program's own export guards its cells against spreadsheet formulas. The cells
        // are given up: a long note is never copied.
        auto text = [this](Field field) {
            QString cell = std::move(m_values[field]);
            return trimmedOfBlanks(m_layout == Layout::ownExport ? CSVFormulaGuard::unguarded(cell) : std::move(cell));
        };
        m_rows.push_back({text(clientField), text(projectField), text(notesField), *start, *end});
    }

    // "yyyy-MM-dd HH:mm:ss" as the pattern is written, every field at its full width, on the wall
    // clock of the report's zone.
    std::optional<Instant> reportInstant(const QString& text)
    {
        static constexpr std::u16string_view pattern = u"0000-00-00 00:00:00";
        if (text.size() != qsizetype(pattern.size()))
            return std::nullopt;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (pattern[size_t(i)] == u'0' ? c < u'0' || c > u'9' : c != pattern[size_t(i)])
                return std::nullopt;
        }
        auto number = [&text](qsizetype from, qsizetype digits) {
            int value = 0;
            for (qsizetype i = from; i < from + digits; ++i)
                value = value * 10 + (text[i].unicode() - u'0');
            return value;
        };
        const std::array<int, 6> parts{number(0, 4),  number(5, 2),  number(8, 2),
                                       number(11, 2), number(14, 2), number(17, 2)};
        const QDate date(parts[0], parts[1], parts[2]);
        if (!date.isValid() || parts[3] > 23 || parts[4] > 59 || parts[5] > 59)
            return std::nullopt;
        // The library holds no time its exports could not write (year 0001 east of UTC, say).
        const Instant instant = m_zoneOffsets.instant(date, QTime(parts[3], parts[4], parts[5]));
        if (!DateBounds::contains(instant))
            return std::nullopt;
        return instant;
    }

    ZoneOffsets m_zoneOffsets;
    Layout m_layout = Layout::none;
    QHash<QString, qsizetype> m_header;
    std::vector<std::pair<qsizetype, Field>> m_wanted;
    qsizetype m_required = 0;
    std::array<QString, fieldCount> m_values;
    std::vector<CSVImporter::Row> m_rows;
};

qint64 wholeSeconds(Instant instant)
{
    // Toward zero; values no store can hold are pinned so the conversion stays defined.
    if (!std::isfinite(instant))
        return 0;
    return static_cast<qint64>(std::clamp(std::trunc(instant), -9.0e18, 9.0e18));
}

QString fingerprint(qint64 projectNumber, Instant start, Instant end)
{
    return QString::number(projectNumber) + QLatin1Char('|') + QString::number(wholeSeconds(start)) + QLatin1Char('|') +
           QString::number(wholeSeconds(end));
}

qint64 projectNumber(const Project* project)
{
    return project ? project->persistentModelID().rowId : 0;
}

template <class T>
std::vector<std::shared_ptr<T>> fetchAllOrNone(const ModelContext& context)
{
    try {
        return context.fetch<T>();
    } catch (const StoreError&) {
        return {};
    }
}

CSVImporter::ImportResult insertRows(const std::vector<CSVImporter::Row>& rows, ModelContext& context,
                                     const WriteRunner& runWrite)
{
    QHash<QString, ClientPtr> clients;
    for (const auto& client : fetchAllOrNone<Client>(context)) {
        const QString key = client->name().toLower();
        if (!clients.contains(key))
            clients.insert(key, client);
    }
    // Keyed by the client's identity, so names that hold "|" or differ only in case never meet.
    QHash<std::pair<qint64, QString>, ProjectPtr> projects;
    for (const auto& project : fetchAllOrNone<Project>(context)) {
        if (const auto client = project->client())
            projects.insert({client->persistentModelID().rowId, project->name().toLower()}, project);
    }
    QSet<QString> seen;
    for (const auto& entry : fetchAllOrNone<TimeEntry>(context)) {
        if (const auto end = entry->end())
            seen.insert(CSVImporter::entryFingerprint(*entry, *end));
    }

    CSVImporter::ImportResult result;
    for (const auto& row : rows) {
        const QString clientName = row.client.isEmpty() ? QStringLiteral("Imported") : row.client;
        const QString clientKey = clientName.toLower();
        ClientPtr client = clients.value(clientKey);
        if (!client) {
            client = Client::make(clientName);
            context.insert(client);
            clients.insert(clientKey, client);
            result.newClientNames.append(clientName);
        }
        const QString projectName = row.project.isEmpty() ? QStringLiteral("General") : row.project;
        const std::pair<qint64, QString> projectKey{client->persistentModelID().rowId, projectName.toLower()};
        ProjectPtr project = projects.value(projectKey);
        if (!project) {
            project = Project::make(projectName, client);
            project->setColorHex(projectPalette[size_t(result.newProjects) % projectPalette.size()]);
            context.insert(project);
            projects.insert(projectKey, project);
            ++result.newProjects;
        }
        const QString key = fingerprint(projectNumber(project.get()), row.start, row.end);
        if (seen.contains(key)) {
            ++result.skipped;
            continue;
        }
        seen.insert(key);
        const auto entry = TimeEntry::make(row.start, project);
        entry->setEnd(row.end);
        entry->setNotes(row.notes);
        context.insert(entry);
        ++result.imported;
    }
    context.save(runWrite);
    return result;
}

} // namespace

namespace CSVImporter {

namespace {

QString importMessage(ImportError::Code code)
{
    switch (code) {
    case ImportError::unrecognizedFormat:
        return QStringLiteral(
            "This CSV isn't in a format Pellwick knows. Use a Pellwick export or a Toggl Track detailed report.");
    case ImportError::empty:
        break;
    }
    return QStringLiteral("No time entries were found in this file.");
}

} // namespace

ImportError::ImportError(Code code) : UserError(importMessage(code)), m_code(code) {}

std::vector<QStringList> parseCSVRecords(QStringView text)
{
    RecordCollector collector;
    tokenize(text, collector);
    return std::move(collector.records);
}

std::vector<Row> parseRows(QStringView text, const QTimeZone& timeZone)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    RowReader reader(timeZone);
    tokenize(text, reader);
    if (!reader.sawHeader() || reader.rows().empty())
        throw ImportError(ImportError::empty);
    return std::move(reader.rows());
}

ImportResult importRows(const std::vector<Row>& rows, ModelContext& context, const WriteRunner& runWrite)
{
    SavepointGuard savepoint(context);
    ImportResult result = insertRows(rows, context, runWrite);
    savepoint.keep();
    return result;
}

QString entryFingerprint(const TimeEntry& entry, Instant end)
{
    return fingerprint(projectNumber(entry.project().get()), entry.start(), end);
}

} // namespace CSVImporter
