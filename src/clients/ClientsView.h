#pragma once

#include "app/AppEnvironment.h"

#include <QWidget>

// The main window's "Clients" section: every client as a card.
class ClientsView : public QWidget
{
    Q_OBJECT

public:
    explicit ClientsView(const AppEnvironment& environment, QWidget* parent = nullptr);

private:
    AppEnvironment m_environment;
};
