#include "exchange/CSVFormulaGuard.h"

bool CSVFormulaGuard::needsGuard(QStringView cell)
{
    // Apostrophes already in front are looked through, so a cell that itself begins with the
    // guard gets one more and comes back whole.
    qsizetype i = 0;
    while (i < cell.size() && cell[i] == u'\'')
        ++i;
    if (i == cell.size())
        return false;
    const QChar first = cell[i];
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
}

QString CSVFormulaGuard::unguarded(const QString& cell)
{
    if (cell.startsWith(QLatin1Char('\'')) && needsGuard(cell))
        return cell.mid(1);
    return cell;
}
