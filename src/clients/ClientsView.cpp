#include "clients/ClientsView.h"

#include <QLabel>
#include <QVBoxLayout>

ClientsView::ClientsView(const AppEnvironment& environment, QWidget* parent) : QWidget(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("ClientsView"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Clients"), this), 0, Qt::AlignCenter);
}
