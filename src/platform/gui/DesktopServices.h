#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What the program asks of the desktop: opening and revealing files, the clipboard and the save
// and open panels. Screens and settings reach the desktop only through this, so tests answer
// the panels and see what would have been opened without starting a program.
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;

    // Opens the file in the program the desktop chooses; false when nothing took it.
    virtual bool openFile(const QString& path) = 0;
    // Shows the file (or folder) selected in the file manager, else opens its folder; false when
    // neither answered, so the caller can say so.
    virtual bool revealInFileManager(const QString& path) = 0;
    virtual void copyToClipboard(const QString& text) = 0;
    // The path to write, starting from `proposedName` in the documents folder; empty when cancelled.
    virtual QString askSavePath(QWidget* parent, const QString& proposedName, const QStringList& nameFilters) = 0;
    // The one existing file chosen, or empty when cancelled.
    virtual QString askOpenPath(QWidget* parent, const QString& message, const QStringList& nameFilters) = 0;
};
