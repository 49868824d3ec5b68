#pragma once

#include "app/AppEnvironment.h"

#include <QWidget>

// The panel that opens from the tray item: start, stop and continue tracking.
class MenuBarPanel : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarPanel(const AppEnvironment& environment, QWidget* parent = nullptr);

private:
    AppEnvironment m_environment;
};
