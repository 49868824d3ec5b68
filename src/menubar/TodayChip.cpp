/*
 * Shows "Today" and the hours tracked today. The value is read from the timer with the calendar
 * fetched at each refresh. Timer signals only schedule a refresh through PendingRefresh, so the
 * signals of one change make one refresh. A 60 s timer refreshes while the chip is shown, and
 * showing runs any scheduled refresh at once.
 */
#include "menubar/TodayChip.h"

#include "model/Formatting.h"
#include "model/TimerService.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/PendingRefresh.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int timelineMs = 60'000;

QFont chipFont()
{
    return Typography::font(11.5, Typography::Weight::semibold);
}

} // namespace

TodayChip::TodayChip(TimerService& timer, std::function<Calendar()> calendar, QWidget* parent)
    : QWidget(parent),
      m_timer(timer),
      m_calendar(std::move(calendar)),
      m_value(new KitText(QString(), chipFont(), Palette::primaryLabel())),
      m_refresh(new PendingRefresh([this] { refresh(); }, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 4, 9, 4);
    row->setSpacing(4);
    row->addWidget(new KitText(QStringLiteral("Today"), chipFont(), Palette::secondaryLabel()));
    m_value->setRollsOnChange(true);
    row->addWidget(m_value);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // Started in showEvent and stopped in hideEvent, so a hidden chip does no periodic work.
    m_timeline.setInterval(timelineMs);
    connect(&m_timeline, &QTimer::timeout, this, &TodayChip::refresh);
    connect(&m_timer, &TimerService::elapsedTextChanged, m_refresh, &PendingRefresh::schedule);
    connect(&m_timer, &TimerService::runningChanged, m_refresh, &PendingRefresh::schedule);
    refresh();
}

QString TodayChip::valueText() const
{
    return m_value->text();
}

void TodayChip::refresh()
{
    // The calendar is fetched at each call, so a change of time zone shows at the next refresh.
    m_value->setText(formatHours(m_timer.todaySeconds(m_calendar())));
}

void TodayChip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The value is current the moment the chip appears, instead of waiting for the scheduled
    // refresh.
    m_refresh->runNow();
    m_timeline.start();
}

void TodayChip::hideEvent(QHideEvent* event)
{
    m_timeline.stop();
    QWidget::hideEvent(event);
}

void TodayChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KitPainter::fillShape(painter, QRectF(rect()), -1, Palette::surface().resolved(), Palette::hairline().resolved());
}
