#include "model/RegionSettings.h"

#include <QString>

namespace {

// The locale the environment gives a category, by the C library's rule; an empty variable counts
// as unset. Qt reads the names ("de_DE.UTF-8", "C.UTF-8", "POSIX") from its own locale data, so
// no system locale needs to be installed.
QLocale categoryLocale(const char* category)
{
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return QLocale(name);
    }
    return QLocale::c();
}

} // namespace

const RegionSettings& RegionSettings::current()
{
    static const RegionSettings settings{categoryLocale("LC_TIME"), categoryLocale("LC_MONETARY"),
                                         categoryLocale("LC_NUMERIC"), categoryLocale("LC_COLLATE")};
    return settings;
}
