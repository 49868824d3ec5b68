#pragma once

#include "app/AppEnvironment.h"

#include <QWidget>

// The main window's "Projects" section: every project with its budget.
class ProjectsView : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectsView(const AppEnvironment& environment, QWidget* parent = nullptr);

private:
    AppEnvironment m_environment;
};
