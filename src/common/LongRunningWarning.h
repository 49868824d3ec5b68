#pragma once

#include "common/PromptBanner.h"
#include "model/TimeEntry.h"

class PromptButton;
class QMenu;

// Asks whether a timer running for 10 hours or more was forgotten, and ends the entry 1, 2, 4 or
// 8 hours after its start, or now. Hidden while no entry runs that long.
class LongRunningWarning : public PromptBanner
{
    Q_OBJECT

public:
    explicit LongRunningWarning(TimerService& timer, QWidget* parent = nullptr);

    // The "Stop at…" menu, filled for the running entry as it is now.
    QMenu* stopAtMenu();
    PromptButton* stopAtButton() const { return m_button; }

    void refresh();

private:
    void fillMenu();

    PromptButton* m_button;
    QMenu* m_menu;
};
