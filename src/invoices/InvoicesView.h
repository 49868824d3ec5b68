#pragma once

#include "app/AppEnvironment.h"

#include <QWidget>

// The main window's "Invoices" section: the invoice list and its detail.
class InvoicesView : public QWidget
{
    Q_OBJECT

public:
    explicit InvoicesView(const AppEnvironment& environment, QWidget* parent = nullptr);

private:
    AppEnvironment m_environment;
};
