#pragma once

#include <QString>
#include <QStringView>

// Spreadsheets run a cell that starts with "=", "+", "-", "@", a tab or a carriage return as a
// formula. Exported text cells (client, project, notes; never the hours) that start so carry a
// leading apostrophe, the usual safe form; the import of the program's own export removes
// exactly that apostrophe.
class CSVFormulaGuard
{
public:
    static bool needsGuard(QStringView cell);
    // The cell without the apostrophe the export put before it.
    static QString unguarded(const QString& cell);
};
