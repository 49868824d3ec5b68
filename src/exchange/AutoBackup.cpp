#include "exchange/AutoBackup.h"

#include "exchange/BackupExporter.h"
#include "exchange/BackupFileError.h"
#include "exchange/ISO8601.h"
#include "exchange/JSONFileDocument.h"
#include "model/ModelContext.h"
#include "model/SQLiteStore.h"
#include "platform/AppPaths.h"
#include "platform/FreedMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

const QString namePrefix = QStringLiteral("Pellwick-");

// The stamp "yyyy-MM-ddTHH-mm-ss" is the ISO-8601 UTC text with hyphens for the colons (which
// some file systems refuse) and without the zone letter.
std::optional<Instant> parseStamp(const QString& stamp)
{
    if (stamp.size() != 19 || stamp.at(13) != QLatin1Char('-') || stamp.at(16) != QLatin1Char('-'))
        return std::nullopt;
    QString iso = stamp;
    iso[13] = QLatin1Char(':');
    iso[16] = QLatin1Char(':');
    return ISO8601::parse(iso + QLatin1Char('Z'));
}

// Whether the file holds a whole backup as written here: "{" first and the root's closing "}" on a
// line of its own last. A file cut short (by a full disk under an older version, or from outside)
// then never passes for a fresh snapshot.
bool isComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4)
        return false;
    const QByteArray head = file.read(1);
    if (!file.seek(file.size() - 3))
        return false;
    const QByteArray tail = file.read(3);
    return head == "{" && (tail == "\n}\n" || tail.endsWith("\n}"));
}

} // namespace

AutoBackup::AutoBackup(ModelContext& context, Preferences& defaults, Clock clock, QObject* parent)
    : QObject(parent), m_context(context), m_defaults(defaults), m_clock(std::move(clock))
{
}

AutoBackup::~AutoBackup()
{
    if (!m_worker)
        return;
    m_stopping = true;
    m_worker->wait();
    delete m_worker;
}

void AutoBackup::startAutoBackup()
{
    if (m_repeatingCheck)
        return;
    m_firstCheck = new QTimer(this);
    m_firstCheck->setSingleShot(true);
    m_firstCheck->setInterval(firstCheckDelayMs);
    connect(m_firstCheck, &QTimer::timeout, this, &AutoBackup::runAutoBackupCheck);
    m_repeatingCheck = new QTimer(this);
    m_repeatingCheck->setInterval(checkIntervalMs);
    connect(m_repeatingCheck, &QTimer::timeout, this, &AutoBackup::runAutoBackupCheck);
    m_firstCheck->start();
    m_repeatingCheck->start();
}

void AutoBackup::systemDidWake()
{
    if (isStarted())
        runAutoBackupCheck();
}

void AutoBackup::runAutoBackupCheck()
{
    const SQLiteStore* store = m_context.store();
    if (m_worker || !store)
        return;
    // Read here: the defaults and the clock belong to this thread.
    const BusinessProfile profile = loadBusinessProfile(m_defaults);
    const Instant now = m_clock();
    auto written = std::make_shared<QString>();
    m_worker = QThread::create([this, store, profile, now, written] {
        try {
            if (const auto path =
                    writeAutoBackupIfDue(*store, profile, now, {}, [this](double) { return !m_stopping; }))
                *written = *path;
        } catch (const std::exception&) {
            // Nothing is shown; the next check tries again.
        }
        giveBackFreedMemory();
    });
    // Owned here, so a thread still winding down when this object goes is waited for then.
    m_worker->setParent(this);
    connect(m_worker, &QThread::finished, this, [this, written] {
        // Sent while the thread still winds down: waiting for it here would hold up the window for
        // as long as a busy machine keeps the thread from running. It is deleted once it has ended.
        m_worker->deleteLater();
        m_worker = nullptr;
        Q_EMIT checkFinished(*written);
    });
    m_worker->start(QThread::LowPriority);
}

QString AutoBackup::autoBackupFolder()
{
    const QString folder = AppPaths::ensureSubfolder(QStringLiteral("Backups"));
    if (!QFileInfo(folder).isDir())
        throw BackupFileError(QStringLiteral("Could not create the folder ") + folder + QLatin1Char('.'));
    return folder;
}

QString AutoBackup::snapshotFileName(Instant instant)
{
    QString stamp = ISO8601::format(instant);
    stamp.chop(1); // the zone letter
    stamp.replace(QLatin1Char(':'), QLatin1Char('-'));
    return namePrefix + stamp + QStringLiteral(".json");
}

std::vector<AutoBackup::Snapshot> AutoBackup::listAutoBackups(const QString& folder)
{
    std::vector<Snapshot> snapshots;
    // Regular files only: a folder or a link with a fitting name is never a snapshot, so
    // pruning can never reach into it.
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& info : infos) {
        if (!info.isFile() || info.isSymLink())
            continue;
        const QString base = info.completeBaseName();
        if (!base.startsWith(namePrefix))
            continue;
        if (const auto date = parseStamp(base.mid(namePrefix.size())))
            snapshots.push_back({info.filePath(), *date});
    }
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [](const Snapshot& a, const Snapshot& b) { return a.date > b.date; });
    return snapshots;
}

std::optional<QString> AutoBackup::writeAutoBackupIfDue(const SQLiteStore& store, const BusinessProfile& profile,
                                                        Instant now, const QString& folder,
                                                        const BackupExporter::Progress& progress)
{
    const QString target = folder.isEmpty() ? autoBackupFolder() : folder;

    // A snapshot dated after now (the clock was wrong once, or files were copied in) says
    // nothing about freshness: it neither blocks new snapshots nor outranks them when pruning.
    auto trusted = [now](const std::vector<Snapshot>& snapshots) {
        std::vector<Snapshot> ordered;
        std::copy_if(snapshots.begin(), snapshots.end(), std::back_inserter(ordered),
                     [now](const Snapshot& s) { return s.date <= now; });
        std::copy_if(snapshots.begin(), snapshots.end(), std::back_inserter(ordered),
                     [now](const Snapshot& s) { return s.date > now; });
        return ordered;
    };

    const std::vector<Snapshot> existing = trusted(listAutoBackups(target));
    if (!existing.empty() && existing.front().date <= now && now - existing.front().date < minimumAgeSeconds &&
        isComplete(existing.front().path))
        return std::nullopt;
    const std::unique_ptr<SQLiteStore> copy = store.makeCopy();
    if (copy->entryCount() == 0)
        return std::nullopt;

    const QString path = target + QLatin1Char('/') + snapshotFileName(now);
    const bool written = JSONFileDocument::write(path, [&](const JSONFileDocument::Write& write) {
        return BackupExporter::writeBackup(*copy, profile, now, write, progress);
    });
    if (!written)
        return std::nullopt;

    const std::vector<Snapshot> all = trusted(listAutoBackups(target));
    for (size_t i = keptSnapshots; i < all.size(); ++i)
        QFile::remove(all[i].path);
    return path;
}
