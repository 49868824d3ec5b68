/*
 * Tests for decodeBackup and JSONFileDocument. Valid files decode into Backup values, with
 * optional fields and defaults filled in. Bad input throws DecodingError, whose reason tells
 * missing data from corrupt data, and oversized input is refused. Inputs come from a template file
 * changed by one text replacement per case. A sequential device that hands out a few bytes per
 * read checks that streamed decoding gives the same values and refusals as decoding a whole array.
 * The last test writes and reads files through JSONFileDocument, and checks that a stopped write
 * leaves the old file and no extra files.
 */
#include "exchange/BackupExporter.h"
#include "exchange/BackupFileError.h"
#include "exchange/DecodingError.h"
#include "exchange/ISO8601.h"
#include "exchange/JSONFileDocument.h"

#include <QDir>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstring>

using namespace BackupExporter;

namespace {

// A minimal valid file with `replace` substituted into it, so each bad case is one edit.
QByteArray file(const QByteArray& from = {}, const QByteArray& to = {})
{
    QByteArray text = R"({"version": 1, "exportedAt": "2025-03-14T09:05:07Z", "profile": {},
        "clients": [{"name": "Acme", "email": "", "address": "", "currencyCode": "EUR", "hourlyRateCents": 12000,
                     "projects": [{"name": "Site", "colorHex": "#4F7CFF", "isArchived": false,
                                   "entries": [{"start": "2025-03-14T09:00:00Z", "notes": "n",
                                                "end": "2025-03-14T10:00:00Z"}]}]}],
        "invoices": [{"number": "INV-1", "client": "Acme", "status": "sent", "currencyCode": "EUR", "notes": "",
                      "issueDate": "2025-03-14T00:00:00Z", "dueDate": "2025-03-28T00:00:00Z",
                      "periodStart": "2025-03-01T00:00:00Z", "periodEnd": "2025-04-01T00:00:00Z",
                      "taxRateBasisPoints": 0, "roundingMinutes": 6}]})";
    // An empty `from` returns the template unchanged; QByteArray::replace changes every occurrence
    // of `from`.
    if (!from.isEmpty()) {
        // In debug builds, this stops a case whose fragment is not in the template, which would
        // otherwise test the valid file unchanged.
        Q_ASSERT(text.contains(from));
        text.replace(from, to);
    }
    return text;
}

// A file that arrives at most `step` bytes per read, as a pipe may hand it over: every token can
// be cut between two reads.
class PieceDevice : public QIODevice
{
public:
    // The device is opened at once, so it can be read right after construction.
    PieceDevice(const QByteArray& bytes, qint64 step) : m_bytes(bytes), m_step(step) { open(QIODevice::ReadOnly); }
    // A sequential device cannot seek or report its size up front, so readers must work read by
    // read.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Each read gives the least of what was asked, the step and what is left. For example, a
        // step of 5 on 12 bytes gives 5, 5 and 2, then -1.
        const qint64 size = std::min({maxSize, m_step, m_bytes.size() - m_position});
        if (size <= 0)
            return -1;
        std::memcpy(data, m_bytes.constData() + m_position, size_t(size));
        m_position += size;
        return size;
    }
    // Writes are refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_step;
    qint64 m_position = 0;
};

// The bytes read back through JSONFileDocument.
QByteArray readBack(const QString& path)
{
    QByteArray bytes;
    // bytes stays empty unless the callback is run.
    JSONFileDocument::read(path, [&bytes](QIODevice& contents) { bytes = contents.readAll(); });
    return bytes;
}

} // namespace

class BackupReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatTheFormatAllows()
    {
        // The edit adds a surrogate-pair escape, nulls for optional keys, a partial business
        // object and an unknown key holding 1e400, which is beyond double range; all of it must be
        // accepted.
        const Backup backup = decodeBackup(
            file(R"("currencyCode": "EUR", "notes": "")",
                 R"("currencyCode": "EUR", "notes": "\u00e9\ud83d\ude00\n", "paidAt": null, "clientIndex": 0,
               "showsEntryDetails": null, "business": {"name": "Me", "paperSize": "a4"}, "future": [{"x": [1e400]}])"));
        QCOMPARE(backup.version, 1);
        // An empty profile object decodes to the default profile.
        QCOMPARE(backup.profile, BusinessProfile{});
        QCOMPARE(backup.clients.size(), size_t(1));
        const ProjectDTO& project = backup.clients[0].projects.at(0);
        QCOMPARE(project.entries.at(0).end, *ISO8601::parse(QStringLiteral("2025-03-14T10:00:00Z")));
        // rateOverrideCents is absent from the template, so it reads as nullopt.
        QCOMPARE(project.rateOverrideCents, std::nullopt);
        const InvoiceDTO& invoice = backup.invoices.at(0);
        QCOMPARE(invoice.notes, QStringLiteral("é😀\n"));
        // An explicit null reads the same as a missing optional key.
        QCOMPARE(invoice.paidAt, std::nullopt);
        QCOMPARE(invoice.showsEntryDetails, std::nullopt);
        QCOMPARE(invoice.clientIndex, 0);
        QCOMPARE(invoice.business->name, QStringLiteral("Me"));
        QCOMPARE(invoice.business->paperSize, PaperSize::a4);
        QVERIFY(backup.projectsWithoutClient.empty());

        // Offsets are read; an integral number in another form is an integer.
        const Backup offset =
            decodeBackup(file(R"("2025-03-14T09:05:07Z", "profile")", R"("2025-03-14T10:05:07+01:00", "profile")")
                             .replace(R"("version": 1)", R"("version": 1.0e1)"));
        QCOMPARE(offset.exportedAt, backup.exportedAt);
        QCOMPARE(offset.version, 10);
    }

    void writtenFilesReadBack()
    {
        const Backup backup = decodeBackup(file());
        // Encoding a decoded backup and decoding it again gives an equal value.
        QCOMPARE(decodeBackup(encodeBackup(backup)), backup);
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // missing selects the expected reason: true for absent data, false for corrupt data.
        QTest::addColumn<bool>("missing");
        const auto corrupt = [](const char* name, const QByteArray& bytes) { QTest::newRow(name) << bytes << false; };
        const auto absent = [](const char* name, const QByteArray& bytes) { QTest::newRow(name) << bytes << true; };
        corrupt("empty", QByteArray());
        corrupt("not an object", "[]");
        corrupt("truncated", file().chopped(1));
        corrupt("trailing garbage", file() + "x");
        corrupt("two values", file() + "{}");
        corrupt("trailing comma", file(R"("roundingMinutes": 6})", R"("roundingMinutes": 6,})"));
        corrupt("single quotes", file(R"("notes": "n")", R"("notes": 'n')"));
        corrupt("raw control character", file(R"("notes": "n")", "\"notes\": \"a\tb\""));
        corrupt("invalid UTF-8", file(R"("notes": "n")", "\"notes\": \"\xC3\x28\""));
        corrupt("overlong UTF-8", file(R"("notes": "n")", "\"notes\": \"\xC0\xAF\""));
        corrupt("lone surrogate", file(R"("notes": "n")", R"("notes": "\ud800")"));
        corrupt("bad escape", file(R"("notes": "n")", R"("notes": "\x")"));
        corrupt("text for integer", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": "12000")"));
        corrupt("fraction for integer", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": 120.5)"));
        // These two values are one past the int64 range on each side.
        corrupt("integer too large", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": 9223372036854775808)"));
        corrupt("integer too small", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": -9223372036854775809)"));
        // 1e19 is integral but beyond the int64 range.
        corrupt("huge exponent", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": 1e19)"));
        corrupt("leading zero", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": 012000)"));
        corrupt("integer for bool", file(R"("isArchived": false)", R"("isArchived": 0)"));
        corrupt("object for list", file(R"("invoices": [)", R"("invoices": {"a": [)").replace("}]}", "}]}}"));
        corrupt("date with fraction", file("2025-03-14T09:05:07Z", "2025-03-14T09:05:07.5Z"));
        corrupt("date without zone", file("2025-03-14T09:05:07Z", "2025-03-14T09:05:07"));
        corrupt("date with space", file("2025-03-14T09:05:07Z", "2025-03-14 09:05:07Z"));
        corrupt("impossible date", file("2025-03-14T09:05:07Z", "2025-02-30T09:05:07Z"));
        // One hour behind UTC, this time falls in year 10000 once converted to UTC.
        corrupt("date past year 9999", file("2025-03-14T09:05:07Z", "9999-12-31T23:59:59-01:00"));
        corrupt("profile of wrong kind", file(R"("profile": {})", R"("profile": {"roundingMinutes": "6"})"));
        corrupt("unknown paper size", file(R"("profile": {})", R"("profile": {"paperSize": "legal"})"));
        corrupt("text for profile", file(R"("profile": {})", R"("profile": "me")"));
        // A present optional value must still have the right kind: paidAt takes a date string, not
        // a number.
        corrupt("bad optional value", file(R"("roundingMinutes": 6})", R"("roundingMinutes": 6, "paidAt": 5})"));
        corrupt("deep nesting in unknown key",
                file(R"("version": 1)", "\"version\": 1, \"x\": " + QByteArray(100, '[') + QByteArray(100, ']')));
        corrupt("garbage", QByteArray(4096, '\xFF'));
        // A missing required key, a null in its place and a null list all report missing, not
        // corrupted.
        absent("missing root key", file(R"("version": 1, )", ""));
        // Removing the entry's notes is refused, so notes is required on entries.
        absent("missing entry key", file(R"("notes": "n",)", ""));
        absent("missing invoice key", file(R"("roundingMinutes": 6)", R"("other": 6)"));
        absent("null required key", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": null)"));
        absent("null list", file(R"("clients": [)", R"("clients": null, "x": [)"));
    }

    void refusesBadInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        try {
            decodeBackup(bytes);
            QFAIL("bad input was read");
        } catch (const DecodingError& error) {
            QCOMPARE(error.reason(), missing ? DecodingError::Reason::missing : DecodingError::Reason::corrupted);
            // Each of the two reasons maps to one fixed message.
            QCOMPARE(error.message(), missing ? QStringLiteral("The data couldn't be read because it is missing.")
                                              : QStringLiteral("The data couldn't be read because it isn't in the "
                                                               "correct format."));
        }
    }

    // Read as it arrives, a few bytes at a time, a file gives the same refusal.
    void refusesBadInputReadInPieces_data() { refusesBadInput_data(); }

    void refusesBadInputReadInPieces()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        // Steps of 1 and 5 bytes cut the input across token boundaries, and a step of 1 cuts it at
        // every position.
        for (const qint64 step : {1, 5}) {
            PieceDevice input(bytes, step);
            try {
                decodeBackup(input);
                QFAIL("bad input was read");
            } catch (const DecodingError& error) {
                QCOMPARE(error.reason(), missing ? DecodingError::Reason::missing : DecodingError::Reason::corrupted);
            }
        }
    }

    // The same values, whatever the reads cut: escapes, multi-byte characters, numbers and
    // literals split between two reads, and a file of several megabytes whose start is let go
    // while its end is read.
    void readsInPieces_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("step");
        const QByteArray escapes =
            file(R"("notes": "n")", R"("notes": "\u00e9\ud83d\ude00 \u0022q\u0022 \\ é😀", "billedRateCents": -120,
                                                           "invoiceNumber": null)")
                .replace(R"("isArchived": false)", R"("isArchived": true)");
        // At these steps, escapes, multi-byte UTF-8, a negative number and the literals true and
        // null are all split across reads.
        QTest::newRow("one byte") << escapes << qint64(1);
        QTest::newRow("three bytes") << escapes << qint64(3);
        Backup large = decodeBackup(file());
        std::vector<EntryDTO>& entries = large.clients[0].projects[0].entries;
        // 20,000 copies one hour apart, plus the original entry, make a file of several megabytes.
        for (int i = 0; i < 20000; ++i) {
            EntryDTO entry = entries.front();
            entry.start += 3600.0 * i;
            entry.end = entry.start + 1800;
            entry.notes = QStringLiteral("Entry %1 \u00e9").arg(i);
            entries.push_back(entry);
        }
        QTest::newRow("megabytes") << encodeBackup(large) << qint64(4093);
    }

    void readsInPieces()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, step);
        PieceDevice input(bytes, step);
        // The streamed result must equal the result of decoding the whole array.
        QCOMPARE(decodeBackup(input), decodeBackup(bytes));
    }

    void refusesHugeInput()
    {
        // 100 MB of garbage, and a well-formed file padded past the size limit.
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeBackup(QByteArray(100 * 1024 * 1024, '\x9C')));
        QByteArray padded = file();
        // Spaces are valid JSON whitespace, so only the size, one byte over maximumBackupBytes,
        // can cause the refusal.
        padded.append(QByteArray(maximumBackupBytes + 1 - padded.size(), ' '));
        try {
            decodeBackup(padded);
            QFAIL("a file past the limit was read");
        } catch (const DecodingError& error) {
            QCOMPARE(error.message(), QStringLiteral("That file is too large to restore."));
        }
        // Also when it arrives as a stream, whose size is not known before.
        PieceDevice input(padded, 1 << 20);
        try {
            decodeBackup(input);
            QFAIL("a stream past the limit was read");
        } catch (const DecodingError& error) {
            QCOMPARE(error.reason(), DecodingError::Reason::tooLarge);
        }
    }

    void documentWritesAndReadsExactBytes()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Pellwick Backup 2025-03-14.json"));
        const QByteArray bytes = file();
        const auto inPieces = [&bytes](const JSONFileDocument::Write& write) {
            // Writes the text in 100-byte pieces.
            for (qsizetype at = 0; at < bytes.size(); at += 100)
                write(bytes.mid(at, 100));
            return true;
        };
        // A first file with other contents, so the next write replaces an existing file.
        QVERIFY(JSONFileDocument::write(path, [](const JSONFileDocument::Write& write) {
            write("old");
            return true;
        }));
        QVERIFY(JSONFileDocument::write(path, inPieces));
        QCOMPARE(readBack(path), bytes);
        // Only the file itself: no temporary file is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QFileInfo(path).fileName()}));
        // Contents that stop leave the file as it was.
        QVERIFY(!JSONFileDocument::write(path, [](const JSONFileDocument::Write& write) {
            write("{");
            return false;
        }));
        QCOMPARE(readBack(path), bytes);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        // A folder path reads back as empty bytes, while a missing file throws.
        QCOMPARE(readBack(folder.path()), QByteArray());
        QVERIFY_THROWS_EXCEPTION(BackupFileError, readBack(folder.filePath(QStringLiteral("none"))));
        // A path inside a folder that doesn't exist throws instead of returning false.
        QVERIFY_THROWS_EXCEPTION(BackupFileError,
                                 JSONFileDocument::write(folder.filePath(QStringLiteral("no/x")), inPieces));
    }
};

QTEST_GUILESS_MAIN(BackupReaderTest)
#include "tst_backupreader.moc"
