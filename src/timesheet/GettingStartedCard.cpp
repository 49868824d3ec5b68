/*
 * Shows setup progress as a card with a header that reads "N of 5 done", a progress bar and five
 * step buttons. steps() builds the list afresh from the profile and four live queries, so
 * doneCount, isShown, subtitle, refresh and runStep all read current data rather than stored
 * flags. refresh runs whenever a query's results, the profile, the appearance or the
 * hideGettingStarted preference change. It disables, ticks and strikes through each done step and
 * shows or hides the card. The hide button fades the card away and stores the preference.
 */
#include "timesheet/GettingStartedCard.h"

#include "model/ProfileStore.h"
#include "platform/Preferences.h"
#include "ui/Appearance.h"
#include "ui/CardHeader.h"
#include "ui/HoverCard.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TransitionEffect.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// This must equal the number of steps steps() returns. It is the progress bar's maximum and the
// number of step widgets, which are indexed by step id.
constexpr int stepCount = 5;
constexpr double stepFontSize = 12;
constexpr int hideMs = 350;

} // namespace

// m_finished keeps only entries that have an end, so a timer that is still running does not tick
// off "Track time".
GettingStartedCard::GettingStartedCard(const ScreenEnvironment& environment, QWidget* parent)
    // Whether each exists is all that counts: one record is enough.
    : GlassCard(16, 14, false, parent),
      m_environment(environment),
      m_clients(environment.context, {{}, {}, 1}),
      m_projects(environment.context, {{}, {}, 1}),
      m_invoices(environment.context, {{}, {}, 1}),
      m_finished(environment.context, {[](const TimeEntry& entry) { return entry.end().has_value(); }, {}, 1})
{
    setObjectName(QStringLiteral("GettingStartedCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* headerRow = new QHBoxLayout;
    // The subtitle is read once here; refresh keeps it current later.
    m_header = new CardHeader(QStringLiteral("flag.checkered"), Palette::violetPurple(), QStringLiteral("Get set up"),
                              subtitle());
    headerRow->addWidget(m_header, 1);
    auto* hide =
        new SymbolButton(QStringLiteral("xmark"), stepFontSize, Typography::Weight::medium, Palette::tertiaryLabel());
    hide->setAccessibleName(QStringLiteral("Hide checklist"));
    hide->setToolTip(QStringLiteral("Hide"));
    connect(hide, &QAbstractButton::clicked, this, &GettingStartedCard::hideChecklist);
    m_hide = hide;
    headerRow->addWidget(hide, 0, Qt::AlignVCenter);
    column->addLayout(headerRow);

    m_progress = new QProgressBar;
    m_progress->setRange(0, stepCount);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    QPalette tinted = m_progress->palette();
    tinted.setColor(QPalette::Highlight, Palette::violet());
    m_progress->setPalette(tinted);
    column->addWidget(m_progress);

    auto* stepsRow = new QHBoxLayout;
    stepsRow->setSpacing(8);
    // Widgets are appended in id order, so a list index equals a step id, as refresh and
    // stepButton rely on.
    for (int id = 0; id < stepCount; ++id) {
        auto* button = new HoverCard(10, false);
        auto* label = new QWidget;
        auto* row = new QHBoxLayout(label);
        row->setContentsMargins(10, 7, 10, 7);
        row->setSpacing(6);
        auto* icon = new QLabel;
        row->addWidget(icon);
        auto* title =
            new KitText({}, Typography::font(stepFontSize, Typography::Weight::medium), Palette::primaryLabel());
        row->addWidget(title, 1);
        button->setContent(label);
        button->setCursor(Qt::PointingHandCursor);
        // runStep looks the step up again at click time, so a step done in the meantime does
        // nothing.
        connect(button, &HoverCard::clicked, this, [this, id] { runStep(id); });
        stepsRow->addWidget(button, 1);
        m_stepButtons.append(button);
        m_stepIcons.append(icon);
        m_stepTitles.append(title);
    }
    column->addLayout(stepsRow);
    setContent(content);

    for (LiveQueryBase* query :
         std::initializer_list<LiveQueryBase*>{&m_clients, &m_projects, &m_invoices, &m_finished})
        connect(query, &LiveQueryBase::resultsChanged, this, &GettingStartedCard::refresh);
    connect(&m_environment.profiles, &ProfileStore::profileChanged, this, &GettingStartedCard::refresh);
    connect(&m_environment.appearance, &Appearance::changed, this, &GettingStartedCard::refresh);
    // Of all preferences, only the hide key can change what the card shows.
    connect(&m_environment.preferences, &Preferences::changed, this, [this](PreferenceKey key) {
        if (key == PreferenceKey::hideGettingStarted)
            refresh();
    });
    refresh();
}

// Ids equal list positions. Step 0 counts as done once the profile has a name, and it opens
// settings only if openSettings is set. "Track time" has no action; tracking itself ticks it off.
QList<GettingStartedCard::Step> GettingStartedCard::steps() const
{
    return {
        {0, QStringLiteral("Business details"), !m_environment.profiles.profile().name.isEmpty(),
         [this] {
             if (m_environment.openSettings)
                 m_environment.openSettings(SettingsTab::lastShown);
         }},
        {1, QStringLiteral("Add a client"), !m_clients.results().empty(),
         [this] { m_environment.navigate(SidebarItem::clients); }},
        {2, QStringLiteral("Add a project"), !m_projects.results().empty(),
         [this] { m_environment.navigate(SidebarItem::projects); }},
        {3, QStringLiteral("Track time"), !m_finished.results().empty(), [] {}},
        {4, QStringLiteral("First invoice"), !m_invoices.results().empty(),
         [this] { m_environment.navigate(SidebarItem::invoices); }},
    };
}

// For example, a named profile and one client give 2.
int GettingStartedCard::doneCount() const
{
    int done = 0;
    for (const Step& step : steps())
        done += step.done ? 1 : 0;
    return done;
}

bool GettingStartedCard::isShown() const
{
    // With all 5 done the card stays hidden even if the preference was never set.
    return !m_environment.preferences.boolValue(PreferenceKey::hideGettingStarted) && doneCount() < stepCount;
}

QString GettingStartedCard::subtitle() const
{
    // For example, "2 of 5 done".
    return QString::number(doneCount()) + QStringLiteral(" of ") + QString::number(stepCount) + QStringLiteral(" done");
}

void GettingStartedCard::hideChecklist()
{
    // It fades out while the room it took closes, drawn as it was when hidden.
    if (isVisible() && !m_hiding) {
        auto* effect = new TransitionEffect(this, hideMs, grab());
        effect->animate(effect, "opacity", 1.0, 0.0);
        effect->animate(this, "maximumHeight", height(), 0);
        connect(effect, &TransitionEffect::finished, this, [this] {
            hide();
            // The height cap is lifted so that, if the card is shown again, it can take its full
            // height.
            setMaximumHeight(QWIDGETSIZE_MAX);
        });
        m_hiding = effect;
        effect->start();
    }
    // Setting the preference triggers refresh. Because m_hiding is set, refresh leaves the hide()
    // call to the animation's end.
    m_environment.preferences.setValue(PreferenceKey::hideGettingStarted, true);
}

void GettingStartedCard::refresh()
{
    // A card without a parent yet must not turn into a window of its own; a card on its way out
    // goes at the end of its animation.
    if (!isShown()) {
        if (!m_hiding)
            hide();
    } else if (parentWidget()) {
        show();
    }
    m_header->setSubtitle(subtitle());
    m_progress->setValue(doneCount());
    // The style's empty track is the field colour, near black on a dark card: give it the hairline.
    QPalette track = m_progress->palette();
    track.setColor(QPalette::Base, Palette::hairlineStrong().resolved());
    m_progress->setPalette(track);
    const QList<Step> all = steps();
    const double iconSide = Symbols::boxSize(stepFontSize);
    for (const Step& step : all) {
        // A done step's button is disabled, so it no longer leads anywhere.
        m_stepButtons.at(step.id)->setEnabled(!step.done);
        const QColor iconColor = step.done ? Palette::mintTeal().first() : Palette::secondaryLabel().resolved();
        m_stepIcons.at(step.id)->setPixmap(
            Symbols::pixmap(step.done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), iconColor,
                            iconSide, devicePixelRatioF()));
        KitText* title = m_stepTitles.at(step.id);
        QFont font = Typography::font(stepFontSize, Typography::Weight::medium);
        font.setStrikeOut(step.done);
        title->setFont(font);
        title->setColor(step.done ? Palette::secondaryLabel() : Palette::primaryLabel());
        title->setText(step.title);
    }
}

void GettingStartedCard::runStep(int id)
{
    const QList<Step> all = steps();
    // Out-of-range ids and done steps are ignored.
    if (id >= 0 && id < all.size() && !all.at(id).done)
        all.at(id).action();
}
