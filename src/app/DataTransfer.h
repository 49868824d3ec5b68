#pragma once

#include "model/Instant.h"
#include "model/WriteRunner.h"

#include <QString>
#include <functional>
#include <optional>

class ModelContext;
class ProfileStore;

// The data commands of the settings without their window: importing a CSV file, exporting and
// restoring a backup. Each says in a message what the user is told; the form asks for the files
// and shows the messages. Long work runs through `Busy`, which the form backs with its busy
// dialog. Nothing here touches a widget.
class DataTransfer
{
public:
    // Runners for the long work of one step: work on a worker thread (a library write too), and
    // pieces of work on the records on this thread.
    struct BusyRunners
    {
        WriteRunner worker;
        PieceRunner pieces;
    };
    using BusyStep = std::function<void(const BusyRunners& runners)>;
    // Runs `step` under a busy indication saying `label`, lasting until `step` returns.
    using Busy = std::function<void(const QString& label, const BusyStep& step)>;

    // Imported files larger than this are refused before they are read.
    static constexpr qint64 maximumImportBytes = 256 * 1024 * 1024;

    DataTransfer(ProfileStore& profiles, ModelContext& context, Busy busy);

    // Asks `askPath` where to save the backup (empty: nowhere), then writes the backup of the
    // library and the profile there as it is made, atomically. The message when it couldn't be
    // made or written; none when it was written or not wanted.
    std::optional<QString> exportBackup(const std::function<QString(Instant now)>& askPath) const;
    // Restores the backup at `path` into the library and takes its profile: the message saying
    // what came in or why nothing did.
    QString restoreBackup(const QString& path);
    // Imports the entries of the CSV file at `path`: the message saying what came in or why
    // nothing did.
    QString importCSV(const QString& path);

private:
    ProfileStore& m_profiles;
    ModelContext& m_context;
    Busy m_busy;
};
