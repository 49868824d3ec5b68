#include "menubar/MenuBarPanel.h"

#include <QLabel>
#include <QVBoxLayout>

MenuBarPanel::MenuBarPanel(const AppEnvironment& environment, QWidget* parent) : QWidget(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("MenuBarPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pellwick"), this), 0, Qt::AlignCenter);
}
