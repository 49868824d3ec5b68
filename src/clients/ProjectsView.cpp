#include "clients/ProjectsView.h"

#include <QLabel>
#include <QVBoxLayout>

ProjectsView::ProjectsView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("ProjectsView"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Projects"), this), 0, Qt::AlignCenter);
}
