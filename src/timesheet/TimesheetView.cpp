#include "timesheet/TimesheetView.h"

#include "common/AwayPrompt.h"
#include "common/LongRunningWarning.h"
#include "model/Formatting.h"
#include "model/TimerService.h"
#include "timesheet/DailyChart.h"
#include "timesheet/DayCard.h"
#include "timesheet/EntryRow.h"
#include "timesheet/FilterBar.h"
#include "timesheet/GettingStartedCard.h"
#include "timesheet/NowTrackingBanner.h"
#include "timesheet/StatsRow.h"
#include "ui/EmptyHero.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/LazyList.h"
#include "ui/PageHeader.h"
#include "ui/PageScaffold.h"
#include "ui/SearchPill.h"
#include "ui/WindowShortcut.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int dayCardSpacing = 14;
constexpr int runningAnimationMs = 350;
// A piece of the walk through the entries: the window draws between two.
constexpr int walkPieceMs = 6;
constexpr int firstPieceMs = 2;
// While the walk goes on, what it found shows this often.
constexpr int walkShownEveryMs = 150;

RowKey dayKey(Instant day)
{
    return {RowKey::firstFreeKind, qint64(day)};
}

} // namespace

TimesheetView::TimesheetView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent),
      m_environment(environment),
      m_model(environment.timer, environment.preferences, environment.clock, environment.calendar),
      m_commands(environment, m_model, this),
      m_scroll(new PageScaffold),
      m_running(new QWidget),
      m_awayPrompt(new AwayPrompt(environment.timer)),
      m_longRunning(new LongRunningWarning(environment.timer)),
      m_gettingStarted(new GettingStartedCard(environment)),
      m_stats(new StatsRow),
      m_chart(new DailyChart),
      m_filterBar(new FilterBar(m_model)),
      m_days(m_model),
      m_dayList(new LazyList([this](const RowKey& key) { return makeDayCard(key); })),
      // Made when the screen is, the first piece is there as it shows; the rest waits for that.
      m_walker(walkPieceMs,
               [this](const QDeadlineTimer& deadline) {
                   if (isVisible())
                       return walkPiece(deadline);
                   m_walkBehind = true;
                   return true;
               }),
      m_cardChrome(DayCard(m_model, DayGroup{}).sizeHint().height()),
      m_rowHeight(EntryRow::standardHeight())
{
    setObjectName(QStringLiteral("TimesheetView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    m_scroll->addItem(buildHeader());
    m_runningLayout = new QVBoxLayout(m_running);
    m_runningLayout->setContentsMargins(0, 0, 0, 0);
    m_runningLayout->setSpacing(8);
    m_runningLayout->addWidget(m_awayPrompt);
    m_runningLayout->addWidget(m_longRunning);
    m_running->hide();
    m_scroll->addItem(m_running);
    m_scroll->addItem(m_gettingStarted);
    m_scroll->addItem(m_stats);
    m_scroll->addItem(m_chart);
    m_scroll->addItem(m_filterBar);
    m_dayList->setSpacing(dayCardSpacing);
    m_dayList->setRecycler([this](QWidget* row, const RowKey& key) { return recycleDayCard(row, key); });
    m_dayList->setHeightEstimate([this](const RowKey& key) { return estimatedCardHeight(key); });
    m_scroll->addItem(m_dayList);

    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->installEventFilter(this);
    m_filterBar->searchPill()->field()->installEventFilter(this);

    // Window-wide while the screen is shown, like Find: the focus may still be in the sidebar.
    auto* newEntry = new WindowShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(newEntry, &QShortcut::activated, &m_commands, &EntryCommands::newEntryAction);

    connect(&m_model, &TimesheetModel::filtersChanged, this, &TimesheetView::restart);
    connect(&m_model, &TimesheetModel::storeChanged, this, &TimesheetView::followStore);
    TimerService& timer = m_environment.timer;
    // The running entry's row and the figures follow with the store's change.
    connect(&timer, &TimerService::runningChanged, this, [this] {
        if (isVisible())
            updateRunningGroup(true);
        else
            m_runningBehind = true;
    });
    connect(&timer, &TimerService::elapsedTextChanged, this, &TimesheetView::tick);
    // Today's name and a preset's range move on at midnight also while nothing runs.
    auto* minute = new QTimer(this);
    minute->setInterval(60 * 1000);
    connect(minute, &QTimer::timeout, this, &TimesheetView::tick);
    minute->start();

    updateRunningGroup(false);
    startWalk();
}

QWidget* TimesheetView::buildHeader()
{
    m_export = GlowButtonStyle::makeButton(QStringLiteral("Export CSV"), QStringLiteral("tablecells"), false);
    m_export->setToolTip(QStringLiteral("Export the filtered entries as CSV"));
    connect(m_export, &QPushButton::clicked, &m_commands, &EntryCommands::exportCSV);
    m_newEntry = GlowButtonStyle::makeButton(QStringLiteral("New Entry"), QStringLiteral("plus"), true);
    m_newEntry->setToolTip(QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText));
    connect(m_newEntry, &QPushButton::clicked, &m_commands, &EntryCommands::newEntryAction);
    m_header = new PageHeader(QStringLiteral("Timesheet"), rangeSubtitle(), {m_export, m_newEntry});
    return m_header;
}

std::vector<DayCard*> TimesheetView::dayCards() const
{
    return m_dayList->builtRows<DayCard>();
}

bool TimesheetView::isUpToDate() const
{
    return !m_restartBehind && !m_walkBehind && !m_storeBehind && m_days.isComplete() && !m_walker.isActive();
}

QString TimesheetView::rangeSubtitle() const
{
    const DateInterval range = m_model.dateRange();
    return mediumDateFormatter().string(range.start) + QStringLiteral(" – ") +
           mediumDateFormatter().string(range.end - 1);
}

void TimesheetView::cancelSearch()
{
    m_model.setSearch(QString());
    m_scroll->setFocus(Qt::OtherFocusReason);
}

bool TimesheetView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return ScreenView::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_filterBar->searchPill()->field() && key->key() == Qt::Key_Escape) {
        cancelSearch();
        return true;
    }
    // Keys that reach the scroll area from a focused field (Return in the search) are the field's.
    if (watched == m_scroll && m_scroll->hasFocus() && key->modifiers() == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            m_commands.deleteCommand();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return m_commands.returnKeyAction();
        default:
            break;
        }
    }
    return ScreenView::eventFilter(watched, event);
}

