#pragma once

#include "timesheet/TimesheetModel.h"
#include "ui/GlassCard.h"
#include "ui/RowKey.h"

#include <QHash>

#include <QPointer>

class DayTotal;
class EntryRow;
class KitText;
class LazyList;
class QMenu;
class QVBoxLayout;
class SymbolButton;

// One card of the timesheet's days: the day's name and date, an add button and the day's total,
// then a row per entry; only the rows near the visible part of the screen exist as widgets. Rows are selected by click
// (Ctrl toggles one) and opened by double click; their context menu offers the entry actions. The card acts on nothing
// itself: it asks its host through the signals, and it reads and writes the screen's selection.
class DayCard : public GlassCard
{
    Q_OBJECT

public:
    DayCard(TimesheetModel& model, const DayGroup& group, QWidget* parent = nullptr);

    Instant day() const { return m_day; }
    const std::vector<TimeEntryPtr>& entries() const { return m_entries; }
    QString titleText() const;
    QString dateText() const;
    DayTotal* total() const { return m_total; }
    SymbolButton* addButton() const { return m_add; }
    // The rows built so far, in order.
    std::vector<EntryRow*> rows() const;
    // The entry's row, or none while it is not built.
    EntryRow* rowOf(const TimeEntryPtr& entry) const;

    // Shows other entries for the day; the rows of the same entries are kept and refreshed.
    void setEntries(const std::vector<TimeEntryPtr>& entries);
    // Shows another day: the list hands a card that left the view to a day coming into it.
    void setGroup(const DayGroup& group);

    // The height the rows of a number of entries take in a card, each `rowHeight` tall.
    static int rowsHeight(int entryCount, int rowHeight);
    // Follows the entries' fields, the clock and the day's name.
    void refresh();

    // A click on a row: with Ctrl the entry joins or leaves the selection, otherwise it becomes
    // the selection.
    void clickRow(const TimeEntryPtr& entry, Qt::KeyboardModifiers modifiers);
    // The context menu of a row, built afresh; the caller owns it.
    QMenu* makeContextMenu(const TimeEntryPtr& entry);

    // "Today", "Yesterday", or the weekday's full name.
    static QString dayTitle(Instant day, Instant now, const Calendar& calendar);

Q_SIGNALS:
    void editRequested(const TimeEntryPtr& entry);
    void continueRequested(const TimeEntryPtr& entry);
    void duplicateRequested(const TimeEntryPtr& entry);
    void moveRequested(const EntryIds& ids, const ProjectPtr& project);
    void deleteRequested(const EntryIds& ids);
    void addRequested(Instant day);

private:
    EntryRow* makeRow(const RowKey& key);
    bool recycleRow(QWidget* row, const RowKey& key);
    void showContextMenu(const TimeEntryPtr& entry, const QPoint& globalPosition);
    void updateSelection();

    TimesheetModel& m_model;
    Instant m_day;
    std::vector<TimeEntryPtr> m_entries;
    // Where each entry is in m_entries, by its row key.
    QHash<RowKey, size_t> m_entryIndex;
    KitText* m_title;
    KitText* m_date;
    SymbolButton* m_add;
    DayTotal* m_total;
    LazyList* m_rows;
    QPointer<QMenu> m_menu;
};
