#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"

// The main window's "Timesheet" section: tracked time to review, filter, edit and export.
class TimesheetView : public ScreenView
{
    Q_OBJECT

public:
    explicit TimesheetView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

private:
    ScreenEnvironment m_environment;
};
