/*
 * Mirrors the context's save error in a crimson banner, refreshed whenever that error changes.
 */
#include "common/SaveFailureNotice.h"

#include "model/ModelContext.h"
#include "model/TimerService.h"
#include "ui/Palette.h"

SaveFailureNotice::SaveFailureNotice(TimerService& timer, QWidget* parent)
    : PromptBanner(timer, QStringLiteral("exclamationmark.triangle.fill"), AppColor(Palette::crimson()[0]),
                   Palette::crimson()[0], 0.14, 0.45, parent),
      m_context(timer.context())
{
    connect(&m_context, &ModelContext::saveErrorChanged, this, &SaveFailureNotice::refresh);
    refresh();
}

void SaveFailureNotice::refresh()
{
    const QString error = m_context.saveError();
    setMessage(QStringLiteral("Pellwick can't save your changes: ") + error);
    // The message is set even for an empty error; the empty error then hides the banner.
    setVisible(!error.isEmpty());
}
