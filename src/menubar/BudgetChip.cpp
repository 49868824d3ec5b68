/*
 * Shows how much of the project's budget is used, recomputed from the timer's current time
 * whenever the elapsed text changes or the project is swapped. Below the warning fraction, without
 * a budget value or without a project, the chip hides itself.
 */
#include "menubar/BudgetChip.h"

#include "model/TimerService.h"
#include "ui/Palette.h"

#include <cmath>

namespace {

constexpr double warningFraction = 0.8;

} // namespace

BudgetChip::BudgetChip(TimerService& timer, const ProjectPtr& project, QWidget* parent)
    : Chip(QString(), QColor(), QStringLiteral("gauge.with.dots.needle.67percent"), parent),
      m_timer(timer),
      m_project(project)
{
    // Each elapsed-text tick recomputes the fraction, so the chip appears once a running entry
    // crosses the threshold.
    connect(&m_timer, &TimerService::elapsedTextChanged, this, &BudgetChip::refresh);
    refresh();
}

void BudgetChip::setProject(const ProjectPtr& project)
{
    m_project = project;
    refresh();
}

void BudgetChip::refresh()
{
    const std::optional<double> f = m_project ? m_project->budgetFraction(m_timer.now()) : std::nullopt;
    // The negated comparison also hides the chip when the fraction is NaN, since every comparison
    // with NaN is false.
    if (!f || !(*f >= warningFraction)) {
        setVisible(false);
        return;
    }
    if (*f >= 1.0) {
        setText(QStringLiteral("Over budget"));
        setColor(Palette::orangePink()[1]);
    } else {
        // Truncation, not rounding: 0.996 shows "99% of budget". "Over budget" only appears from
        // 1.0 on.
        setText(QString::number(static_cast<int>(std::trunc(*f * 100))) + QStringLiteral("% of budget"));
        setColor(Palette::amberOrange()[1]);
    }
    setVisible(true);
}
