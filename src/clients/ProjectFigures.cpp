#include "clients/ProjectFigures.h"

#include "model/Formatting.h"
#include "model/Project.h"
#include "model/TimeEntry.h"

ProjectFigures ProjectFigures::of(const Project& project, Instant now)
{
    ProjectFigures figures;
    for (const auto& entry : project.entries()) {
        const std::optional<Instant> end = entry->end();
        if (!end)
            continue;
        const double seconds = *end - entry->start();
        figures.finishedSeconds += seconds;
        if (!entry->invoice())
            figures.unbilledSeconds += seconds;
    }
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
