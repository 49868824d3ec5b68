#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"

// The main window's "Invoices" section: the invoice list and its detail.
class InvoicesView : public ScreenView
{
    Q_OBJECT

public:
    explicit InvoicesView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

private:
    ScreenEnvironment m_environment;
};
