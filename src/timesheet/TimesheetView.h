#pragma once

#include "app/AppEnvironment.h"

#include <QWidget>

// The main window's "Timesheet" section: tracked time to review, filter, edit and export.
class TimesheetView : public QWidget
{
    Q_OBJECT

public:
    explicit TimesheetView(const AppEnvironment& environment, QWidget* parent = nullptr);

private:
    AppEnvironment m_environment;
};
