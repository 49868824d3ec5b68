#include "timesheet/TimesheetView.h"

#include "common/GettingStartedCard.h"
#include "exchange/CSVExport.h"
#include "menubar/AwayPrompt.h"
#include "menubar/LongRunningWarning.h"
#include "model/Formatting.h"
#include "model/StoreError.h"
#include "model/TimerService.h"
#include "platform/gui/DesktopServices.h"
#include "timesheet/DailyChart.h"
#include "timesheet/DayCard.h"
#include "timesheet/EntryActions.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/FilterBar.h"
#include "timesheet/NowTrackingBanner.h"
#include "timesheet/StatsRow.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmationDialog.h"
#include "ui/EmptyHero.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/LazyList.h"
#include "ui/PageHeader.h"
#include "ui/PageScaffold.h"
#include "ui/ProgressDialog.h"
#include "ui/SearchPill.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int dayCardSpacing = 14;
constexpr int runningAnimationMs = 350;
constexpr int dayCardEstimate = 170;

RowKey dayKey(Instant day)
{
    return {RowKey::firstFreeKind, qint64(day)};
}

} // namespace

TimesheetView::TimesheetView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent),
      m_environment(environment),
      m_model(environment.timer, environment.preferences, environment.clock, environment.calendar),
      m_scroll(new PageScaffold),
      m_running(new QWidget),
      m_awayPrompt(new AwayPrompt(environment.timer)),
      m_longRunning(new LongRunningWarning(environment.timer)),
      m_gettingStarted(new GettingStartedCard(environment)),
      m_stats(new StatsRow),
      m_chart(new DailyChart),
      m_filterBar(new FilterBar(m_model)),
      m_days(new LazyList([this](const RowKey& key) { return makeDayCard(key); }))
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
    m_days->setSpacing(dayCardSpacing);
    m_days->setEstimatedRowHeight(dayCardEstimate);
    m_scroll->addItem(m_days);

    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->installEventFilter(this);
    m_filterBar->searchPill()->field()->installEventFilter(this);

    // Window-wide while the screen is shown, like Find: the focus may still be in the sidebar.
    auto* newEntry = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(newEntry, &QShortcut::activated, this, &TimesheetView::newEntryAction);

    connect(&m_model, &TimesheetModel::filtersChanged, this, &TimesheetView::rebuild);
    connect(&m_model, &TimesheetModel::storeChanged, this, [this](bool entriesEditedOnly) {
        if (!entriesEditedOnly || !refreshEditedEntries())
            rebuild();
    });
    TimerService& timer = m_environment.timer;
    connect(&timer, &TimerService::runningChanged, this, [this] {
        updateRunningGroup();
        rebuild();
    });
    connect(&timer, &TimerService::elapsedTextChanged, this, &TimesheetView::tick);
    // Today's name and a preset's range move on at midnight also while nothing runs.
    auto* minute = new QTimer(this);
    minute->setInterval(60 * 1000);
    connect(minute, &QTimer::timeout, this, &TimesheetView::tick);
    minute->start();

    updateRunningGroup();
    rebuild();
}

TimesheetView::~TimesheetView()
{
    // The sheets and dialogs are children; they go with the screen, before the model they use.
    delete m_editor;
}

QWidget* TimesheetView::buildHeader()
{
    m_export = GlowButtonStyle::makeButton(QStringLiteral("Export CSV"), QStringLiteral("tablecells"), false);
    m_export->setToolTip(QStringLiteral("Export the filtered entries as CSV"));
    connect(m_export, &QPushButton::clicked, this, &TimesheetView::exportCSV);
    m_newEntry = GlowButtonStyle::makeButton(QStringLiteral("New Entry"), QStringLiteral("plus"), true);
    m_newEntry->setToolTip(QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText));
    connect(m_newEntry, &QPushButton::clicked, this, &TimesheetView::newEntryAction);
    m_header = new PageHeader(QStringLiteral("Timesheet"), rangeSubtitle(), {m_export, m_newEntry});
    return m_header;
}

std::vector<DayCard*> TimesheetView::dayCards() const
{
    return m_days->builtRows<DayCard>();
}

EntryEditor* TimesheetView::editor() const
{
    return m_editor;
}

ConfirmationDialog* TimesheetView::deleteConfirmation() const
{
    return m_confirmation;
}

AlertDialog* TimesheetView::billedNotice() const
{
    return m_billedNotice;
}

QString TimesheetView::rangeSubtitle() const
{
    const DateInterval range = m_model.dateRange();
    return mediumDateFormatter().string(range.start) + QStringLiteral(" – ") +
           mediumDateFormatter().string(range.end - 1);
}

void TimesheetView::newEntryAction()
{
    openEditor(nullptr, std::nullopt);
}

