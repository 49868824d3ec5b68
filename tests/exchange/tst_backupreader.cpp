#include "exchange/BackupExporter.h"
#include "exchange/BackupFileError.h"
#include "exchange/DecodingError.h"
#include "exchange/ISO8601.h"
#include "exchange/JSONFileDocument.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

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
    if (!from.isEmpty()) {
        Q_ASSERT(text.contains(from));
        text.replace(from, to);
    }
    return text;
}

} // namespace

class BackupReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatTheFormatAllows()
    {
        const Backup backup = decodeBackup(
            file(R"("currencyCode": "EUR", "notes": "")",
                 R"("currencyCode": "EUR", "notes": "\u00e9\ud83d\ude00\n", "paidAt": null, "clientIndex": 0,
               "showsEntryDetails": null, "business": {"name": "Me", "paperSize": "a4"}, "future": [{"x": [1e400]}])"));
        QCOMPARE(backup.version, 1);
        QCOMPARE(backup.profile, BusinessProfile{});
        QCOMPARE(backup.clients.size(), size_t(1));
        const ProjectDTO& project = backup.clients[0].projects.at(0);
        QCOMPARE(project.entries.at(0).end, *ISO8601::parse(QStringLiteral("2025-03-14T10:00:00Z")));
        QCOMPARE(project.rateOverrideCents, std::nullopt);
        const InvoiceDTO& invoice = backup.invoices.at(0);
        QCOMPARE(invoice.notes, QStringLiteral("é😀\n"));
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
        QCOMPARE(decodeBackup(encodeBackup(backup)), backup);
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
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
        corrupt("integer too large", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": 9223372036854775808)"));
        corrupt("integer too small", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": -9223372036854775809)"));
        corrupt("huge exponent", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": 1e19)"));
        corrupt("leading zero", file(R"("hourlyRateCents": 12000)", R"("hourlyRateCents": 012000)"));
        corrupt("integer for bool", file(R"("isArchived": false)", R"("isArchived": 0)"));
        corrupt("object for list", file(R"("invoices": [)", R"("invoices": {"a": [)").replace("}]}", "}]}}"));
        corrupt("date with fraction", file("2025-03-14T09:05:07Z", "2025-03-14T09:05:07.5Z"));
        corrupt("date without zone", file("2025-03-14T09:05:07Z", "2025-03-14T09:05:07"));
        corrupt("date with space", file("2025-03-14T09:05:07Z", "2025-03-14 09:05:07Z"));
        corrupt("impossible date", file("2025-03-14T09:05:07Z", "2025-02-30T09:05:07Z"));
        corrupt("date past year 9999", file("2025-03-14T09:05:07Z", "9999-12-31T23:59:59-01:00"));
        corrupt("profile of wrong kind", file(R"("profile": {})", R"("profile": {"roundingMinutes": "6"})"));
        corrupt("unknown paper size", file(R"("profile": {})", R"("profile": {"paperSize": "legal"})"));
        corrupt("text for profile", file(R"("profile": {})", R"("profile": "me")"));
        corrupt("bad optional value", file(R"("roundingMinutes": 6})", R"("roundingMinutes": 6, "paidAt": 5})"));
        corrupt("deep nesting in unknown key",
                file(R"("version": 1)", "\"version\": 1, \"x\": " + QByteArray(100, '[') + QByteArray(100, ']')));
        corrupt("garbage", QByteArray(4096, '\xFF'));
        absent("missing root key", file(R"("version": 1, )", ""));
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
            QCOMPARE(error.message(), missing ? QStringLiteral("The data couldn't be read because it is missing.")
                                              : QStringLiteral("The data couldn't be read because it isn't in the "
                                                               "correct format."));
        }
    }

    void refusesHugeInput()
    {
        // 100 MB of garbage, and a well-formed file padded past the size limit.
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeBackup(QByteArray(100 * 1024 * 1024, '\x9C')));
        QByteArray padded = file();
        padded.append(QByteArray(maximumBackupBytes + 1 - padded.size(), ' '));
        try {
            decodeBackup(padded);
            QFAIL("a file past the limit was read");
        } catch (const DecodingError& error) {
            QCOMPARE(error.message(), QStringLiteral("That file is too large to restore."));
        }
    }

    void documentWritesAndReadsExactBytes()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Pellwick Backup 2025-03-14.json"));
        const QByteArray bytes = file();
        JSONFileDocument(QByteArray("old")).write(path);
        JSONFileDocument(bytes).write(path);
        QCOMPARE(JSONFileDocument::read(path).data(), bytes);
        // Only the file itself: no temporary file is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QFileInfo(path).fileName()}));
        QCOMPARE(JSONFileDocument::read(folder.path()).data(), QByteArray());
        QVERIFY_THROWS_EXCEPTION(BackupFileError, JSONFileDocument::read(folder.filePath(QStringLiteral("none"))));
        QVERIFY_THROWS_EXCEPTION(BackupFileError,
                                 JSONFileDocument(bytes).write(folder.filePath(QStringLiteral("no/x"))));
    }
};

QTEST_GUILESS_MAIN(BackupReaderTest)
#include "tst_backupreader.moc"
