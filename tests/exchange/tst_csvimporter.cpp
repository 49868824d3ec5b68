/*
 * Tests the CSV import in two stages. CSVImporter::parseCSVRecords and parseRows turn decoded text
 * into Row values with UTC instants, throwing ImportError for text whose header isn't recognized
 * or that holds no usable entry. importRows then writes rows into a model context, matching
 * clients and projects by name and skipping duplicates. Each test gets a fresh in-memory container
 * from init, and the helpers insert clients, projects and entries into it or read the entries back
 * as Rows. Several tests feed makeCSV output back into the parser, and the fault flags on the
 * context make saves or fetches fail so the tests can check what importRows leaves behind.
 */
#include "exchange/CSVDecoding.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVImporter.h"
#include "model/ModelContainer.h"
#include "model/ProjectPalette.h"

#include "TestCalendars.h"

#include <QFile>
#include <QTest>

using CSVImporter::ImportError;
using CSVImporter::Row;
using Records = std::vector<QStringList>;

using OptionalInstant = std::optional<Instant>;

Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(OptionalInstant)

namespace {

// The same header makeCSV writes, so text built on it is read as the program's own export.
const QString ownHeader = QStringLiteral("Date,Start,End,Client,Project,Notes,Hours\r\n");

Instant utc(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return toInstant(QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()));
}