void TimesheetView::editEntryAction(const TimeEntryPtr& entry)
{
    openEditor(entry, std::nullopt);
}

void TimesheetView::addEntryOnDayAction(Instant day)
{
    openEditor(nullptr, day);
}

void TimesheetView::openEditor(const TimeEntryPtr& entry, std::optional<Instant> day)
{
    // A new target replaces the sheet shown.
    if (m_editor)
        m_editor->reject();
    m_editor = new EntryEditor(m_model, entry, day, this);
    m_editor->open();
}

void TimesheetView::continueEntryAction(const TimeEntryPtr& entry)
{
    m_environment.timer.continueTracking(entry);
}

void TimesheetView::duplicateEntryAction(const TimeEntryPtr& entry)
{
    duplicateEntryToToday(*entry, m_environment.context, m_model.now(), m_model.calendar());
}

void TimesheetView::moveEntriesAction(const EntryIds& ids, const ProjectPtr& project)
{
    if (m_model.moveEntriesAction(ids, project))
        showBilledNotice();
}

void TimesheetView::deleteEntries(const EntryIds& ids)
{
    // The library is written on a worker; the window owns the busy dialog, as this screen may
    // be left (and go) meanwhile.
    const QPointer<TimesheetView> alive(this);
    ProgressDialog progress(QStringLiteral("Deleting\u2026"), window());
    if (m_model.deleteEntries(ids, progress.writeRunner()) && alive)
        showBilledNotice();
}

void TimesheetView::showBilledNotice()
{
    if (m_billedNotice)
        return;
    m_billedNotice = new AlertDialog(QStringLiteral("Billed entries are read-only"),
                                     QStringLiteral("This time is on an invoice. Delete the invoice to release its "
                                                    "entries before editing or deleting them."),
                                     this);
    m_billedNotice->open();
}

void TimesheetView::exportCSV()
{
    // The entries of the moment of the click. A million take a while to copy: a piece at a time,
    // the windows drawing in between and holding their input back until the copy is done.
    const DateInterval range = m_model.dateRange();
    const Instant now = m_model.now();
    std::optional<Instant> before = range.end;
    bool any = false;
    CSVExportRows rows;
    const auto copyPiece = [&](const QDeadlineTimer& deadline) {
        before = m_model.forEachFiltered(range, now, *before, deadline,
                                         [&](const TimeEntryPtr& entry) {
                                             any = true;
                                             rows.append(*entry);
                                         });
        return !before;
    };
    try {
        if (!ProgressDialog(QStringLiteral("Exporting\u2026"), this).runInPieces(copyPiece) || !any)
            return;
    } catch (const StoreError&) {
        return;
    }
    const QTimeZone timeZone = m_model.calendar().timeZone;
    const QString path = m_environment.desktop.askSavePath(this, QStringLiteral("Pellwick Timesheet.csv"),
                                                           {QStringLiteral("CSV files (*.csv)")});
    if (path.isEmpty())
        return;
    QString error;
    ProgressDialog progress(QStringLiteral("Exporting\u2026"), this);
    if (!progress.run([&] { return writeCSV(std::move(rows), timeZone, path, &error); })) {
        // A file that was not written must not pass for an export.
        (new AlertDialog(QStringLiteral("The CSV file couldn't be saved."), error, this))->open();
    }
}

void TimesheetView::deleteCommand()
{
    const EntryIds targets = m_model.shownSelection();
    if (targets.empty())
        return;
    const QString title = targets.size() == 1
                              ? QStringLiteral("Delete this entry?")
                              : QStringLiteral("Delete %1 entries?").arg(static_cast<qulonglong>(targets.size()));
    delete m_confirmation;
    m_confirmation = new ConfirmationDialog(title, QString(), QStringLiteral("Delete"), this);
    connect(m_confirmation, &ConfirmationDialog::confirmed, this, [this, targets] { deleteEntries(targets); });
    m_confirmation->open();
}

bool TimesheetView::returnKeyAction()
{
    const TimeEntryPtr entry = m_model.returnKeyTarget();
    if (!entry)
        return false;
    editEntryAction(entry);
    return true;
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
            deleteCommand();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return returnKeyAction();
        default:
            break;
        }
    }
    return ScreenView::eventFilter(watched, event);
}

void TimesheetView::updateRunningGroup()
{
    const TimeEntryPtr running = m_environment.timer.running();
    if (!running) {
        if (m_runningShown)
            slideRunningGroup(false);
        return;
    }
    if (m_banner && m_banner->entry() != running) {
        delete m_banner;
        m_banner = nullptr;
    }
    if (!m_banner) {
        m_banner = new NowTrackingBanner(m_environment.timer, running);
        m_runningLayout->insertWidget(0, m_banner);
    }
    if (!m_runningShown)
        slideRunningGroup(true);
}

