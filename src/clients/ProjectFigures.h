#pragma once

#include "model/Instant.h"

#include <QString>
#include <optional>

class Project;

// What a project row shows of its entries, from the sums the project keeps.
struct ProjectFigures
{
    // End minus start of the finished entries; a running entry does not count yet.
    double finishedSeconds = 0;
    // The same for the finished entries on no invoice.
    double unbilledSeconds = 0;
    // Share of the hours budget used, a running entry counted up to `now`; none without a budget
    // of at least one hour.
    std::optional<double> budgetFraction;

    static ProjectFigures of(const Project& project, Instant now);

    // "3:30 tracked · 1:00 unbilled", followed by " · budget 40 h" when the project has a budget.
    QString statisticsLine(std::optional<qint64> budgetHours) const;
};