// Reads a file from the test data folder through CSVDecoding::decode, as an import does; a missing
// file stops the whole run through qFatal.
QString fixture(const char* name)
{
    QFile file(QStringLiteral(PELLWICK_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return CSVDecoding::decode(file.readAll());
}

// Builds one line in the own export's layout; the date cell is always 2025-03-14 and Hours always
// 1.00, whatever start and end are given.
QString ownLine(const QString& start, const QString& end, const QString& client, const QString& project,
                const QString& notes = {})
{
    return "2025-03-14," + start + "," + end + "," + client + "," + project + "," + notes + ",1.00\r\n";
}

// Returns the code of the ImportError that parseRows throws, or nothing when the text parsed.
std::optional<ImportError::Code> parseError(const QString& text)
{
    try {
        CSVImporter::parseRows(text, QTimeZone::utc());
    } catch (const ImportError& error) {
        return error.code();
    }
    return std::nullopt;
}

} // namespace

class CSVImporterTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModelContainer> m_container;
    ModelContext& context() { return m_container->mainContext(); }

    ProjectPtr project(const QString& clientName, const QString& projectName)
    {
        auto client = Client::make(clientName);
        context().insert(client);
        auto p = Project::make(projectName, client);
        context().insert(p);
        return p;
    }

    TimeEntryPtr storedEntry(const ProjectPtr& p, Instant start, std::optional<Instant> end)
    {
        auto e = TimeEntry::make(start, p);
        e->setEnd(end);
        context().insert(e);
        return e;
    }

    // Reads the stored entries back in the shape parseRows gives, with empty names for a missing
    // project or client and -1 as the end of a running entry.
    std::vector<Row> entriesAsRows()
    {
        std::vector<Row> rows;
        for (const auto& e : context().fetch<TimeEntry>()) {
            const auto p = e->project();
            rows.push_back({p && p->client() ? p->client()->name() : QString(), p ? p->name() : QString(), e->notes(),
                            e->start(), e->end().value_or(-1)});
        }
        return rows;
    }

private Q_SLOTS:
    void init() { m_container = ModelContainer::inMemory(); }

    void tokenizer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Records>("records");
        QTest::newRow("empty") << "" << Records{};
        // Records made only of line breaks are dropped rather than returned as one empty cell.
        QTest::newRow("blank lines dropped") << "\n\r\n\r" << Records{};
        QTest::newRow("CR, LF and CR LF end records") << "a,b\rc\nd\r\ne" << Records{{"a", "b"}, {"c"}, {"d"}, {"e"}};
        // LF followed by CR is two breaks, not one; the blank record between them is dropped.
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << Records{{"a"}, {"b"}};
        QTest::newRow("trailing comma gives an empty cell") << "x,\n" << Records{{"x", ""}};
        QTest::newRow("nothing trimmed") << " a , b \n" << Records{{" a ", " b "}};
        QTest::newRow("quoted commas, doubled quotes and a line break") << "a,\"b,\"\"c\"\"\nd\",e\n"
                                                                        << Records{{"a", "b,\"c\"\nd", "e"}};
        // A record whose only cell is empty is dropped even when that cell was quoted.
        QTest::newRow("a line of only an empty quoted cell is dropped") << "a\n\"\"\nb" << Records{{"a"}, {"b"}};
        QTest::newRow("empty quoted cell at the end gives nothing") << "a\n\"\"" << Records{{"a"}};
        // Text after a closing quote is no error: it joins the same cell until the next comma or
        // break.
        QTest::newRow("letters after a closing quote join the cell") << "\"ab\"cd,e" << Records{{"abcd", "e"}};
        QTest::newRow("closing quote then CR LF") << "\"a\"\r\nb" << Records{{"a"}, {"b"}};
        // A quote in the middle of an unquoted cell opens a quoted span, so the comma and the line
        // break after it belong to the cell: the span opens at 5" and closes at row".
        QTest::newRow("quote mid-cell runs across lines")
            << "5\" screen,Acme\nnext,row\"x,y\nz" << Records{{"5 screen,Acme\nnext,rowx", "y"}, {"z"}};
        // With no closing quote, the rest of the text, the final line break included, stays in the
        // last cell.
        QTest::newRow("unterminated quote swallows the rest") << "a,\"abc\ndef,g\n" << Records{{"a", "abc\ndef,g\n"}};
        QTest::newRow("quote at the very end closes") << "a,\"b\"" << Records{{"a", "b"}};
        // A last record ending in a comma keeps both of its empty cells, unlike a blank line.
        QTest::newRow("last record without a break keeps a blank cell") << "a\n," << Records{{"a"}, {"", ""}};
        // A mark that combines with a quote or comma, or a sign prepended to it, makes one
        // character of the two, which is no separator; line breaks never combine.
        QTest::newRow("comma with an accent") << "a,\u0301b,c" << Records{{"a,\u0301b", "c"}};
        QTest::newRow("comma with an emoji skin tone") << "a,\U0001F3FD,c" << Records{{"a,\U0001F3FD", "c"}};
        QTest::newRow("comma after a prepended sign") << "\u0600,a,b" << Records{{"\u0600,a", "b"}};
        QTest::newRow("quote with an accent opens nothing") << "\"\u0301a,b" << Records{{"\"\u0301a", "b"}};
        QTest::newRow("quote with an accent does not close") << "\"a\"\u0301,b\"\nc" << Records{{"a\"\u0301,b"}, {"c"}};
        QTest::newRow("second quote with an accent is no doubled quote")
            << "\"a\"\"\u0301b,c" << Records{{"a\"\u0301b", "c"}};
        QTest::newRow("accent after a line break") << "a\n\u0301b" << Records{{"a"}, {"\u0301b"}};
        // A precomposed é is a single character, so the separators beside it work as usual.
        QTest::newRow("accented letters around plain separators")
            << "\u00E9,\"\u00E9\"\n\u00E9" << Records{{"\u00E9", "\u00E9"}, {"\u00E9"}};
    }

    void tokenizer()
    {
        QFETCH(QString, text);
        QFETCH(Records, records);
        QCOMPARE(CSVImporter::parseCSVRecords(text), records);
    }

    void headerRecognition_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("error"); // -1: read as the own export
        // Start and end columns alone are not enough to count as the own export; an hours column
        // is needed too.
        QTest::newRow("start and end only") << "start,end,client" << int(ImportError::unrecognizedFormat);
        QTest::newRow("with hours") << "start,end,hours" << -1;
        // Header cells are matched after trimming spaces, tabs and no-break spaces, and without
        // regard to case.
        QTest::newRow("spaces, tabs and capitals") << " Start ,\tEND\u00A0,Hours" << -1;
        // A header that fits both layouts is read as the own export.
        QTest::newRow("both layouts read as own export")
            << "start,end,hours,Start date,Start time,End date,End time" << -1;
        // A line break inside a header cell isn't trimmed as a blank, so hours followed by a break
        // doesn't match.
        QTest::newRow("line break is no blank") << "start,end,\"hours\n\"" << int(ImportError::unrecognizedFormat);
        QTest::newRow("unrelated") << "foo,bar" << int(ImportError::unrecognizedFormat);
    }

    void headerRecognition()
    {
        QFETCH(QString, header);
        QFETCH(int, error);
        // The data line fits the columns start, end and hours, so a recognized header yields a
        // row, parseError returns nothing, and -1 is compared.
        const auto code = parseError(header + "\n2025-03-14T09:00:00Z,2025-03-14T10:00:00Z,1.00\n");
        QCOMPARE(code ? int(*code) : -1, error);
    }

    void emptyFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty text") << "";
        QTest::newRow("blank lines") << "\n\r\n\n";
        QTest::newRow("header only") << ownHeader;
        // Each of these texts leaves no usable row, so parseRows throws empty: a zero-length
        // entry, a date cell with a leading blank, fractional seconds and report dates in another
        // order are each rejected row by row.
        QTest::newRow("end equals start")
            << ownHeader + ownLine("2025-03-14T09:00:00Z", "2025-03-14T09:00:00Z", "A", "P");
        QTest::newRow("date cells with blanks")
            << ownHeader + ownLine(" 2025-03-14T09:00:00Z", "2025-03-14T10:00:00Z", "A", "P");
        QTest::newRow("fractions of a second")
            << ownHeader + ownLine("2025-03-14T09:00:00.5Z", "2025-03-14T10:00:00Z", "A", "P");
        QTest::newRow("report in another date format")
            << "Start date,Start time,End date,End time\n03/14/2025,09:00:00,03/14/2025,10:00:00\n";
    }

    void emptyFiles()
    {
        QFETCH(QString, text);
        QCOMPARE(parseError(text), ImportError::empty);
    }

    void errorTexts()
    {
        // The messages are checked word for word.
        QCOMPARE(ImportError(ImportError::unrecognizedFormat).message(),
                 "This CSV isn't in a format Pellwick knows. Use a Pellwick export or a Toggl Track detailed report.");
        QCOMPARE(ImportError(ImportError::empty).message(), "No time entries were found in this file.");
    }

    void togglReportsInBothForms_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("older, unquoted, Amount column") << "csv-toggl-unquoted-bom.csv";
        QTest::newRow("newer, fully quoted") << "csv-toggl-quoted-bom.csv";
    }

    void togglReportsInBothForms()
    {
        QFETCH(QString, file);
        const QString text = fixture(qPrintable(file));
        // decode keeps the byte-order mark, so the parser has to get past it to find the header.
        QVERIFY(text.startsWith(QChar(0xFEFF)));
        // Report times are read as wall-clock times in the zone passed in and stored as UTC
        // instants.
        const auto rows = CSVImporter::parseRows(text, QTimeZone("Europe/Berlin"));
        const std::vector<Row> expected{
            {"Blue Harbor", "Brochure", "Layout review", utc(2025, 3, 14, 8), utc(2025, 3, 14, 9, 30)},
            {"Blue Harbor", "Brochure", "Copy edits, round 2", utc(2025, 3, 14, 22), utc(2025, 3, 15, 0)},
            {"", "", "Admin", utc(2025, 3, 17, 7, 15), utc(2025, 3, 17, 7, 45)},
        };
        QCOMPARE(rows, expected);
        // Without the mark, the same rows come out.
        QCOMPARE(CSVImporter::parseRows(text.mid(1), QTimeZone("Europe/Berlin")), expected);
    }

    void reportFieldWidths_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<OptionalInstant>("start");
        // Only dates of exactly YYYY-MM-DD and times of exactly HH:MM:SS in ASCII digits are
        // accepted; any other form makes the row unusable.
        const auto nine = OptionalInstant(utc(2025, 3, 14, 9, 5, 7));
        const auto none = OptionalInstant();
        QTest::newRow("full widths") << "2025-03-14"
                                     << "09:05:07" << nine;
        QTest::newRow("midnight") << "2025-03-14"
                                  << "00:00:00" << OptionalInstant(utc(2025, 3, 14, 0));
        QTest::newRow("one-digit hour") << "2025-03-14"
                                        << "9:05:07" << none;
        QTest::newRow("one-digit month") << "2025-3-14"
                                         << "09:05:07" << none;
        QTest::newRow("five-digit year") << "02025-03-14"
                                         << "09:05:07" << none;
        // U+0669 is a digit of another script and is refused like any other character that isn't
        // an ASCII digit.
        QTest::newRow("other digits") << "2025-03-14"
                                      << "\u0669:05:07" << none;
        QTest::newRow("one-digit day") << "2025-03-4"
                                       << "09:05:07" << none;
        QTest::newRow("one-digit minute") << "2025-03-14"
                                          << "9:5:07" << none;
        QTest::newRow("one-digit second") << "2025-03-14"
                                          << "09:05:7" << none;
        QTest::newRow("two-digit year") << "25-03-14"
                                        << "09:05:07" << none;
        QTest::newRow("no seconds") << "2025-03-14"
                                    << "9:05" << none;
        // Hour 24 is refused even at 00 minutes.
        QTest::newRow("hour 24") << "2025-03-14"
                                 << "24:00:00" << none;
        QTest::newRow("twelve-hour clock") << "2025-03-14"
                                           << "9:05:07 AM" << none;
        QTest::newRow("leading blank") << "2025-03-14"
                                       << " 9:05:07" << none;
        QTest::newRow("no such day") << "2025-02-30"
                                     << "09:05:07" << none;
    }

    void reportFieldWidths()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(OptionalInstant, start);
        // The end is fixed at 23:00 on the same day, so only the start cell decides whether the
        // row is kept; a refused start leaves no row, and parseRows throws empty.
        const QString text = "Start date,Start time,End date,End time\n" + date + "," + time + ",2025-03-14,23:00:00\n";
        if (!start) {
            QCOMPARE(parseError(text), ImportError::empty);
            return;
        }
        const auto rows = CSVImporter::parseRows(text, QTimeZone::utc());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].start, *start);
    }

    void reportTimesAcrossDaylightSavingChanges()
    {
        const QString text = "Start date,Start time,End date,End time,Description\n"
                             "2025-03-30,02:30:00,2025-03-30,04:00:00,skipped hour\n"
                             "2025-10-26,02:30:00,2025-10-26,03:30:00,repeated hour\n";
        const auto rows = CSVImporter::parseRows(text, QTimeZone("Europe/Berlin"));
        QCOMPARE(rows.size(), size_t(2));
        // A skipped time is the change itself; a repeated one is the first.
        QCOMPARE(rows[0].start, utc(2025, 3, 30, 1));
        // On the autumn change 02:30 happens twice, and the first one, still at +02:00, is taken:
        // 00:30 UTC.
        QCOMPARE(rows[1].start, utc(2025, 10, 26, 0, 30));
        // The end at 03:30 comes after the repeated hour, at +01:00, so it is 02:30 UTC.
        QCOMPARE(rows[1].end, utc(2025, 10, 26, 2, 30));
    }

    void badRowsAreSkipped()
    {
        // Bad rows are dropped one at a time instead of failing the whole file.
        const auto rows = CSVImporter::parseRows(fixture("csv-bad-rows.csv"), QTimeZone::utc());
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0].notes, "kept");
        QCOMPARE(rows[1].notes, "also kept");
        // The unterminated quote takes the rest of the file, line breaks included, into its cell.
        QVERIFY(rows[2].notes.startsWith("unterminated\r\n2025-03-14,"));
        QVERIFY(rows[2].notes.endsWith("swallowed,1.00\r\n"));
    }

    void hugeAndBinaryInput()
    {
        // One own-export line made huge: 8,000,000 letters go in before the last seven characters,
        // the ",1.00\r\n", so they join the notes cell x and give 8,000,001 characters.
        QString huge = ownHeader + ownLine("2025-03-14T09:00:00Z", "2025-03-14T10:00:00Z", "A", "P", "x");
        huge.insert(huge.size() - 7, QString(8'000'000, QLatin1Char('n')));
        // Then a record of two million and one empty cells, which yields no row and must not fail
        // the parse.
        huge += QString(2'000'000, QLatin1Char(',')) + "\n";
        const auto rows = CSVImporter::parseRows(huge, QTimeZone::utc());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].notes.size(), qsizetype(8'000'001));

        // 100000 bytes computed from the index must end in the format error after decode, not in a
        // row.
        QByteArray binary;
        for (int i = 0; i < 100000; ++i)
            binary.append(char((i * 7919) % 256));
        QCOMPARE(parseError(CSVDecoding::decode(binary)), ImportError::unrecognizedFormat);
    }

    // Rows that end at or before their start are left out, also the one that, on the autumn
    // change, ends on the wall clock before it starts.
    void rowsEndingAtOrBeforeTheirStartAreDropped()
    {
        // Row A, read at the first occurrence of each time, runs from 00:40 to 00:10 UTC and is
        // dropped, though 02:40 at +02:00 to 02:10 at +01:00 would have been 30 minutes; B ends an
        // hour early, C is zero length, and only D is kept.
        const QString text = QStringLiteral("Client,Start date,Start time,End date,End time\n"
                                            "A,2025-10-26,02:40:00,2025-10-26,02:10:00\n"
                                            "B,2025-10-27,10:00:00,2025-10-27,09:00:00\n"
                                            "C,2025-10-27,10:00:00,2025-10-27,10:00:00\n"
                                            "D,2025-10-26,09:00:00,2025-10-26,10:00:00\n");
        const auto rows = CSVImporter::parseRows(text, QTimeZone("Europe/Berlin"));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().client, QStringLiteral("D"));
    }

    // Names are trimmed of blanks and otherwise kept as the file writes them.
    void controlCharactersStayInNames()
    {
        // The quoted client has a leading blank, a NUL and a trailing tab: the outer blank and tab
        // are trimmed, but the control characters inside are kept.
        const QString text = QStringLiteral("Client,Project,Description,Start date,Start time,End date,End time\n"
                                            "\" Ac\u0000me\t\",\"Si\u0007te\",\"Note\u0000\",2025-03-14,09:00:00,"
                                            "2025-03-14,10:00:00\n");
        const auto rows = CSVImporter::parseRows(text, QTimeZone::utc());
        QCOMPARE(rows.front().client, QStringLiteral("Ac\u0000me"));
        QCOMPARE(rows.front().project, QStringLiteral("Si\u0007te"));
        QCOMPARE(rows.front().notes, QStringLiteral("Note\u0000"));
    }

    // Names and notes that begin like formulas, or with an apostrophe of their own, come back
    // exactly; a detailed report's cells are never changed.

    void formulaGuardRoundTrip()
    {
        // Each text is used as client, project and notes at once, so every name passes through the
        // export's apostrophe guard and the import's removal of it.
        const QStringList texts{"=1+1", "+x", "-2+3", "@y", "'=z", "''+w", "'-v", "'plain", "a=b"};
        for (const QString& text : texts) {
            const auto entryProject = project(text, text);
            storedEntry(entryProject, utc(2025, 3, 14, 9), utc(2025, 3, 14, 10))->setNotes(text);
        }
        context().save();
        const auto rows =
            CSVImporter::parseRows(makeCSV(context().fetch<TimeEntry>(), QTimeZone::utc()), QTimeZone::utc());
        QCOMPARE(rows.size(), size_t(texts.size()));
        for (const Row& row : rows) {
            QVERIFY2(texts.contains(row.notes), qPrintable(row.notes));
            // Client and project came back equal to the notes, so each name made the round trip
            // unchanged.
            QCOMPARE(row.client, row.notes);
            QCOMPARE(row.project, row.notes);
        }
        // In a detailed report a leading apostrophe belongs to the text and is kept.
        const auto report =
            CSVImporter::parseRows(QStringLiteral("Start date,Start time,End date,End time,Description\n"
                                                  "2025-03-14,09:00:00,2025-03-14,10:00:00,'=kept\n"),
                                   QTimeZone::utc());
        QCOMPARE(report.front().notes, QStringLiteral("'=kept"));
    }

    void ownExportRoundTrip()
    {
        const auto brochure = project("Blue Harbor", "Brochure");
        // Names holding a comma, quotes and a line break carry the quoting through the round trip.
        const auto site = project("Acme, \"Inc\"", "Site\nv2");
        storedEntry(brochure, utc(2025, 3, 14, 9), utc(2025, 3, 14, 10, 30))->setNotes("Layout review");
        storedEntry(site, utc(2025, 3, 15, 23), utc(2025, 3, 16, 1))->setNotes("Call, \"urgent\"\r\nfollow-up");
        // An entry without a project, which comes back under the client Imported and the project
        // General.
        storedEntry(nullptr, utc(2025, 3, 16, 8), utc(2025, 3, 16, 8, 20));
        storedEntry(brochure, utc(2025, 3, 17, 8), std::nullopt);
        context().save();
        // Exported in New York time and parsed with UTC: the own export writes offsets, so the
        // instants survive the change of zone.
        const QString csv = makeCSV(context().fetch<TimeEntry>(), QTimeZone("America/New_York"));

        const auto rows = CSVImporter::parseRows(csv, QTimeZone::utc());
        auto other = ModelContainer::inMemory();
        const auto result = CSVImporter::importRows(rows, other->mainContext());
        // Three finished entries come in; the three new projects are Brochure, Site and General,
        // the last for the entry without a project.
        QCOMPARE(result.imported, 3);
        QCOMPARE(result.skipped, 0);
        // New client names are listed in the order the rows first name them.
        QCOMPARE(result.newClientNames, QStringList({"Blue Harbor", "Acme, \"Inc\"", "Imported"}));
        QCOMPARE(result.newProjects, 3);
        std::vector<Row> imported;
        for (const auto& e : other->mainContext().fetch<TimeEntry>())
            imported.push_back(
                {e->project()->client()->name(), e->project()->name(), e->notes(), e->start(), *e->end()});
        std::vector<Row> original = entriesAsRows();
        original.pop_back(); // the running entry is not exported
        original[2].client = "Imported";
        original[2].project = "General";
        QCOMPARE(imported, original);

        // Back into the library it came from: everything with a client is already there.
        const auto again = CSVImporter::importRows(rows, context());
        // The Imported entry is new to this context, while both entries with a client match stored
        // entries and are skipped.
        QCOMPARE(again.imported, 1);
        QCOMPARE(again.skipped, 2);
        QCOMPARE(again.newClientNames, QStringList{"Imported"});
    }

    void duplicates()
    {
        const auto brochure = project("Blue Harbor", "Brochure");
        // The stored times carry fractions of a second, which matching ignores, so 09:00:00.4 to
        // 10:00:00.9 matches the row from 09:00 to 10:00.
        storedEntry(brochure, utc(2025, 3, 14, 9, 0, 0) + 0.4, utc(2025, 3, 14, 10, 0, 0) + 0.9);
        storedEntry(brochure, utc(2025, 3, 14, 11), std::nullopt);
        const std::vector<Row> rows{
            // Same project, same whole seconds: already there.
            {"Blue Harbor", "Brochure", "", utc(2025, 3, 14, 9), utc(2025, 3, 14, 10)},
            // Same times on another project of the client: new.
            {"blue harbor", "Flyer", "", utc(2025, 3, 14, 9), utc(2025, 3, 14, 10)},
            // The running entry is no match.
            {"Blue Harbor", "Brochure", "", utc(2025, 3, 14, 11), utc(2025, 3, 14, 12)},
            // Twice in the file: the second is skipped.
            {"Blue Harbor", "Brochure", "a", utc(2025, 3, 14, 13), utc(2025, 3, 14, 14)},
            {"Blue Harbor", "Brochure", "b", utc(2025, 3, 14, 13), utc(2025, 3, 14, 14)},
        };
        const auto result = CSVImporter::importRows(rows, context());
        // Rows two, three and four are imported and rows one and five skipped, so the context then
        // holds the two stored entries plus three.
        QCOMPARE(result.imported, 3);
        QCOMPARE(result.skipped, 2);
        // The client is matched without regard to case, so only the project Flyer is new.
        QCOMPARE(result.newProjects, 1);
        QVERIFY(result.newClientNames.isEmpty());
        QCOMPARE(context().fetchCount<TimeEntry>(), 5);
    }

    void missingClientsAndProjects()
    {
        const auto existing = project("ACME", "Site");
        const std::vector<Row> rows{
            {"", "", "a", utc(2025, 3, 14, 9), utc(2025, 3, 14, 10)},
            {"", "", "b", utc(2025, 3, 14, 10), utc(2025, 3, 14, 11)},
            {"acme", "SITE", "c", utc(2025, 3, 14, 11), utc(2025, 3, 14, 12)},
            {"Globex", "", "d", utc(2025, 3, 14, 12), utc(2025, 3, 14, 13)},
        };
        // Rows without names share one General project under Imported, acme and SITE find ACME and
        // Site regardless of case, and Globex with no project gets its own General.
        const auto result = CSVImporter::importRows(rows, context());
        QCOMPARE(result.imported, 4);
        QCOMPARE(result.newClientNames, QStringList({"Imported", "Globex"}));
        QCOMPARE(result.newProjects, 2);
        const auto entries = context().fetch<TimeEntry>();
        QCOMPARE(entries[0]->project()->name(), "General");
        QCOMPARE(entries[0]->project()->client()->name(), "Imported");
        QCOMPARE(entries[1]->project(), entries[0]->project());
        QCOMPARE(entries[2]->project(), existing);
        QCOMPARE(entries[3]->project()->name(), "General");
        QCOMPARE(entries[3]->project()->client()->name(), "Globex");
        // Imported entries carry no invoice and no billed rate.
        QVERIFY(!entries[0]->invoice() && !entries[0]->billedRateCents());
        QCOMPARE(entries[0]->notes(), "a");
        // importRows saves what it adds, so nothing is left unsaved afterwards.
        QVERIFY(!context().hasChanges());
    }

    void projectsBelongToTheClientFound()
    {
        // Two clients that differ only in case, and names holding the key separator.
        const auto first = project("Acme", "Site");
        const auto second = project("ACME", "Other");
        const auto piped = project("a|b", "c");
        // acme matches both Acme and ACME, and the project is looked up only under the client
        // found, Acme, so ACME's Other isn't used and a new Other is made. The name a with the
        // project b|c must not match the project c of the client a|b, although the two names
        // joined with a | would read the same.
        const std::vector<Row> rows{
            {"acme", "Other", "", utc(2025, 3, 14, 9), utc(2025, 3, 14, 10)},
            {"a", "b|c", "", utc(2025, 3, 14, 9), utc(2025, 3, 14, 10)},
        };
        const auto result = CSVImporter::importRows(rows, context());
        QCOMPARE(result.newProjects, 2);
        QCOMPARE(result.newClientNames, QStringList{"a"});
        const auto entries = context().fetch<TimeEntry>();
        QCOMPARE(entries[0]->project()->client(), first->client());
        QVERIFY(entries[0]->project() != second);
        QVERIFY(entries[1]->project() != piped);
    }

    void paletteInTurn()
    {
        std::vector<Row> rows;
        for (int i = 0; i < 10; ++i)
            rows.push_back({"A", QString("P%1").arg(i), "", utc(2025, 3, 14, i), utc(2025, 3, 14, i, 30)});
        CSVImporter::importRows(rows, context());
        const auto projects = context().fetch<Project>();
        QCOMPARE(projects.size(), size_t(10));
        for (size_t i = 0; i < projects.size(); ++i)
            QCOMPARE(projects[i]->colorHex(), projectPalette[i % 9]);
        QCOMPARE(projects[9]->colorHex(), "#7C6CFF");
    }

    void failedSaveLeavesTheLibraryAsItWas()
    {
        const auto brochure = project("Blue Harbor", "Brochure");
        context().save();
        brochure->setName("Brochure 2"); // someone else's unsaved change
        // Makes the next save fail, so the import has to undo everything it added.
        context().faults().save = true;
        const std::vector<Row> rows{{"Globex", "API", "", utc(2025, 3, 14, 9), utc(2025, 3, 14, 10)},
                                    {"Blue Harbor", "Brochure 2", "", utc(2025, 3, 14, 9), utc(2025, 3, 14, 10)}};
        // The StoreError from the failed save comes out of importRows rather than being caught.
        QVERIFY_THROWS_EXCEPTION(StoreError, CSVImporter::importRows(rows, context()));
        QCOMPARE(context().fetchCount<Client>(), 1);
        QCOMPARE(context().fetchCount<Project>(), 1);
        QCOMPARE(context().fetchCount<TimeEntry>(), 0);
        QVERIFY(brochure->entries().empty());
        // Undoing the import keeps the unsaved rename that was there before it.
        QCOMPARE(brochure->name(), "Brochure 2");

        // A retry after the fault imports everything: nothing was left behind as a duplicate.
        context().faults().save = false;
        // The retry imports both rows; Brochure 2 has no entries, so its row is no duplicate.
        const auto result = CSVImporter::importRows(rows, context());
        QCOMPARE(result.imported, 2);
        QCOMPARE(result.skipped, 0);
    }

    void failedFetchesCountAsEmpty()
    {
        const auto brochure = project("Blue Harbor", "Brochure");
        storedEntry(brochure, utc(2025, 3, 14, 9), utc(2025, 3, 14, 10));
        context().save();
        // With fetches failing, importRows finds no clients or entries, so it creates a second
        // Blue Harbor and imports the row instead of skipping it.
        context().faults().fetch = true;
        const std::vector<Row> rows{{"Blue Harbor", "Brochure", "", utc(2025, 3, 14, 9), utc(2025, 3, 14, 10)}};
        const auto result = CSVImporter::importRows(rows, context());
        context().faults().fetch = false;
        QCOMPARE(result.imported, 1);
        QCOMPARE(result.newClientNames, QStringList{"Blue Harbor"});
        QCOMPARE(context().fetchCount<Client>(), 2);
    }
};

QTEST_GUILESS_MAIN(CSVImporterTest)
#include "tst_csvimporter.moc"
