/*
 * Copies a project's finished and unbilled sums and its budget share at a given moment, then joins
 * both sums and an optional whole-hour budget into one caption for the row.
 */
#include "clients/ProjectFigures.h"

#include "model/Formatting.h"
#include "model/Project.h"

ProjectFigures ProjectFigures::of(const Project& project, Instant now)
{
    ProjectFigures figures;
    figures.finishedSeconds = project.finishedSeconds();
    figures.unbilledSeconds = project.unbilledSeconds();
    figures.budgetFraction = project.budgetFraction(now);
    return figures;
}

QString ProjectFigures::statisticsLine(std::optional<qint64> budgetHours) const
{
    QString line = formatHours(finishedSeconds) + u" tracked · " + formatHours(unbilledSeconds) + u" unbilled";
    if (budgetHours)
        line += u" · budget " + QString::number(*budgetHours) + u" h";
    return line;
}
