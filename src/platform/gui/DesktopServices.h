#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

// What the program asks of the desktop: opening and revealing files, the clipboard and the save
// and open panels. Screens and settings reach the desktop only through this, so tests answer
// the panels and see what would have been opened without starting a program.
class DesktopServices
{
public:
    // What a panel is asked for; each kind starts in the folder last used for it.
    enum class FileKind { csv, backup, pdf, logo };

    virtual ~DesktopServices() = default;

    // Opens the file in the program the desktop chooses; false when nothing took it.
    virtual bool openFile(const QString& path) = 0;
    // Shows the file (or folder) selected in the file manager, else opens its folder. Returns at
    // once; `done` learns whether either answered, unless `context` is gone by then (or none).
    virtual void revealInFileManager(const QString& path, QObject* context, std::function<void(bool shown)> done) = 0;
    virtual void copyToClipboard(const QString& text) = 0;
    // The path to write, starting from `proposedName`; empty when cancelled.
    virtual QString askSavePath(QWidget* parent, FileKind kind, const QString& proposedName,
                                const QStringList& nameFilters) = 0;
    // The one existing file chosen, or empty when cancelled.
    virtual QString askOpenPath(QWidget* parent, FileKind kind, const QString& message,
                                const QStringList& nameFilters) = 0;
};
