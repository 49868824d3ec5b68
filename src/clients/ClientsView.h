#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"

// The main window's "Clients" section: every client as a card.
class ClientsView : public ScreenView
{
    Q_OBJECT

public:
    explicit ClientsView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

private:
    ScreenEnvironment m_environment;
};
