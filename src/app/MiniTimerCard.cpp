/*
 * Builds the sidebar card for a time entry and keeps its dot and title in step with that entry's
 * project. The constructor lays out a title row and a time row, hands the entry to ElapsedText for
 * the running time, and wires the stop button straight to TimerService::stopTracking. refresh
 * recomputes the dot colour and the title from m_entry; it runs on every ModelContext change and
 * after setEntry.
 */
#include "app/MiniTimerCard.h"

#include "common/ElapsedText.h"
#include "common/PulseDot.h"
#include "model/ModelContext.h"
#include "model/Project.h"
#include "model/TimerService.h"
#include "ui/CircleIconButtonStyle.h"
#include "ui/ColorHelpers.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QVBoxLayout>

// The entry must not be null, because title and dotColor dereference it from the constructor on.
MiniTimerCard::MiniTimerCard(TimeEntryPtr entry, TimerService& timer, QWidget* parent)
    : GlassCard(14, std::nullopt, false, parent), m_entry(std::move(entry)), m_timer(timer)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_dot = new PulseDot(dotColor());
    titleRow->addWidget(m_dot);
    m_title = new KitText(title(), Typography::font(12, Typography::Weight::semibold), Palette::primaryLabel());
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);

    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(0);
    m_elapsed = new ElapsedText(m_timer, 20);
    // Stopped, it leaves with the time it ended at.
    m_elapsed->setEntry(m_entry);
    timeRow->addWidget(m_elapsed);
    timeRow->addStretch(1);
    auto* stop = new QPushButton;
    stop->setIcon(Symbols::icon(QStringLiteral("stop.fill")));
    CircleIconButtonStyle::apply(stop, Palette::crimson(), 28);
    stop->setAccessibleName(QStringLiteral("Stop timer"));
    // The tooltip only names Ctrl+Alt+Period in the platform's own notation; the card itself binds
    // no shortcut.
    stop->setToolTip(QStringLiteral("Stop timer (%1)")
                         .arg(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Period).toString(QKeySequence::NativeText)));
    connect(stop, &QAbstractButton::clicked, &m_timer, &TimerService::stopTracking);
    m_stop = stop;
    timeRow->addWidget(stop);
    column->addLayout(timeRow);

    setContent(content);
    // A rename or a new colour of the project reaches the store first.
    connect(&m_timer.context(), &ModelContext::changed, this, &MiniTimerCard::refresh);
}

void MiniTimerCard::setEntry(const TimeEntryPtr& entry)
{
    m_entry = entry;
    // The elapsed text switches first, then refresh repaints the dot and the title for the new
    // entry's project.
    m_elapsed->setEntry(entry);
    refresh();
}

void MiniTimerCard::refresh()
{
    m_dot->setColor(dotColor());
    m_title->setText(title());
}

QString MiniTimerCard::title() const
{
    const ProjectPtr project = m_entry->project();
    // An entry without a project shows this generic title, and its dot takes the fixed colour in
    // dotColor.
    return project ? project->name() : QStringLiteral("Tracking");
}

QColor MiniTimerCard::dotColor() const
{
    const ProjectPtr project = m_entry->project();
    return colorFromHex(project ? project->colorHex() : QStringLiteral("#FF5B87"));
}
