#pragma once

#include "exchange/BackupRecords.h"
#include "model/WriteRunner.h"

#include <QByteArray>
#include <QString>
#include <functional>

class ModelContext;
class QIODevice;
class SQLiteStore;

// Writing, reading and restoring the JSON backup (its values in BackupRecords.h).
namespace BackupExporter {

// The whole library read through `context`. Throws StoreError when a fetch fails.
Backup makeBackup(ModelContext& context, const BusinessProfile& profile, Instant now);
// The backup file's bytes: UTF-8 JSON, keys sorted, pretty printed, instants as UTC ISO-8601 with
// whole seconds, absent fields left out (never null).
QByteArray encodeBackup(const Backup& backup);
// The same bytes handed to `write` piece by piece.
void encodeBackup(const Backup& backup, const std::function<void(const QByteArray&)>& write);

// Told the share of the work done, from 0 to 1; answering false stops the work.
using Progress = std::function<bool(double done)>;
// The backup of the library that `store` holds, handed to `write` piece by piece: the bytes that
// encodeBackup(makeBackup(...)) gives for that library, without the whole text in memory. For a
// copy from SQLiteStore::makeCopy, on the thread that made it. False when `progress` stopped it.
// Throws StoreError, and what `write` throws.
bool writeBackup(const SQLiteStore& store, const BusinessProfile& profile, Instant now,
                 const std::function<void(const QByteArray&)>& write, const Progress& progress = {});
// The backup of the library saved in `store` written to `path` as it is made, atomically, read from
// a copy made on the calling thread, which may be any: the bytes of encodeBackup(makeBackup(...))
// when the library has no unsaved change. Throws StoreError, BackupFileError.
void writeSavedBackup(const SQLiteStore& store, const BusinessProfile& profile, Instant now, const QString& path);
// Reads a backup file strictly; throws DecodingError on anything that is not one.
Backup decodeBackup(const QByteArray& bytes);
// The same, read from `input` a piece at a time.
Backup decodeBackup(QIODevice& input);
// Loads `backup` into a library without clients and time entries and saves once, the file
// written through `runWrite` and the records inserted a piece at a time through `runPieces` when
// given; all or nothing. Throws RestoreError, or StoreError when counting or saving fails or the
// pieces stopped.
RestoreResult restoreBackup(const Backup& backup, ModelContext& context, const WriteRunner& runWrite = {},
                            const PieceRunner& runPieces = {});

} // namespace BackupExporter
