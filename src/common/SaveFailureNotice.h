#pragma once

#include "common/PromptBanner.h"

class ModelContext;

// "Pellwick can't save your changes: <reason>", shown for as long as the last save of the store
// failed. The work stays in memory and is saved again as soon as the store takes it.
class SaveFailureNotice : public PromptBanner
{
    Q_OBJECT

public:
    explicit SaveFailureNotice(TimerService& timer, QWidget* parent = nullptr);

    void refresh();

private:
    ModelContext& m_context;
};
