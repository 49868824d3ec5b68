#pragma once

#include "common/PromptBanner.h"

class PromptButton;

// Reports sleep inside the running entry and lets the user keep that time or cut it out of the
// entry. Hidden while no time away is pending.
class AwayPrompt : public PromptBanner
{
    Q_OBJECT

public:
    explicit AwayPrompt(TimerService& timer, QWidget* parent = nullptr);

    PromptButton* keepButton() const { return m_keep; }
    PromptButton* discardButton() const { return m_discard; }

    void refresh();

private:
    PromptButton* m_keep;
    PromptButton* m_discard;
};
