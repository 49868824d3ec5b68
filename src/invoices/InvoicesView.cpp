#include "invoices/InvoicesView.h"

#include <QLabel>
#include <QVBoxLayout>

InvoicesView::InvoicesView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("InvoicesView"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Invoices"), this), 0, Qt::AlignCenter);
}
