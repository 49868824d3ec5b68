/*
 * Shows a warning while the running entry counts as long-running, with a button that pops up a
 * menu of stop times. The menu is rebuilt each time it is about to show or stopAtMenu is called,
 * so its times follow the entry running at that moment. Visibility is checked again on each change
 * of running state and each elapsed-text change.
 */
#include "common/LongRunningWarning.h"

#include "common/PromptButton.h"
#include "model/Formatting.h"
#include "model/TimerService.h"
#include "ui/Palette.h"

#include <QMenu>

namespace {

// Offsets from the entry's start in hours, listed in menu order.
constexpr int stopAtHours[] = {1, 2, 4, 8};

} // namespace

LongRunningWarning::LongRunningWarning(TimerService& timer, QWidget* parent)
    : PromptBanner(timer, QStringLiteral("exclamationmark.triangle.fill"), AppColor(Palette::amberOrange()[1]),
                   Palette::amberOrange()[0], 0.14, 0.4, parent),
      m_button(new PromptButton(QStringLiteral("Stop at…"), Palette::primaryLabel())),
      m_menu(new QMenu(this))
{
    setMessage(QStringLiteral("Running a long time — forgot to stop?"));
    addControl(m_button);
    connect(m_menu, &QMenu::aboutToShow, this, &LongRunningWarning::fillMenu);
    // The menu opens under the button's bottom-left corner, mapped to global coordinates.
    connect(m_button, &PromptButton::clicked, this,
            [this] { m_menu->popup(m_button->mapToGlobal(m_button->rect().bottomLeft())); });
    connect(&timer, &TimerService::runningChanged, this, &LongRunningWarning::refresh);
    // Elapsed-text changes let the banner appear when a running entry becomes long-running, which
    // changes no running state.
    connect(&timer, &TimerService::elapsedTextChanged, this, &LongRunningWarning::refresh);
    refresh();
}

void LongRunningWarning::refresh()
{
    setVisible(timer().running() && timer().isLongRunning());
}

QMenu* LongRunningWarning::stopAtMenu()
{
    fillMenu();
    return m_menu;
}

void LongRunningWarning::fillMenu()
{
    // Clearing first keeps repeated fills from stacking actions; with nothing running the menu
    // stays empty.
    m_menu->clear();
    const TimeEntryPtr entry = timer().running();
    if (!entry)
        return;
    TimerService* service = &timer();
    for (int hours : stopAtHours) {
        // Each end is fixed when the menu is filled: the 2 h item ends the entry 7200 seconds
        // after its start, however late it is chosen.
        const Instant end = entry->start() + hours * 3600.0;
        QAction* action = m_menu->addAction(QString::number(hours) + QStringLiteral(" h after start (") +
                                            shortTimeFormatter().string(end) + QLatin1Char(')'));
        // The service is the connection's context, so the action cannot reach a destroyed service.
        connect(action, &QAction::triggered, service, [service, end] { service->stopTrackingAt(end); });
    }
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("Now")), &QAction::triggered, service, &TimerService::stopTracking);
}
