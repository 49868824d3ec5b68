#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"

// The main window's "Projects" section: every project with its budget.
class ProjectsView : public ScreenView
{
    Q_OBJECT

public:
    explicit ProjectsView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

private:
    ScreenEnvironment m_environment;
};
