/*
 * Picks the data folder: a folder set through setDataFolder wins, otherwise the standard generic
 * data location with "/Pellwick" appended.
 */
#include "platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

namespace {

QString& chosenFolder()
{
    // One copy for the whole process, made on first use.
    static QString folder;
    return folder;
}

} // namespace

QString dataFolder()
{
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pellwick");
}

void setDataFolder(const QString& folder)
{
    chosenFolder() = folder;
}

QString ensureSubfolder(const QString& name)
{
    const QString path = dataFolder() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

} // namespace AppPaths
