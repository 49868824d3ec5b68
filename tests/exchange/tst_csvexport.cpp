/*
 * Exercises the CSV export: makeCSV builds the text from time entries in a given time zone, and
 * writeCSV writes CSVExportRows to a file. Before each test, init builds a fresh in-memory model
 * holding one client and its project, and the entry helper inserts entries into that context. The
 * tests pin the header, the order of lines by start, the quoting and formula guard of cells, the
 * rounding of the Hours column, the exact UTF-8 bytes of the file, and what a failed write leaves
 * behind.
 */
#include "exchange/CSVExport.h"
#include "model/ModelContainer.h"
#include "model/UserError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "FileSizeLimit.h"

namespace {

// Written first in every export, and on its own when no entry is finished; lines end in CR LF.
const QString header = QStringLiteral("Date,Start,End,Client,Project,Notes,Hours\r\n");

Instant utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return toInstant(QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()));
}

// Builds the CSVExportRows that writeCSV takes from the entry pointers that makeCSV takes, so both
// paths can be fed the same entries.
CSVExportRows rowsOf(const std::vector<TimeEntryPtr>& entries)
{
    CSVExportRows rows;
    for (const TimeEntryPtr& entry : entries)
        rows.append(*entry);
    return rows;
}

} // namespace

class CSVExportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModelContainer> m_container;
    ProjectPtr m_brochure;

    // Valid only after init has created m_container.
    ModelContext& context() { return m_container->mainContext(); }

    // Inserts the entry into the context so its project and client can be reached when it is
    // exported; end may be empty for a running entry.
    TimeEntryPtr entry(Instant start, std::optional<Instant> end, const QString& notes = {},
                       const ProjectPtr& project = nullptr)
    {
        auto e = TimeEntry::make(start, project);
        e->setEnd(end);
        e->setNotes(notes);
        context().insert(e);
        return e;
    }

