#include "menubar/MenuBarPanel.h"

#include "common/SaveFailureNotice.h"
#include "menubar/ContinueRow.h"
#include "menubar/FooterIconButton.h"
#include "menubar/ProjectStartRow.h"
#include "menubar/RunningCard.h"
#include "menubar/SearchField.h"
#include "menubar/TodayChip.h"
#include "menubar/WeeklyGoalBar.h"
#include "model/Client.h"
#include "model/NameCollator.h"
#include "model/SearchQuery.h"
#include "model/TimerService.h"
#include "ui/AppAppearance.h"
#include "ui/AppMark.h"
#include "ui/Divider.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/PendingRefresh.h"
#include "ui/SectionLabel.h"
#include "ui/Symbols.h"
#include "ui/TransitionEffect.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int panelWidth = 312;
constexpr int recentLimit = 7;
constexpr int listedRecents = 6;
constexpr int shortcutRows = 6;
constexpr size_t searchFieldThreshold = 7;
constexpr int listMaximumHeight = 250;
constexpr int transitionMs = 350;
constexpr double cardEntryScale = 0.96;

FetchDescriptor<Project> projectsQueryPredicate()
{
    return {
        [](const Project& p) { return !p.isArchived(); },
        NameCollator::namesInOrder<Project>,
    };
}

