/*
 * Picks where a file panel opens: the folder remembered for that kind while it still exists, else
 * the documents folder when saving, else home; remember records the chosen file's folder after
 * each panel.
 */
#include "platform/gui/FileDialogFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString FileDialogFolders::startFolder(DesktopServices::FileKind kind, bool saving) const
{
    // A folder removed since it was used is no start.
    if (const auto last = m_lastFolders.find(kind); last != m_lastFolders.end() && QFileInfo(last->second).isDir())
        return last->second;
    if (saving) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && QFileInfo(documents).isDir())
            return documents;
    }
    return QDir::homePath();
}

void FileDialogFolders::remember(DesktopServices::FileKind kind, const QString& chosenFile)
{
    // A cancelled panel returns an empty path, which must not replace the folder last used.
    if (!chosenFile.isEmpty())
        m_lastFolders[kind] = QFileInfo(chosenFile).absolutePath();
}
