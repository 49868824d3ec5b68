#include "timesheet/TimesheetView.h"

#include <QLabel>
#include <QVBoxLayout>

TimesheetView::TimesheetView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("TimesheetView"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Timesheet"), this), 0, Qt::AlignCenter);
}
