#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"
#include "timesheet/TimesheetModel.h"
#include "ui/RowKey.h"

#include <QHash>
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
class TimesheetView : public ScreenView
{
    Q_OBJECT

public:
    explicit TimesheetView(const ScreenEnvironment& environment, QWidget* parent = nullptr);
    ~TimesheetView() override;

    TimesheetModel& model() { return m_model; }

    PageScaffold* scrollArea() const { return m_scroll; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* newEntryButton() const { return m_newEntry; }
    NowTrackingBanner* banner() const { return m_banner; }
    QWidget* runningGroup() const { return m_running; }
    StatsRow* statsRow() const { return m_stats; }
    DailyChart* chart() const { return m_chart; }
    FilterBar* filterBar() const { return m_filterBar; }
    // The empty state while no entry passes, else none.
    QWidget* emptyState() const { return m_empty; }
    QString emptyTitle() const { return m_emptyTitle; }
    // The day cards built so far: those near the visible part of the list.
    std::vector<DayCard*> dayCards() const;
    QString rangeSubtitle() const;
    EntryEditor* editor() const;
    ConfirmationDialog* deleteConfirmation() const;
    AlertDialog* billedNotice() const;

    // The entry actions.
    void newEntryAction();
    void editEntryAction(const TimeEntryPtr& entry);
    void addEntryOnDayAction(Instant day);
    void continueEntryAction(const TimeEntryPtr& entry);
    void duplicateEntryAction(const TimeEntryPtr& entry);
    void moveEntriesAction(const EntryIds& ids, const ProjectPtr& project);
    void deleteEntries(const EntryIds& ids);
    void exportCSV();
    // Asks to confirm deleting the selected entries that are shown.
    void deleteCommand();
    // Opens the one selected, shown entry; false when there is none (the key goes on).
    bool returnKeyAction();
    void cancelSearch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    void openEditor(const TimeEntryPtr& entry, std::optional<Instant> day);
    void showBilledNotice();
    // Derives everything from the store, the filters and the clock again.
    void rebuild();
    // After edits to entries' own fields: when the same entries with the same times, projects
    // and invoices are shown on the same day, only the rows built are refreshed (their notes).
    // False when that is not enough.
    bool refreshEditedEntries();
    void rebuildDays(std::vector<DayGroup> groups);
    void showEmptyState(bool storeEmpty);
    void updateRunningGroup();
    void slideRunningGroup(bool in);
    // Once a minute: the totals and durations, or everything when the day or range moved on.
    void tick();
    DayCard* makeDayCard(const RowKey& key);

    ScreenEnvironment m_environment;
    TimesheetModel m_model;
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
    LazyList* m_days;
    std::vector<DayGroup> m_groups;
    // Where each day's group is in m_groups, by the day's row key.
    QHash<RowKey, size_t> m_groupIndex;
    QWidget* m_empty = nullptr;
    QString m_emptyTitle;
    // What the last rebuild showed, to tell when an edit changes what the figures and days read.
    struct ShownEntry
    {
        const TimeEntry* entry;
        Instant start;
        std::optional<Instant> end;
        const Project* project;
        const Invoice* invoice;
        bool operator==(const ShownEntry&) const = default;
    };
    static std::vector<ShownEntry> shownEntries(const std::vector<TimeEntryPtr>& entries);
    std::vector<ShownEntry> m_shown;
    // What the last rebuild derived, to tell when the clock moves the range or the day.
    DateInterval m_range;
    QDate m_today;
    QPointer<EntryEditor> m_editor;
    // While it is open, the deletion it asks about is pending.
    QPointer<ConfirmationDialog> m_confirmation;
    QPointer<AlertDialog> m_billedNotice;
};