void TimesheetView::slideRunningGroup(bool in)
{
    m_runningShown = in;
    if (m_runningAnimation)
        m_runningAnimation->stop();
    if (!isVisible()) {
        m_running->setVisible(in);
        if (!in) {
            delete m_banner;
            m_banner = nullptr;
        }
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
        if (in)
            return;
        m_running->hide();
        delete m_banner;
        m_banner = nullptr;
    });
    m_runningAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TimesheetView::tick()
{
    const Calendar calendar = m_model.calendar();
    const bool dayMovedOn = calendar.date(m_model.now()) != m_today || m_model.dateRange() != m_range;
    if (dayMovedOn || m_environment.timer.running())
        rebuild();
}

void TimesheetView::rebuild()
{
    const Instant now = m_model.now();
    const Calendar calendar = m_model.calendar();
    const DateInterval range = m_model.dateRange();
    m_range = range;
    m_today = calendar.date(now);
    const std::vector<TimeEntryPtr> entries = m_model.filteredEntries(range, now);
    m_shown = shownEntries(entries);

    m_header->setSubtitle(rangeSubtitle());
    m_export->setEnabled(!entries.empty());
    m_stats->setStats(TimesheetStats::compute(entries, range, now));
    const bool chartShown = DailyChartSeries::shows(entries, range, calendar);
    if (chartShown)
        m_chart->setSeries(DailyChartSeries(entries, range, now, calendar, QLocale()));
    m_chart->setVisible(chartShown);

    rebuildDays(m_model.entriesByDay(entries, range, now));
    // Entries of no length sit under no day: with nothing else, the screen says there is nothing.
    if (m_groups.empty())
        showEmptyState(!m_model.hasEntries());
    else if (m_empty)
        m_empty->hide();
}

std::vector<TimesheetView::ShownEntry> TimesheetView::shownEntries(const std::vector<TimeEntryPtr>& entries)
{
    std::vector<ShownEntry> shown;
    shown.reserve(entries.size());
    for (const TimeEntryPtr& entry : entries)
        shown.push_back({entry.get(), entry->start(), entry->end(), entry->project().get(), entry->invoice().get()});
    return shown;
}

bool TimesheetView::refreshEditedEntries()
{
    const Instant now = m_model.now();
    if (m_model.dateRange() != m_range || m_model.calendar().date(now) != m_today ||
        shownEntries(m_model.filteredEntries(m_range, now)) != m_shown)
        return false;
    for (DayCard* card : dayCards())
        card->refresh();
    return true;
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
        connect(add, &QPushButton::clicked, this, &TimesheetView::newEntryAction);
        auto* card = new GlassCard(16, std::nullopt, false);
        card->setContent(new EmptyHero(QStringLiteral("clock.fill"), Palette::violetBlue(), title, message, {add}));
        // In the scrolling column the empty state takes its own height, as the cards above do.
        card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        m_empty = card;
        m_emptyTitle = title;
        m_scroll->columnLayout()->insertWidget(m_scroll->columnLayout()->indexOf(m_days) + 1, m_empty);
    }
    m_empty->show();
}

DayCard* TimesheetView::makeDayCard(const RowKey& key)
{
    auto* card = new DayCard(m_model, m_groups[m_groupIndex.value(key)]);
    connect(card, &DayCard::editRequested, this, &TimesheetView::editEntryAction);
    connect(card, &DayCard::continueRequested, this, &TimesheetView::continueEntryAction);
    connect(card, &DayCard::duplicateRequested, this, &TimesheetView::duplicateEntryAction);
    connect(card, &DayCard::moveRequested, this, &TimesheetView::moveEntriesAction);
    connect(card, &DayCard::deleteRequested, this, &TimesheetView::deleteEntries);
    connect(card, &DayCard::addRequested, this, &TimesheetView::addEntryOnDayAction);
    return card;
}

void TimesheetView::rebuildDays(std::vector<DayGroup> groups)
{
    m_groups = std::move(groups);
    m_groupIndex.clear();
    QList<RowKey> keys;
    keys.reserve(qsizetype(m_groups.size()));
    for (size_t i = 0; i < m_groups.size(); ++i) {
        keys.append(dayKey(m_groups[i].day));
        m_groupIndex.insert(keys.back(), i);
    }
    // Cards built for days still shown keep their rows (and the pointer over them).
    for (const RowKey& key : keys) {
        if (auto* card = qobject_cast<DayCard*>(m_days->rowWidget(key)))
            card->setEntries(m_groups[m_groupIndex.value(key)].entries);
    }
    m_days->setKeys(keys);
    m_days->setVisible(!m_groups.empty());
}
