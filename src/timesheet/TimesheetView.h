#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"
#include "platform/PieceTimer.h"
#include "timesheet/EntryCommands.h"
#include "timesheet/TimesheetDays.h"
#include "timesheet/TimesheetModel.h"
#include "ui/RowKey.h"

#include <QElapsedTimer>
#include <QPointer>
#include <optional>

class AlertDialog;
class QAbstractAnimation;
class AwayPrompt;
class ConfirmationDialog;
class DailyChart;
class DayCard;
class EntryEditor;
class FilterBar;
class GettingStartedCard;
class LazyList;
class LongRunningWarning;
class NowTrackingBanner;
class PageHeader;
class PageScaffold;
class QPushButton;
class QVBoxLayout;
class StatsRow;

// The main window's "Timesheet" section: tracked time to review, filter, edit and export. One
// scroll area holds the header, the running entry's banner and prompts, the getting-started
// card, the statistics, the daily chart, the filter bar and the days (or an empty state). Delete,
// Backspace and Return act on the selection while the scroll area has the focus, never while a
// text field has it.
//
// The days and figures are kept (TimesheetDays): a new range or filter walks the entries in
// pieces short enough for the window to draw between them, showing the newest days from the
// first piece on; a change of the store updates the days it touched. While the screen is hidden
// nothing is done: it catches up when it shows again.
class TimesheetView : public ScreenView
{
    Q_OBJECT

public:
    explicit TimesheetView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    TimesheetModel& model() { return m_model; }
    const TimesheetDays& days() const { return m_days; }
    // Every entry of the range has been looked at and the screen shows what the store holds.
    bool isUpToDate() const;

    PageScaffold* scrollArea() const { return m_scroll; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* newEntryButton() const { return m_newEntry; }
    // The banner while an entry runs, else none.
    NowTrackingBanner* banner() const { return m_runningShown ? m_banner : nullptr; }
    QWidget* runningGroup() const { return m_running; }
    StatsRow* statsRow() const { return m_stats; }
    DailyChart* chart() const { return m_chart; }
    FilterBar* filterBar() const { return m_filterBar; }
    // The empty state while no entry passes, else none.
    QWidget* emptyState() const { return m_empty; }
    QString emptyTitle() const { return m_emptyTitle; }
    // The list of day cards, one per day listed, newest first.
    LazyList* dayList() const { return m_dayList; }
    // The day cards built so far: those near the visible part of the list.
    std::vector<DayCard*> dayCards() const;
    QString rangeSubtitle() const;
    // The entry actions the buttons, keys and day cards are wired to.
    EntryCommands& commands() { return m_commands; }
    EntryEditor* editor() const { return m_commands.editor(); }
    ConfirmationDialog* deleteConfirmation() const { return m_commands.deleteConfirmation(); }
    AlertDialog* billedNotice() const { return m_commands.billedNotice(); }
    void editEntryAction(const TimeEntryPtr& entry) { m_commands.editEntryAction(entry); }
    void addEntryOnDayAction(Instant day) { m_commands.addEntryOnDayAction(day); }
    void cancelSearch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    // Walks the entries again for the range and filters, the first piece at once; once the
    // screen shows when it is hidden.
    void restart();
    void startWalk();
    // Walks on until `deadline`: true once the walk needs no further piece.
    bool walkPiece(const QDeadlineTimer& deadline);
    // Follows the store's changes: the days they touched, or everything when that is simpler.
    void followStore();
    void showUpdate(const TimesheetDays::Update& update, bool keys);
    // Today is another day, or the range another range.
    bool dayMovedOn() const;
    // What was left while the screen was hidden.
    void catchUp();
    // The days' keys again (when `keys`), the cards of `touched`, and the figures.
    void showDays(bool keys, const std::vector<Instant>& touched);
    void showFigures();
    void showEmptyState(bool storeEmpty);
    void updateRunningGroup(bool animated);
    void slideRunningGroup(bool in, bool animated);
    // Once a minute: the running entry's time, or everything when the day or range moved on.
    void tick();
    DayCard* makeDayCard(const RowKey& key);
    bool recycleDayCard(QWidget* row, const RowKey& key);
    int estimatedCardHeight(const RowKey& key) const;

    ScreenEnvironment m_environment;
    TimesheetModel m_model;
    // Goes before the model: its sheet uses it.
    EntryCommands m_commands;
    PageScaffold* m_scroll;
    PageHeader* m_header = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_newEntry = nullptr;
    QWidget* m_running;
    QVBoxLayout* m_runningLayout;
    NowTrackingBanner* m_banner = nullptr;
    bool m_runningShown = false;
    QPointer<QAbstractAnimation> m_runningAnimation;
    AwayPrompt* m_awayPrompt;
    LongRunningWarning* m_longRunning;
    GettingStartedCard* m_gettingStarted;
    StatsRow* m_stats;
    DailyChart* m_chart;
    FilterBar* m_filterBar;
    TimesheetDays m_days;
    LazyList* m_dayList;
    // The next pieces of the walk, once the window has had its turn.
    PieceTimer m_walker;
    // The height of a day card without rows and of a row, for the height of cards not built yet.
    int m_cardChrome;
    int m_rowHeight;
    // When the walk last showed what it found.
    QElapsedTimer m_sinceShown;
    QWidget* m_empty = nullptr;
    QString m_emptyTitle;
    // The day of the last walk, to tell when the clock moved on.
    QDate m_today;
    // Left while the screen was hidden.
    bool m_restartBehind = false;
    bool m_walkBehind = false;
    bool m_storeBehind = false;
    bool m_runningBehind = false;
};
