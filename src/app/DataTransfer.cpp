#include "app/DataTransfer.h"

#include "exchange/BackupExporter.h"
#include "exchange/BackupFileError.h"
#include "exchange/CSVDecoding.h"
#include "exchange/CSVImporter.h"
#include "exchange/JSONFileDocument.h"
#include "model/ModelContext.h"
#include "model/ProfileStore.h"
#include "model/StoreError.h"
#include "model/SystemClock.h"
#include "model/UserError.h"
#include "platform/FreedMemory.h"
#include "platform/ReleaseOnWorker.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringList>
#include <QTimeZone>
#include <type_traits>

namespace {

// Runs `work` through `worker` and returns its result; its exception is thrown here.
template <class Work>
std::invoke_result_t<Work> onWorker(const WriteRunner& worker, Work work)
{
    std::optional<std::invoke_result_t<Work>> result;
    worker([&] { result.emplace(work()); });
    return std::move(*result);
}

// A CSV file read and parsed off the main thread, or why it could not be read.
struct ParsedCSV
{
    std::optional<QString> failure;
    std::vector<CSVImporter::Row> rows;
};

ParsedCSV readCSV(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {file.errorString()};
    // Read in pieces, so a huge file is refused without first reserving room for all of it.
    QByteArray bytes;
    while (!file.atEnd() && bytes.size() <= DataTransfer::maximumImportBytes) {
        const QByteArray piece = file.read(1024 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > DataTransfer::maximumImportBytes)
        return {QStringLiteral("That file is too large to import.")};
    if (file.error() != QFileDevice::NoError)
        return {file.errorString()};
    QString text = CSVDecoding::decode(bytes);
    // Only the text and the rows read from it are held from here on.
    bytes = QByteArray();
    ParsedCSV parsed;
    parsed.rows = CSVImporter::parseRows(text, QTimeZone::systemTimeZone());
    return parsed;
}

} // namespace

DataTransfer::DataTransfer(ProfileStore& profiles, ModelContext& context, Busy busy)
    : m_profiles(profiles), m_context(context), m_busy(std::move(busy))
{
}

std::optional<QString> DataTransfer::exportBackup(const std::function<QString(Instant now)>& askPath) const
{
    const Instant now = SystemClock::now();
    // Where it goes first: the file is written as the backup is made, never whole in memory.
    const QString path = askPath(now);
    if (path.isEmpty())
        return std::nullopt;
    const BusinessProfile profile = m_profiles.profile();
    try {
        m_busy(QStringLiteral("Exporting the backup\u2026"), [&](const BusyRunners& runners) {
            // With everything saved, the worker reads the library from a copy of its file and this
            // thread reads nothing; else the records here are copied, unsaved changes included.
            if (const SQLiteStore* store = m_context.store(); store && !m_context.hasChanges()) {
                try {
                    runners.worker([store, &profile, now, &path] {
                        BackupExporter::writeSavedBackup(*store, profile, now, path);
                        giveBackFreedMemory();
                    });
                    return;
                } catch (const StoreError&) {
                    // No room for the copy beside the library: the records here serve as well.
                }
            }
            BackupExporter::Backup backup = BackupExporter::makeBackup(m_context, profile, now);
            // The copy is let go there too.
            runners.worker([&backup, &path] {
                {
                    const BackupExporter::Backup written = std::exchange(backup, {});
                    JSONFileDocument::write(path, [&written](const JSONFileDocument::Write& write) {
                        BackupExporter::encodeBackup(written, write);
                        return true;
                    });
                }
                giveBackFreedMemory();
            });
        });
    } catch (const BackupFileError& error) {
        // Silence here would leave the user believing a backup exists.
        return error.message();
    } catch (const UserError& error) {
        return QStringLiteral("The backup couldn't be made: ") + error.message();
    }
    return std::nullopt;
}

QString DataTransfer::restoreBackup(const QString& path)
{
    BackupExporter::Backup backup;
    // A million records' copy is let go elsewhere once the message is made.
    const auto release = qScopeGuard([&backup] { releaseOnWorker(std::move(backup)); });
    BackupExporter::RestoreResult result;
    try {
        m_busy(QStringLiteral("Restoring the backup\u2026"), [&](const BusyRunners& runners) {
            runners.worker([&backup, &path] {
                JSONFileDocument::read(path,
                                       [&backup](QIODevice& file) { backup = BackupExporter::decodeBackup(file); });
            });
            result = BackupExporter::restoreBackup(backup, m_context, runners.worker, runners.pieces);
        });
    } catch (const UserError& error) {
        return error.message();
    }
    m_profiles.setProfile(result.profile);
    QString message = QStringLiteral("Restored ") + QString::number(result.restoredClients) +
                      QStringLiteral(" clients and ") + QString::number(result.restoredInvoices) +
                      QStringLiteral(" invoices.");
    if (result.unlinkedEntries >= 1) {
        message += QStringLiteral(" ") + QString::number(result.unlinkedEntries) +
                   QStringLiteral(" billed entries couldn't be matched to an invoice and are now unbilled "
                                  "\u2014 check them before invoicing.");
    }
    if (result.movedDates >= 1) {
        message += QStringLiteral(" ") + QString::number(result.movedDates) +
                   QStringLiteral(" dates were out of range and were moved to the nearest date Pellwick can keep "
                                  "\u2014 check them.");
    }
    return message;
}

QString DataTransfer::importCSV(const QString& path)
{
    ParsedCSV parsed;
    CSVImporter::ImportResult result;
    try {
        m_busy(QStringLiteral("Importing\u2026"), [&](const BusyRunners& runners) {
            parsed = onWorker(runners.worker, [&path] { return readCSV(path); });
            if (!parsed.failure)
                result = CSVImporter::importRows(parsed.rows, m_context, runners.worker);
        });
    } catch (const UserError& error) {
        return error.message();
    }
    if (parsed.failure)
        return *parsed.failure;
    QStringList sentences;
    sentences << (result.imported == 1
                      ? QStringLiteral("Imported 1 entry.")
                      : QStringLiteral("Imported ") + QString::number(result.imported) + QStringLiteral(" entries."));
    if (!result.newClientNames.isEmpty()) {
        sentences << QStringLiteral("New clients: ") + result.newClientNames.join(QStringLiteral(", ")) +
                         QStringLiteral(" \u2014 set their rates in Clients.");
    }
    if (result.skipped >= 1)
        sentences << QStringLiteral("Skipped ") + QString::number(result.skipped) +
                         QStringLiteral(" already imported.");
    return sentences.join(u' ');
}
