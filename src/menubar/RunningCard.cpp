/*
 * Builds the running entry's card once and keeps it current. refresh copies the entry's project
 * name, colour, budget project, client and notes into the widgets. setEntry points the card and
 * its notes field at another entry and refreshes. Both the Stop button and its Ctrl+Alt+. shortcut
 * save the notes before the timer stops. The elapsed time and the two banners get the timer
 * directly, so refresh does not touch them.
 */
#include "menubar/RunningCard.h"

#include "common/AwayPrompt.h"
#include "common/ElapsedText.h"
#include "common/LongRunningWarning.h"
#include "common/PulseDot.h"
#include "common/RunningNotesField.h"
#include "menubar/BudgetChip.h"
#include "model/Client.h"
#include "model/Project.h"
#include "model/TimerService.h"
#include "ui/Chip.h"
#include "ui/ColorHelpers.h"
#include "ui/FieldFrame.h"
#include "ui/GlowButtonStyle.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SectionLabel.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dot's colour while the entry has no project, and its first colour before refresh runs.
const QString noProjectColor = QStringLiteral("#FF5B87");

} // namespace

RunningCard::RunningCard(TimerService& timer, const TimeEntryPtr& entry, QWidget* parent)
    : GlassCard(16, std::nullopt, false, parent),
      m_timer(timer),
      m_entry(entry),
      m_dot(new PulseDot(colorFromHex(noProjectColor))),
      m_budget(new BudgetChip(timer, nullptr)),
      m_client(new Chip(QString(), Palette::blue())),
      m_name(new KitText(QString(), Typography::font(14, Typography::Weight::semibold), Palette::primaryLabel())),
      m_notes(new RunningNotesField(entry)),
      m_stop(new QPushButton(Symbols::icon(QStringLiteral("stop.fill")), QStringLiteral("Stop")))
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(m_dot);
    // A long client name gives way; the caption never does.
    auto* caption = new SectionLabel(QStringLiteral("Tracking"));
    caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_client->setElides(true);
    top->addWidget(caption);
    top->addStretch(1);
    top->addWidget(m_budget);
    top->addWidget(m_client);
    stack->addLayout(top);

    auto* readout = new QVBoxLayout;
    readout->setSpacing(2);
    readout->addWidget(new ElapsedText(timer, 38));
    readout->addWidget(m_name);
    stack->addLayout(readout);

    stack->addWidget(new AwayPrompt(timer, content));
    stack->addWidget(new LongRunningWarning(timer, content));

    stack->addWidget(new FieldFrame(m_notes, QMargins(10, 7, 10, 7)));

    GlowButtonStyle::apply(m_stop, true, Palette::crimson(), true);
    // The shortcut works through the button, so it ends in stopFromCard just as a click does.
    m_stop->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+.")));
    connect(m_stop, &QPushButton::clicked, this, &RunningCard::stopFromCard);
    stack->addWidget(m_stop);

    setContent(content);
    refresh();
}

void RunningCard::setEntry(const TimeEntryPtr& entry)
{
    m_entry = entry;
    m_notes->setEntry(entry);
    refresh();
}

bool RunningCard::isInStore() const
{
    // An entry that is deleted or has no model context is not read.
    return !m_entry->isDeleted() && m_entry->modelContext();
}

QString RunningCard::projectLine() const
{
    return m_name->text();
}

QColor RunningCard::dotColor() const
{
    return m_dot->color();
}

void RunningCard::refresh()
{
    // A deleted or detached entry leaves the card showing what it showed last.
    if (!isInStore())
        return;
    const ProjectPtr project = m_entry->project();
    m_dot->setColor(colorFromHex(project ? project->colorHex() : noProjectColor));
    m_name->setText(project ? project->name() : QStringLiteral("No project"));
    m_budget->setProject(project);
    const auto client = project ? project->client() : nullptr;
    // Without a client the chip is only hidden, and it keeps its old text.
    if (client)
        m_client->setText(client->name());
    m_client->setVisible(client != nullptr);
    m_notes->refresh();
}

void RunningCard::saveRunningNotes()
{
    m_notes->saveNotes();
}

void RunningCard::stopFromCard()
{
    // Saved before stopping, so notes typed but not yet confirmed with Return stay on the entry.
    saveRunningNotes();
    m_timer.stopTracking();
}
