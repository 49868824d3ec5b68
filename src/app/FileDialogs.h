#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The open and save panels the settings use. The standard panels are QFileDialog's; tests
// derive from this class to answer them without a person.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // The one existing file chosen, or empty when the panel was cancelled.
    virtual QString openFile(QWidget* parent, const QString& message, const QStringList& nameFilters);
    // The path to write, starting from `proposedName` in the documents folder; empty when cancelled.
    virtual QString saveFile(QWidget* parent, const QString& proposedName, const QStringList& nameFilters);

    // The panels of the running program.
    static FileDialogs& standard();
};
