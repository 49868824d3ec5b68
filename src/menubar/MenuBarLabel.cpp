/*
 * Derives the tray item's icon and text from the timer's running entry and the stored menu bar
 * style. Nothing is cached: each getter reads the current state. changed is re-emitted on a start
 * or stop, an elapsed tick and a style change, so the tray re-reads everything.
 */
#include "menubar/MenuBarLabel.h"

#include "menubar/MenuBarStyle.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "ui/Symbols.h"

#include <QTextBoundaryFinder>

namespace {

constexpr int longNameLength = 19;
constexpr int keptLength = 17;

} // namespace

MenuBarLabel::MenuBarLabel(TimerService& timer, Preferences& preferences, QObject* parent)
    : QObject(parent), m_timer(timer), m_preferences(preferences)
{
    connect(&m_timer, &TimerService::runningChanged, this, &MenuBarLabel::changed);
    connect(&m_timer, &TimerService::elapsedTextChanged, this, &MenuBarLabel::changed);
    connect(&m_preferences, &Preferences::changed, this, [this](PreferenceKey key) {
        // Other preference keys cannot alter the label and are ignored.
        if (key == PreferenceKey::menuBarStyle)
            Q_EMIT changed();
    });
}

QString MenuBarLabel::symbolName() const
{
    return m_timer.running() ? QStringLiteral("record.circle") : QStringLiteral("clock");
}

QIcon MenuBarLabel::icon() const
{
    return Symbols::icon(symbolName());
}

QString MenuBarLabel::text() const
{
    if (!m_timer.running())
        return {};
    // A missing or unrecognised stored style falls back to showing the time.
    switch (fromRawValue<MenuBarStyle>(m_preferences.stringValue(PreferenceKey::menuBarStyle))
                .value_or(MenuBarStyle::time)) {
    case MenuBarStyle::icon:
        return {};
    case MenuBarStyle::timeAndProject:
        return m_timer.elapsedText() + QStringLiteral(" \u00B7 ") + menuBarProjectName(m_timer);
    case MenuBarStyle::time:
        break;
    }
    // Reached by the time style.
    return m_timer.elapsedText();
}

QString MenuBarLabel::toolTip() const
{
    // The icon style while running gives an empty text, so the tooltip still says "tracking".
    QString state = text();
    if (state.isEmpty())
        state = m_timer.running() ? QStringLiteral("tracking") : QStringLiteral("not tracking");
    return QStringLiteral("Pellwick \u2014 ") + state;
}

QString MenuBarLabel::menuBarProjectName(const TimerService& timer)
{
    const TimeEntryPtr running = timer.running();
    const ProjectPtr project = running ? running->project() : nullptr;
    const QString name = project ? project->name() : QString();
    // Cut between user-perceived characters, never inside an emoji or an accented letter.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    // Stays −1 until the 17th grapheme boundary. The return needs the 19th, so cut is always set
    // by then.
    qsizetype cut = -1;
    int count = 0;
    // A 25-grapheme name records cut after grapheme 17 and returns those 17 plus "…" at boundary
    // 19. An 18-grapheme name never reaches 19 and is returned whole.
    while (finder.toNextBoundary() != -1) {
        ++count;
        if (count == keptLength)
            cut = finder.position();
        if (count >= longNameLength)
            return name.left(cut) + QChar(0x2026);
    }
    return name;
}
