#include "timesheet/TimesheetView.h"

#include <QLabel>
#include <QVBoxLayout>

TimesheetView::TimesheetView(const AppEnvironment& environment, QWidget* parent) : QWidget(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("TimesheetView"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Timesheet"), this), 0, Qt::AlignCenter);
}