private Q_SLOTS:
    void init()
    {
        // Replaced before every test, so entries never carry over from one test into the next.
        m_container = ModelContainer::inMemory();
        auto client = Client::make(QStringLiteral("Blue Harbor"));
        context().insert(client);
        m_brochure = Project::make(QStringLiteral("Brochure"), client);
        context().insert(m_brochure);
    }

    void headerAloneWithoutFinishedEntries()
    {
        QCOMPARE(makeCSV({}, QTimeZone::utc()), header);
        // A running entry, one with no end, is left out, so only the header remains.
        QCOMPARE(makeCSV({entry(utc(2025, 3, 14, 9, 0), std::nullopt, {}, m_brochure)}, QTimeZone::utc()), header);
    }

    void linesInZoneSortedByStart()
    {
        // A fixed offset of 7200 seconds, two hours east of UTC; the entries are passed latest
        // first to show that the export sorts them.
        const QTimeZone plusTwo(7200);
        const auto later =
            entry(utc(2025, 3, 14, 21, 30), utc(2025, 3, 14, 22, 30), QStringLiteral("Late call"), m_brochure);
        const auto first =
            entry(utc(2025, 3, 14, 7, 0), utc(2025, 3, 14, 8, 30), QStringLiteral("Layout review"), m_brochure);
        QCOMPARE(makeCSV({later, first}, plusTwo),
                 header + "2025-03-14,2025-03-14T09:00:00+02:00,2025-03-14T10:30:00+02:00,Blue Harbor,Brochure,Layout "
                          "review,1.50\r\n"
                          // Dated by the start's day although it ends on the next.
                          "2025-03-14,2025-03-14T23:30:00+02:00,2025-03-15T00:30:00+02:00,Blue Harbor,Brochure,Late "
                          "call,1.00\r\n");
        // Same instants in another zone: other offsets, other days.
        QCOMPARE(makeCSV({later, first}, QTimeZone("America/New_York")),
                 header + "2025-03-14,2025-03-14T03:00:00-04:00,2025-03-14T04:30:00-04:00,Blue Harbor,Brochure,Layout "
                          "review,1.50\r\n"
                          "2025-03-14,2025-03-14T17:30:00-04:00,2025-03-14T18:30:00-04:00,Blue Harbor,Brochure,Late "
                          "call,1.00\r\n");
        // In UTC the offset is written as Z rather than +00:00.
        QVERIFY(makeCSV({first}, QTimeZone::utc()).contains("2025-03-14,2025-03-14T07:00:00Z,2025-03-14T08:30:00Z,"));
    }

    void equalStartsKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        // Entries named by their start's hour and a letter.
        QTest::newRow("newest first, as the timesheet lists") << "9c 9d 8a 8b"
                                                              << "8a 8b 9c 9d";
        // Sorting keeps the given order among equal starts: 8a stays before 8b and 9c before 9d.
        QTest::newRow("mixed") << "8a 9c 8b 9d"
                               << "8a 8b 9c 9d";
        // Here equal starts are given in reverse letter order and stay so, which shows the lines
        // aren't ordered by their notes.
        QTest::newRow("oldest first") << "8b 8a 9d 9c"
                                      << "8b 8a 9d 9c";
    }

    void equalStartsKeepTheirOrder()
    {
        QFETCH(QString, given);
        QFETCH(QString, written);
        std::vector<TimeEntryPtr> entries;
        for (const QString& name : given.split(' ')) {
            // The hour is the first character of the name, so 9c starts at 09:00 UTC; each entry
            // lasts 1800 seconds.
            const Instant start = utc(2025, 3, 14, name.left(1).toInt(), 0);
            entries.push_back(entry(start, start + 1800, name));
        }
        QStringList notes;
        // Skips the header line and takes the four entry lines; section 5 is the Notes column,
        // which holds the name.
        for (const QString& line : makeCSV(entries, QTimeZone::utc()).split("\r\n").mid(1, 4))
            notes << line.section(',', 5, 5);
        QCOMPARE(notes.join(' '), written);
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << "Layout review"
                               << "Layout review";
        // A cell holding a comma, a quote or a line break is wrapped in quotes, with each inner
        // quote doubled.
        QTest::newRow("comma and quotes") << "Call, \"urgent\""
                                          << "\"Call, \"\"urgent\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "\"a\r\nb\"";
        // What a spreadsheet would run as a formula gets an apostrophe first.
        QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                                 << "\"'=HYPERLINK(\"\"x\"\")\"";
        // A leading plus, minus, at sign or tab gets an apostrophe but no quotes, because nothing
        // else in the cell needs quoting.
        QTest::newRow("plus") << "+1"
                              << "'+1";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        // The apostrophe goes before the carriage return, and the break then makes the whole cell
        // quoted.
        QTest::newRow("carriage return first") << "\rx"
                                               << "\"'\rx\"";
        // A leading apostrophe is guarded too, so a reader that strips exactly one gets the
        // original text back.
        QTest::newRow("own apostrophe") << "'=x"
                                        << "''=x";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        // Only the first character is checked; the same signs inside a cell change nothing.
        QTest::newRow("inner minus stays") << "a-b"
                                           << "a-b";
        QTest::newRow("inner equals stays") << "a=b"
                                            << "a=b";
    }

    void quoting()
    {
        QFETCH(QString, notes);
        QFETCH(QString, cell);
        const QString csv =
            makeCSV({entry(utc(2025, 3, 14, 9, 0), utc(2025, 3, 14, 10, 0), notes, m_brochure)}, QTimeZone::utc());
        QCOMPARE(csv, header + "2025-03-14,2025-03-14T09:00:00Z,2025-03-14T10:00:00Z,Blue Harbor,Brochure," + cell +
                          ",1.00\r\n");
    }

    void entryWithoutProjectHasEmptyNameCells()
    {
        const QString csv =
            makeCSV({entry(utc(2025, 3, 14, 9, 0), utc(2025, 3, 14, 10, 0), QStringLiteral("x"))}, QTimeZone::utc());
        // With no project, both the Client and the Project cell are empty.
        QVERIFY(csv.endsWith("2025-03-14T10:00:00Z,,,x,1.00\r\n"));
    }

    void hours_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("hours");
        // Hours are the seconds over 3600 with two decimals: 20 s is 0.0055… h, written 0.01, and
        // 17 s is 0.0047… h, written 0.00.
        QTest::newRow("20 s") << 20.0 << "0.01";
        QTest::newRow("17 s") << 17.0 << "0.00";
        // Ties at exactly half a hundredth: 450 s is 0.125 h, written 0.12, and 2250 s is 0.625 h,
        // written 0.62, so neither one rounds up.
        QTest::newRow("tie 450 s") << 450.0 << "0.12";
        QTest::newRow("tie 2250 s") << 2250.0 << "0.62";
        QTest::newRow("5400 s") << 5400.0 << "1.50";
        // An end before the start gives a line with negative hours, not an error and not a missing
        // line.
        QTest::newRow("negative") << -5400.0 << "-1.50";
        // A large value is written in full, with no exponent and no digit grouping.
        QTest::newRow("a long one") << 3600.0 * 123456 << "123456.00";
    }

    void hours()
    {
        QFETCH(double, seconds);
        QFETCH(QString, hours);
        const Instant start = utc(2025, 3, 14, 9, 0);
        const QString csv = makeCSV({entry(start, start + seconds)}, QTimeZone::utc());
        QVERIFY2(csv.endsWith("," + hours + "\r\n"), qPrintable(csv));
    }

    void writtenFileIsTheTextInUtf8WithoutBom()
    {
        // Enough entries for several pieces of the streamed file, with characters of two, three
        // and four bytes in UTF-8.
        auto client = Client::make(QStringLiteral("Café Ünïcode"));
        context().insert(client);
        auto project = Project::make(QStringLiteral("€ \U0001F680"), client);
        context().insert(project);
        std::vector<TimeEntryPtr> entries;
        // 3000 entries, ten minutes apart and five minutes long each, with quotes and commas in
        // every note so each cell gets quoted.
        for (int i = 0; i < 3000; ++i) {
            const Instant start = utc(2025, 3, 14, 9, 0) + i * 600.0;
            entries.push_back(entry(start, start + 300, QStringLiteral("note %1, \"quoted\"").arg(i), project));
        }
        const QString text = makeCSV(entries, QTimeZone("Europe/Berlin"));
        // More than three times 64 KiB of text, so the file is written in several pieces.
        QVERIFY(text.size() > 3 * 64 * 1024);

        QTemporaryDir dir;
        const QString path = dir.filePath("time.csv");
        writeCSV(rowsOf(entries), QTimeZone("Europe/Berlin"), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The first byte is the D of the header, so no byte-order mark comes before it.
        QCOMPARE(bytes.at(0), 'D');
        // The streamed file must equal the whole text encoded at once, so no multi-byte character
        // is broken where one piece ends and the next begins.
        QCOMPARE(bytes, text.toUtf8());
    }

    void failedWriteLeavesTheFileAndSaysWhy()
    {
        const std::vector<TimeEntryPtr> entries{entry(utc(2025, 3, 14, 9, 0), utc(2025, 3, 14, 10, 0))};
        QTemporaryDir dir;
        // Returns the message of the UserError that writeCSV throws, or an empty string if the
        // write succeeded.
        const auto failure = [&entries](const QString& path) {
            try {
                writeCSV(rowsOf(entries), QTimeZone::utc(), path);
            } catch (const UserError& error) {
                return error.message();
            }
            return QString();
        };
        // Writing into a folder that doesn't exist must fail with a message.
        QVERIFY(!failure(dir.filePath("missing/folder/time.csv")).isEmpty());

        const QString path = dir.filePath("time.csv");
        // An empty export writes just the header, giving an existing file that the failed write
        // must leave as it is.
        writeCSV({}, QTimeZone::utc(), path);
        QString error;
        {
            // The FileSizeLimit holds only inside this block; set to the header's size plus eight,
            // it makes the second write, which needs more, fail with FileSizeLimit::message in its
            // error.
            FileSizeLimit limit(header.size() + 8);
            error = failure(path);
        }
        QVERIFY2(error.contains(FileSizeLimit::message()), qPrintable(error));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The earlier file still holds just the header.
        QCOMPARE(kept.readAll(), header.toUtf8());
        // No temporary or partial file is left beside it; Hidden makes dot files show up in the
        // list too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"time.csv"});
    }
};

QTEST_GUILESS_MAIN(CSVExportTest)
#include "tst_csvexport.moc"
