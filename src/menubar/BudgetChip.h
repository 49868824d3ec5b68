#pragma once

#include "model/Project.h"
#include "ui/Chip.h"

class TimerService;

// Warns in the running card when the running entry's project nears ("80% of budget") or passes
// ("Over budget") its hours budget. Hidden below 80 %, without a budget or without a project.
class BudgetChip : public Chip
{
    Q_OBJECT

public:
    BudgetChip(TimerService& timer, const ProjectPtr& project, QWidget* parent = nullptr);

    void setProject(const ProjectPtr& project);
    void refresh();

private:
    TimerService& m_timer;
    ProjectPtr m_project;
};
