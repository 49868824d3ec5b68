// Feeds arbitrary bytes to the backup reader. A file it accepts must survive writing and reading
// again unchanged, and restoring it into an empty library must not fail other than by refusing.
#include "exchange/BackupExporter.h"
#include "exchange/DecodingError.h"
#include "exchange/RestoreError.h"
#include "model/ModelContainer.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace BackupExporter;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Backup backup;
    try {
        backup = decodeBackup(bytes);
    } catch (const DecodingError&) {
        return 0;
    }
    // Throws (and so reports) when the written file cannot be read back.
    if (!(decodeBackup(encodeBackup(backup)) == backup))
        std::abort();
    const auto container = ModelContainer::inMemory();
    try {
        restoreBackup(backup, container->mainContext());
    } catch (const RestoreError&) {
        return 0;
    }
    return 0;
}
