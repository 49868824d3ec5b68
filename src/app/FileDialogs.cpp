/*
 * Thin defaults over QFileDialog's static panels, reached through one shared instance; several
 * name filters are joined with ";;" because QFileDialog takes them as one string split on that
 * separator.
 */
#include "app/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

QString FileDialogs::openFile(QWidget* parent, const QString& message, const QStringList& nameFilters)
{
    return QFileDialog::getOpenFileName(parent, message, QString(), nameFilters.join(QStringLiteral(";;")));
}

QString FileDialogs::saveFile(QWidget* parent, const QString& proposedName, const QStringList& nameFilters)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileDialog::getSaveFileName(parent, QString(), QDir(folder).filePath(proposedName),
                                        nameFilters.join(QStringLiteral(";;")));
}

FileDialogs& FileDialogs::standard()
{
    // A function-local static: built on the first call and then shared by every caller.
    static FileDialogs dialogs;
    return dialogs;
}