void TimesheetView::updateRunningGroup(bool animated)
{
    const TimeEntryPtr running = m_environment.timer.running();
    if (!running) {
        if (m_runningShown)
            slideRunningGroup(false, animated);
        return;
    }
    // Made once: starting the timer is a click of its own to be quick.
    if (!m_banner) {
        m_banner = new NowTrackingBanner(m_environment, running);
        m_runningLayout->insertWidget(0, m_banner);
    } else if (m_banner->entry() != running) {
        m_banner->setEntry(running);
    }
    if (!m_runningShown)
        slideRunningGroup(true, animated);
}

void TimesheetView::slideRunningGroup(bool in, bool animated)
{
    m_runningShown = in;
    if (m_runningAnimation)
        m_runningAnimation->stop();
    if (!animated || !isVisible()) {
        m_running->setVisible(in);
        return;
    }
    auto* fade = new QGraphicsOpacityEffect(m_running);
    fade->setOpacity(in ? 0 : 1);
    m_running->setGraphicsEffect(fade);
    const int height = m_running->isVisible() ? m_running->height() : 0;
    m_running->setMaximumHeight(height);
    m_running->show();

    // Moves in from the top edge with a fade, and out the same way.
    auto* animation = new QParallelAnimationGroup(this);
    auto* slide = new QPropertyAnimation(m_running, "maximumHeight", animation);
    slide->setStartValue(height);
    slide->setEndValue(in ? m_running->sizeHint().height() : 0);
    auto* opacity = new QPropertyAnimation(fade, "opacity", animation);
    opacity->setEndValue(in ? 1.0 : 0.0);
    for (QPropertyAnimation* part : {slide, opacity}) {
        part->setDuration(runningAnimationMs);
        part->setEasingCurve(QEasingCurve::OutCubic);
        animation->addAnimation(part);
    }
    connect(animation, &QAbstractAnimation::finished, this, [this, in] {
        m_running->setGraphicsEffect(nullptr);
        m_running->setMaximumHeight(QWIDGETSIZE_MAX);
        if (!in)
            m_running->hide();
    });
    m_runningAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TimesheetView::showEvent(QShowEvent* event)
{
    ScreenView::showEvent(event);
    catchUp();
}

void TimesheetView::catchUp()
{
    // What happened meanwhile is there at once, as the screen appears.
    if (m_runningBehind) {
        m_runningBehind = false;
        updateRunningGroup(false);
    }
    if (m_restartBehind || dayMovedOn()) {
        startWalk();
        return;
    }
    if (m_walkBehind) {
        m_walkBehind = false;
        m_walker.start();
    }
    m_storeBehind = false;
    followStore();
    // A running entry's time went on meanwhile.
    tick();
}

void TimesheetView::tick()
{
    if (!isVisible())
        return;
    if (dayMovedOn()) {
        restart();
    } else if (m_environment.timer.running()) {
        showFigures();
        for (DayCard* card : dayCards())
            card->refresh();
    }
}

bool TimesheetView::dayMovedOn() const
{
    return m_model.calendar().date(m_model.now()) != m_today || m_model.dateRange() != m_days.range();
}

void TimesheetView::restart()
{
    if (isVisible())
        startWalk();
    else
        m_restartBehind = true;
}

void TimesheetView::startWalk()
{
    m_restartBehind = false;
    m_storeBehind = false;
    m_walker.stop();
    m_days.restart();
    m_today = m_model.calendar().date(m_model.now());
    m_header->setSubtitle(rangeSubtitle());
    m_sinceShown.invalidate();
    // The first piece is short, as the newest days show with it, built and drawn in its turn.
    if (!walkPiece(QDeadlineTimer(firstPieceMs)))
        m_walker.start();
}

bool TimesheetView::walkPiece(const QDeadlineTimer& deadline)
{
    // Showing costs more the more days there are: once every entry was looked at, the days show
    // in a turn of their own.
    if (m_days.isComplete()) {
        // What changed while the walk went on is followed now.
        const TimesheetDays::Update update = m_days.update();
        if (update.restart)
            startWalk();
        else
            showUpdate(update, true);
        return true;
    }
    const bool first = !m_sinceShown.isValid();
    const bool done = m_days.walk(deadline);
    if (first || (!done && m_sinceShown.hasExpired(walkShownEveryMs))) {
        showDays(true, {});
        m_sinceShown.start();
    }
    // After the first piece the days show in a turn of their own once the walk is done.
    return done && first;
}

void TimesheetView::followStore()
{
    if (!isVisible()) {
        m_storeBehind = true;
        return;
    }
    const TimesheetDays::Update update = m_days.update();
    if (update.restart)
        restart();
    else if (update.othersChanged || !update.days.empty())
        showUpdate(update, update.daysChanged);
}

void TimesheetView::showUpdate(const TimesheetDays::Update& update, bool keys)
{
    if (update.othersChanged) {
        for (DayCard* card : dayCards())
            card->refresh();
    }
    showDays(keys, update.days);
}

void TimesheetView::showDays(bool keys, const std::vector<Instant>& touched)
{
    if (keys) {
        // Cards of days still listed keep their rows (and the pointer over them).
        for (DayCard* card : dayCards()) {
            if (const std::optional<DayGroup> group = m_days.group(card->day()))
                card->setGroup(*group);
        }
        QList<RowKey> list;
        list.reserve(qsizetype(m_days.dayCount()));
        for (size_t i = 0; i < m_days.dayCount(); ++i)
            list.append(dayKey(m_days.dayStart(i)));
        // After a new walk a day may list other entries: its height is guessed from them until
        // its card is built.
        m_dayList->setKeys(list, m_sinceShown.isValid() ? LazyList::Heights::keep : LazyList::Heights::estimate);
    }
    for (const Instant day : touched) {
        const RowKey key = dayKey(day);
        auto* card = qobject_cast<DayCard*>(m_dayList->rowWidget(key));
        const std::optional<DayGroup> group = card ? m_days.group(day) : std::nullopt;
        if (group)
            card->setGroup(*group);
        else
            m_dayList->updateRow(key);
    }
    m_dayList->setVisible(m_days.dayCount() > 0);
    showFigures();
}

void TimesheetView::showFigures()
{
    const Instant now = m_model.now();
    const DateInterval range = m_days.range();
    const Calendar calendar = m_model.calendar();
    const TimesheetStats stats = m_days.stats(now);
    m_export->setEnabled(stats.entryCount > 0);
    m_stats->setStats(stats);
    // Only a short range has a chart, so its entries are few.
    const bool chartShown = stats.entryCount > 0 && DailyChartSeries::showsRange(range, calendar);
    if (chartShown)
        m_chart->setSeries(DailyChartSeries(m_days.entries(), range, now, calendar, RegionSettings::current().time));
    m_chart->setVisible(chartShown);
    // Every entry passing the filters is listed under a day, one of no length under the day it starts.
    if (m_days.isComplete() && m_days.dayCount() == 0)
        showEmptyState(!m_model.hasEntries());
    else if (m_empty)
        m_empty->hide();
}

void TimesheetView::showEmptyState(bool storeEmpty)
{
    const QString title = storeEmpty ? QStringLiteral("Nothing tracked yet") : QStringLiteral("No entries here");
    if (!m_empty || m_emptyTitle != title) {
        delete m_empty;
        const QString message =
            storeEmpty ? QStringLiteral("Click the clock in your system tray and press play on a project — or add "
                                        "time by hand with %1.")
                             .arg(QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText))
                       : QStringLiteral("No time matches this period and filter.");
        auto* add = GlowButtonStyle::makeButton(QStringLiteral("Add Entry"), QString(), true);
        connect(add, &QPushButton::clicked, &m_commands, &EntryCommands::newEntryAction);
        auto* card = new GlassCard(16, std::nullopt, false);
        card->setContent(new EmptyHero(QStringLiteral("clock.fill"), Palette::violetBlue(), title, message, {add}));
        // In the scrolling column the empty state takes its own height, as the cards above do.
        card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        m_empty = card;
        m_emptyTitle = title;
        m_scroll->columnLayout()->insertWidget(m_scroll->columnLayout()->indexOf(m_dayList) + 1, m_empty);
    }
    m_empty->show();
}

