#pragma once

#include "platform/gui/DesktopServices.h"

// The running desktop: the file manager over its session-bus interface, QDesktopServices,
// the clipboard and QFileDialog.
class SystemDesktopServices : public DesktopServices
{
public:
    bool openFile(const QString& path) override;
    bool revealInFileManager(const QString& path) override;
    void copyToClipboard(const QString& text) override;
    QString askSavePath(QWidget* parent, const QString& proposedName, const QStringList& nameFilters) override;
    QString askOpenPath(QWidget* parent, const QString& message, const QStringList& nameFilters) override;
};
