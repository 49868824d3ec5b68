/*
 * Computes the share of the weekly goal reached and paints it as a capsule on a faint track.
 * refresh reads the goal preference and the week's seconds, and hides the widget while there is no
 * goal. It repaints only when the share changes. A change of the goal preference refreshes at
 * once, while timer signals go through PendingRefresh. paintEvent draws over the geometry of the
 * placeholder track widget.
 */
#include "menubar/WeeklyGoalBar.h"

#include "model/Formatting.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/PendingRefresh.h"
#include "ui/SectionLabel.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

constexpr int barHeight = 6;
// The smallest fill drawn, so a week with little or no time still shows a 6-pixel capsule.
constexpr double minimumFill = 6;
constexpr qint64 secondsPerHour = 3600;

} // namespace

WeeklyGoalBar::WeeklyGoalBar(TimerService& timer, Preferences& preferences, std::function<Calendar()> calendar,
                             QWidget* parent)
    : QWidget(parent),
      m_timer(timer),
      m_preferences(preferences),
      m_calendar(std::move(calendar)),
      m_value(new KitText(QString(), Typography::font(11, Typography::Weight::semibold), Palette::secondaryLabel())),
      m_track(new QWidget),
      m_refresh(new PendingRefresh([this] { refresh(); }, this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(5);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new SectionLabel(QStringLiteral("This week")));
    row->addStretch(1);
    row->addWidget(m_value);
    stack->addLayout(row);
    m_track->setFixedHeight(barHeight);
    stack->addWidget(m_track);

    connect(&m_timer, &TimerService::elapsedTextChanged, m_refresh, &PendingRefresh::schedule);
    connect(&m_timer, &TimerService::runningChanged, m_refresh, &PendingRefresh::schedule);
    connect(&m_preferences, &Preferences::changed, this, [this](PreferenceKey key) {
        if (key == PreferenceKey::weeklyGoalHours)
            refresh();
    });
    refresh();
}

qint64 WeeklyGoalBar::goal() const
{
    return m_preferences.integerValue(PreferenceKey::weeklyGoalHours);
}

QString WeeklyGoalBar::valueText() const
{
    return m_value->text();
}

double WeeklyGoalBar::fillWidth(double trackWidth, double fraction)
{
    // A 200-pixel track at 0.25 gives 50; at 0.01 it gives 2, which is raised to 6.
    return std::max(minimumFill, trackWidth * fraction);
}

void WeeklyGoalBar::refresh()
{
    const qint64 hours = goal();
    // A goal of 0 or less hides the bar, and the share returns to 0 so reachedGoal is false.
    setVisible(hours >= 1);
    if (hours < 1) {
        m_fraction = 0;
        return;
    }
    const double week = m_timer.weekSeconds(m_calendar());
    // A goal beyond what the settings offer must not overflow the product.
    const qint64 goalSeconds = std::min(hours, std::numeric_limits<qint64>::max() / secondsPerHour) * secondsPerHour;
    // 72,000 seconds of a 144,000-second goal gives 0.5; a week past the goal is capped at 1.
    const double fraction = std::min(1.0, week / static_cast<double>(goalSeconds));
    // A refresh that leaves the share as it was paints nothing.
    if (fraction != m_fraction) {
        m_fraction = fraction;
        update();
    }
    m_value->setText(formatHours(week) + QStringLiteral(" of ") + QString::number(hours) + QLatin1Char('h'));
    // The teal tint marks a share of 1, the same test that turns the bar green.
    m_value->setColor(reachedGoal() ? legibleTint(Palette::mintTeal().first()) : Palette::secondaryLabel());
}

void WeeklyGoalBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(m_track->geometry());
    QColor trackFill = Palette::primaryLabel().resolved();
    trackFill.setAlphaF(0.08f);
    KitPainter::fillShape(painter, track, -1, trackFill);

    const QRectF fill(track.topLeft(),
                      QSizeF(std::min(track.width(), fillWidth(track.width(), m_fraction)), track.height()));
    // The green gradient once the goal is reached, violet-blue before that.
    const ColorList& colors = reachedGoal() ? Palette::forest() : Palette::violetBlue();
    QLinearGradient gradient(fill.topLeft(), fill.bottomRight());
    gradient.setColorAt(0, colors.first());
    gradient.setColorAt(1, colors.last());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(KitPainter::capsule(fill));
}
