#pragma once

#include "platform/gui/DesktopServices.h"

#include <QString>
#include <map>

// Where the save and open panels start: in the folder of the file last chosen for the same kind,
// else in the documents folder when saving (where it exists) or the home folder. Kept while the
// program runs.
class FileDialogFolders
{
public:
    QString startFolder(DesktopServices::FileKind kind, bool saving) const;
    // The folder of `chosenFile` becomes the start of its kind.
    void remember(DesktopServices::FileKind kind, const QString& chosenFile);

private:
    std::map<DesktopServices::FileKind, QString> m_lastFolders;
};
