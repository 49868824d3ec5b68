/*
 * Shows the banner only while the timer holds time away, totals that time into its message and
 * offers two choices. Keep clears the pending intervals and leaves the entry alone; Discard hands
 * the choice to the timer's discardAwayTime. refresh runs on each change of the intervals and once
 * at construction, so the banner starts with the right visibility.
 */
#include "common/AwayPrompt.h"

#include "common/PromptButton.h"
#include "model/Formatting.h"
#include "model/TimerService.h"
#include "ui/ColorHelpers.h"
#include "ui/Palette.h"

AwayPrompt::AwayPrompt(TimerService& timer, QWidget* parent)
    : PromptBanner(timer, QStringLiteral("moon.zzz.fill"), AppColor(Palette::blue()), Palette::blue(), 0.12, 0.35,
                   parent),
      m_keep(new PromptButton(QStringLiteral("Keep"), Palette::primaryLabel())),
      m_discard(new PromptButton(QStringLiteral("Discard"), legibleTint(Palette::orangePink()[1])))
{
    addControl(m_keep);
    addControl(m_discard);
    // Keeping the time only forgets the pending intervals. The lambda's context is the timer, so
    // the connection goes away with it.
    connect(m_keep, &PromptButton::clicked, &timer, [&timer] { timer.setAwayIntervals({}); });
    connect(m_discard, &PromptButton::clicked, &timer, &TimerService::discardAwayTime);
    connect(&timer, &TimerService::awayIntervalsChanged, this, &AwayPrompt::refresh);
    refresh();
}

void AwayPrompt::refresh()
{
    const QList<DateInterval> away = timer().awayIntervals();
    setVisible(!away.isEmpty());
    if (away.isEmpty())
        return;
    // Seconds summed over every interval: a 1800 s nap and a 900 s nap give 2700, which
    // formatHours turns into the message.
    double seconds = 0;
    for (const DateInterval& interval : away)
        seconds += interval.end - interval.start;
    setMessage(QStringLiteral("Computer slept for ") + formatHours(seconds) + QStringLiteral(". Keep that time?"));
    // The tooltip names the start of the first interval in the list, whatever the count.
    m_discard->setToolTip(QStringLiteral("Remove the sleep time from this entry (first sleep at ") +
                          shortTimeFormatter().string(away.first().start) + QLatin1Char(')'));
}
