#pragma once

#include "model/BusinessProfile.h"
#include "model/Instant.h"

#include "exchange/BackupExporter.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

class ModelContext;
class Preferences;
class QThread;
class QTimer;
class SQLiteStore;

// Daily JSON snapshots of the library in ~/.local/share/Pellwick/Backups, made without being
// asked: a check shortly after start, every six hours and after every wake writes a snapshot when
// the newest one is at least 20 hours old and the library has time entries, then keeps the 14
// newest. Failures are dropped; the next check tries again. A check runs on a thread of its own
// from a copy of the saved library, so the windows never wait for it.
class AutoBackup : public QObject
{
    Q_OBJECT

public:
    struct Snapshot
    {
        QString path;
        // The instant in the file's name.
        Instant date = 0;
    };

    static constexpr int keptSnapshots = 14;
    static constexpr double minimumAgeSeconds = 72000;
    static constexpr int firstCheckDelayMs = 20'000;
    static constexpr int checkIntervalMs = 21'600'000;

    // Checks read the profile from `defaults` and the time from `clock`.
    AutoBackup(ModelContext& context, Preferences& defaults, Clock clock, QObject* parent = nullptr);
    // Stops a check under way (its file is not written) and waits for it.
    ~AutoBackup() override;

    // Schedules the checks; later calls do nothing.
    void startAutoBackup();
    bool isStarted() const { return m_repeatingCheck != nullptr; }

    // The snapshot folder, created with its parents when missing. Throws BackupFileError.
    static QString autoBackupFolder();
    // The snapshots in `folder`, newest first: regular files named "Pellwick-" + a UTC stamp
    // "yyyy-MM-dd'T'HH-mm-ss" + any extension. A folder that cannot be listed has none.
    static std::vector<Snapshot> listAutoBackups(const QString& folder);
    // "Pellwick-2025-03-14T09-05-07.json" for that instant in UTC.
    static QString snapshotFileName(Instant instant);
    // Writes a snapshot of the library `store` holds into `folder` (the snapshot folder when
    // empty) when one is due and prunes the old ones; the new file's path, or none when none was
    // due or `progress` stopped it. Callable from any thread. Throws StoreError, BackupFileError.
    static std::optional<QString> writeAutoBackupIfDue(const SQLiteStore& store, const BusinessProfile& profile,
                                                       Instant now, const QString& folder = {},
                                                       const BackupExporter::Progress& progress = {});

    bool isChecking() const { return m_worker != nullptr; }

public Q_SLOTS:
    // Starts one check, unless one is under way; drops any failure. A library in memory only
    // has no file to copy and gets no snapshot.
    void runAutoBackupCheck();
    // For the sleep watcher's wake: a check once the checks are started.
    void systemDidWake();

Q_SIGNALS:
    // A check ended: the snapshot written, or "" when none was (not due, or a failure).
    void checkFinished(const QString& written);

private:
    ModelContext& m_context;
    Preferences& m_defaults;
    Clock m_clock;
    QTimer* m_firstCheck = nullptr;
    QTimer* m_repeatingCheck = nullptr;
    QThread* m_worker = nullptr;
    std::atomic<bool> m_stopping = false;
};
