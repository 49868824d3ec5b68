#include "clients/ClientsView.h"

#include <QLabel>
#include <QVBoxLayout>

ClientsView::ClientsView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("ClientsView"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Clients"), this), 0, Qt::AlignCenter);
}
