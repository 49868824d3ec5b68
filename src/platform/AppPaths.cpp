#include "platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pellwick");
}

QString ensureSubfolder(const QString& name)
{
    const QString path = dataFolder() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

} // namespace AppPaths