DayCard* TimesheetView::makeDayCard(const RowKey& key)
{
    const std::optional<DayGroup> group = m_days.group(Instant(key.id));
    auto* card = new DayCard(m_model, group.value_or(DayGroup{Instant(key.id), {}}));
    connect(card, &DayCard::editRequested, &m_commands, &EntryCommands::editEntryAction);
    connect(card, &DayCard::continueRequested, &m_commands, &EntryCommands::continueEntryAction);
    connect(card, &DayCard::duplicateRequested, &m_commands, &EntryCommands::duplicateEntryAction);
    connect(card, &DayCard::moveRequested, &m_commands, &EntryCommands::moveEntriesAction);
    connect(card, &DayCard::deleteRequested, &m_commands, &EntryCommands::deleteEntries);
    connect(card, &DayCard::addRequested, &m_commands, &EntryCommands::addEntryOnDayAction);
    return card;
}

bool TimesheetView::recycleDayCard(QWidget* row, const RowKey& key)
{
    auto* card = qobject_cast<DayCard*>(row);
    const std::optional<DayGroup> group = card ? m_days.group(Instant(key.id)) : std::nullopt;
    if (!group)
        return false;
    card->setGroup(*group);
    return true;
}

int TimesheetView::estimatedCardHeight(const RowKey& key) const
{
    const int entries = m_days.entryCount(Instant(key.id));
    return entries > 0 ? m_cardChrome + DayCard::rowsHeight(entries, m_rowHeight) : -1;
}