QVBoxLayout* column(QWidget* holder, int spacing)
{
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

MenuBarPanel::MenuBarPanel(const ScreenEnvironment& environment, QWidget* parent)
    : AppBackground(parent),
      m_environment(environment),
      m_timer(environment.timer),
      m_projects(m_timer.context(), projectsQueryPredicate()),
      m_refresh(new PendingRefresh([this] { refreshContent(); }, this)),
      m_today(new TodayChip(m_timer, environment.calendar, this)),
      m_goal(new WeeklyGoalBar(m_timer, environment.preferences, environment.calendar, this)),
      m_trackingSlot(new QVBoxLayout),
      m_projectSection(new QWidget(this)),
      m_caption(new SectionLabel(QString())),
      m_searchField(new SearchField),
      m_scroll(new QScrollArea),
      m_list(nullptr),
      m_noMatches(new KitText(QStringLiteral("No matching projects"), Typography::callout(), Palette::secondaryLabel()))
{
    m_emptyState = makeEmptyState();
    setObjectName(QStringLiteral("MenuBarPanel"));
    setFixedWidth(panelWidth);
    new AppAppearance(environment.preferences, this);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(9);
    header->addWidget(new AppMark(28));
    header->addWidget(new KitText(QStringLiteral("Pellwick"), Typography::font(14, Typography::Weight::semibold),
                                  Palette::primaryLabel()));
    header->addStretch(1);
    header->addWidget(m_today);
    stack->addLayout(header);
    stack->addWidget(new SaveFailureNotice(m_timer, this));
    stack->addWidget(m_goal);

    m_trackingSlot->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(m_trackingSlot);

    auto* section = column(m_projectSection, 8);
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(m_caption);
    captionRow->addStretch(1);
    section->addLayout(captionRow);
    section->addWidget(m_searchField);
    auto* listHolder = new QWidget;
    m_list = column(listHolder, 1);
    m_noMatches->setContentsMargins(0, 10, 0, 10);
    m_list->addWidget(m_noMatches);
    m_list->addStretch(1);
    m_scroll->setWidget(listHolder);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    listHolder->setAutoFillBackground(false);
    section->addWidget(m_scroll);
    stack->addWidget(m_projectSection);
    stack->addWidget(m_emptyState);
    m_footer = makeFooter();
    stack->addWidget(m_footer);

    connect(m_searchField, &SearchField::textChanged, this, [this](const QString& text) {
        m_search = text;
        rebuildList();
    });
    connect(&m_timer, &TimerService::runningChanged, m_refresh, &PendingRefresh::schedule);
    // Any change may show: a recent project, a client's name, the last entry to continue.
    connect(&m_timer.context(), &ModelContext::changed, m_refresh, &PendingRefresh::schedule);
    refreshTracking();
    rebuildList();
}

void MenuBarPanel::refreshContent()
{
    // While closed the panel only notes that its content is out of date; opening rebuilds it.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    refreshTracking();
    rebuildList();
    // The layouts follow now, so the window is painted once, at its new size, with what changed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QWidget* MenuBarPanel::makeEmptyState()
{
    auto* card = new GlassCard(14, 16, false, this);
    auto* content = new QWidget;
    auto* stack = column(content, 10);
    stack->addWidget(new IconBadge(QStringLiteral("folder.badge.plus"), Palette::violet(), 38), 0, Qt::AlignHCenter);
    auto* title = new KitText(QStringLiteral("No projects yet"), Typography::font(14, Typography::Weight::semibold),
                              Palette::primaryLabel());
    title->setAlignment(Qt::AlignCenter);
    stack->addWidget(title);
    auto* message = new KitText(QStringLiteral("Add a client and a project, then start tracking with one click."),
                                Typography::callout(), Palette::secondaryLabel());
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Wrapped at the card's inner width, so the panel's height makes room for every line.
    message->setWordWrap(true, panelWidth - 2 * 14 - 2 * 16);
    stack->addWidget(message);
    m_createProject = new QPushButton(QStringLiteral("Create a Project"));
    GlowButtonStyle::apply(m_createProject, true);
    connect(m_createProject, &QPushButton::clicked, this, [this] { openMainWindow(SidebarItem::clients); });
    stack->addWidget(m_createProject, 0, Qt::AlignHCenter);
    card->setContent(content);
    return card;
}

QWidget* MenuBarPanel::makeFooter()
{
    auto* footer = new QWidget(this);
    auto* stack = column(footer, 10);
    stack->addWidget(new Divider);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_open = new QPushButton(Symbols::icon(QStringLiteral("macwindow")), QStringLiteral("Open Pellwick"));
    GlowButtonStyle::apply(m_open, false);
    connect(m_open, &QPushButton::clicked, this, [this] { openMainWindow(SidebarItem::timesheet); });
    row->addWidget(m_open);
    row->addStretch(1);
    auto* settings = new FooterIconButton(QStringLiteral("gearshape.fill"), QStringLiteral("Settings"));
    connect(settings, &FooterIconButton::clicked, this, &MenuBarPanel::openSettingsRequested);
    row->addWidget(settings);
    // Quitting leaves a running entry open in the store; it goes on at the next launch.
    auto* quit = new FooterIconButton(QStringLiteral("power"), QStringLiteral("Quit Pellwick"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &FooterIconButton::clicked, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    row->addWidget(quit);
    stack->addLayout(row);
    return footer;
}

bool MenuBarPanel::event(QEvent* event)
{
    const bool handled = AppBackground::event(event);
    // Shown as a window of its own, the panel keeps its width and follows its content's height.
    if (event->type() == QEvent::LayoutRequest && isWindow()) {
        QLayout* stack = layout();
        resize(panelWidth,
               stack->hasHeightForWidth() ? stack->totalHeightForWidth(panelWidth) : stack->totalSizeHint().height());
    }
    return handled;
}

void MenuBarPanel::showEvent(QShowEvent* event)
{
    // A running entry deleted or ended elsewhere is dropped before the user can act on it. What
    // changed while the panel was closed is there as it opens, without transitions.
    m_opening = true;
    m_timer.refreshRunning();
    if (m_stale || m_refresh->isPending()) {
        m_stale = false;
        m_refresh->runNow();
    }
    m_opening = false;
    m_goal->refresh();
    AppBackground::showEvent(event);
}

SearchQuery MenuBarPanel::searchQuery() const
{
    return SearchQuery(m_search);
}

std::vector<ProjectPtr> MenuBarPanel::visibleProjects() const
{
    const SearchQuery search = searchQuery();
    std::vector<ProjectPtr> result;
    if (!search.isEmpty()) {
        for (const ProjectPtr& project : m_projects.results()) {
            const auto client = project->client();
            if (search.matches(project->name()) || (client && search.matches(client->name())))
                result.push_back(project);
        }
        return result;
    }
    const TimeEntryPtr running = m_timer.running();
    const ProjectPtr runningProject = running ? running->project() : nullptr;
    for (const ProjectPtr& project : m_timer.recentProjects(recentLimit)) {
        if (runningProject && project == runningProject)
            continue;
        if (result.size() < listedRecents)
            result.push_back(project);
    }
    return result;
}

QString MenuBarPanel::sectionTitle() const
{
    if (!searchQuery().isEmpty())
        return QStringLiteral("Results");
    if (m_timer.running())
        return QStringLiteral("Switch to");
    return QStringLiteral("Start tracking");
}

void MenuBarPanel::startProject(const ProjectPtr& project)
{
    m_timer.startTracking(project);
    m_searchField->setText(QString());
}

void MenuBarPanel::continueLastEntry()
{
    // Looked up at the moment of the action, not when the row was built.
    if (const TimeEntryPtr entry = m_timer.lastStoppedEntry())
        m_timer.continueTracking(entry);
}

void MenuBarPanel::openMainWindow(SidebarItem section)
{
    m_environment.navigate(section);
    Q_EMIT openMainWindowRequested();
}

void MenuBarPanel::retire(QWidget* widget)
{
    // The widget may be the one whose click led here: it goes once its handler has returned.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void MenuBarPanel::showNow(QWidget* widget)
{
    widget->show();
    // Showing leaves the repaint of the shown widgets for later, after the panel's own repaint:
    // marked now, the click paints the panel once instead of painting the card a second time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void MenuBarPanel::putAway(QWidget* widget)
{
    if (widget)
        widget->hide();
}

bool MenuBarPanel::animates() const
{
    return isVisible() && !m_opening;
}

RunningCard* MenuBarPanel::runningCard() const
{
    return m_card && !m_card->isHidden() ? m_card : nullptr;
}

ContinueRow* MenuBarPanel::continueRow() const
{
    return m_continue && !m_continue->isHidden() ? m_continue : nullptr;
}

void MenuBarPanel::refreshTracking()
{
    // The card and the row stay once made: a click changes what they show, not the widgets.
    const TimeEntryPtr running = m_timer.running();
    if (running && runningCard() && m_card->entry() == running) {
        m_card->refresh();
        return;
    }
    // The card of an entry that ran leaves fading out, as a picture of itself over what follows.
    TransitionEffect* leaving =
        runningCard() && animates() ? TransitionEffect::fadeOutPicture(m_card, transitionMs) : nullptr;
    if (running)
        showCard(running);
    else
        showContinueRow();
    if (leaving)
        leaving->widget()->raise();
}

void MenuBarPanel::showCard(const TimeEntryPtr& running)
{
    putAway(m_continue);
    if (m_card) {
        m_card->setEntry(running);
    } else {
        m_card = new RunningCard(m_timer, running, this);
        m_trackingSlot->addWidget(m_card);
        orderTabs();
    }
    showNow(m_card);
    // It comes in from a little smaller, fading in.
    if (animates())
        TransitionEffect::comeIn(m_card, cardEntryScale, transitionMs);
}

void MenuBarPanel::showContinueRow()
{
    putAway(m_card);
    const TimeEntryPtr last = m_timer.lastStoppedEntry();
    if (!last || last->isDeleted() || !last->modelContext()) {
        putAway(m_continue);
        return;
    }
    if (m_continue) {
        m_continue->setEntry(last);
    } else {
        m_continue = new ContinueRow(
            last, [this] { continueLastEntry(); }, this);
        m_trackingSlot->addWidget(m_continue);
        orderTabs();
    }
    showNow(m_continue);
}

void MenuBarPanel::rebuildList()
{
    const bool hasProjects = !m_projects.results().empty();
    m_projectSection->setVisible(hasProjects);
    m_emptyState->setVisible(!hasProjects);
    // A search typed earlier keeps filtering, so its field stays reachable while it holds text.
    m_searchField->setVisible(m_projects.results().size() >= searchFieldThreshold || !m_search.isEmpty());
    m_caption->setTitle(sectionTitle());

    const TimeEntryPtr running = m_timer.running();
    const ProjectPtr runningProject = running ? running->project() : nullptr;
    const std::vector<ProjectPtr> projects = visibleProjects();
    const size_t rowsBefore = m_rows.size();
    // The rows there are take the new list in order; only the count's difference is made or retired.
    while (m_rows.size() > projects.size()) {
        retire(m_rows.back());
        m_rows.pop_back();
    }
    for (size_t i = 0; i < projects.size(); ++i) {
        const ProjectPtr& project = projects[i];
        const bool isRunning = runningProject && project == runningProject;
        const std::optional<int> digit = i < shortcutRows ? std::optional<int>(int(i) + 1) : std::nullopt;
        if (i < m_rows.size()) {
            m_rows[i]->setProject(project, isRunning, digit);
            continue;
        }
        auto* row = new ProjectStartRow(project, isRunning, digit);
        connect(row, &ProjectStartRow::clicked, this, [this, row] { startProject(row->project()); });
        m_list->insertWidget(int(i), row);
        // Shown now, not at the next turn of the event loop, so the height below counts it.
        row->show();
        m_rows.push_back(row);
    }
    m_noMatches->setVisible(projects.empty());
    sizeList();
    // A new list starts at its top, also after a start from results scrolled far down.
    m_scroll->verticalScrollBar()->setValue(0);
    // The section's own size changed with its rows: the panel must ask it again.
    m_projectSection->updateGeometry();
    if (m_rows.size() > rowsBefore)
        orderTabs();
}

void MenuBarPanel::fitToHeight(int height)
{
    m_heightLimit = height;
    sizeList();
}

void MenuBarPanel::sizeList()
{
    // As tall as the rows need, at most 250 points; the rest scrolls.
    const int natural = std::min(listMaximumHeight, m_scroll->widget()->sizeHint().height());
    int height = natural;
    if (m_heightLimit < QWIDGETSIZE_MAX && m_projectSection->isVisibleTo(this)) {
        QLayout* stack = layout();
        const int panel =
            stack->hasHeightForWidth() ? stack->totalHeightForWidth(panelWidth) : stack->totalSizeHint().height();
        // Everything but the list keeps its height; the list gives up rows down to half of one,
        // enough to show that it scrolls.
        const int others = panel - m_scroll->maximumHeight();
        const int least = m_rows.empty() ? natural : std::min(natural, m_rows.front()->sizeHint().height() / 2);
        if (others + natural > m_heightLimit)
            height = std::max(least, m_heightLimit - others);
    }
    m_scroll->setFixedHeight(height);
}

void MenuBarPanel::orderTabs()
{
    // A widget joins the end of its window's Tab chain when it is made: the card, the continue
    // row and new rows would otherwise come after the footer. The chain is a ring, so linking the
    // controls from the card down to the footer puts them back in reading order.
    std::vector<QWidget*> pieces;
    if (m_card)
        pieces.push_back(m_card);
    if (m_continue)
        pieces.push_back(m_continue);
    pieces.push_back(m_searchField);
    pieces.insert(pieces.end(), m_rows.begin(), m_rows.end());
    pieces.push_back(m_footer);
    QWidget* previous = nullptr;
    const auto link = [&previous](QWidget* widget) {
        if (!(widget->focusPolicy() & Qt::TabFocus))
            return;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    };
    for (QWidget* piece : pieces) {
        link(piece);
        for (QWidget* child : piece->findChildren<QWidget*>())
            link(child);
    }
}
