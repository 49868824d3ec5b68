/*
 * Builds and updates one day's card: a header of title, date, add button and total above a lazily
 * built list of entry rows. The list creates rows through makeRow and reuses old ones through
 * recycleRow. Both find the entry by its row key in m_entryIndex, so that index must match
 * m_entries before the list's keys change. Clicks, double clicks and menu choices become selection
 * changes on the model or signals to the host. The model's selectionChanged re-marks the built
 * rows.
 */
#include "timesheet/DayCard.h"

#include "model/Client.h"
#include "model/Formatting.h"
#include "model/Project.h"
#include "timesheet/DayTotal.h"
#include "timesheet/EntryRow.h"
#include "ui/KitText.h"
#include "ui/LazyList.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr int rowSpacing = 4;

} // namespace

DayCard::DayCard(TimesheetModel& model, const DayGroup& group, QWidget* parent)
    : GlassCard(16, 10, false, parent),
      m_model(model),
      m_day(group.day),
      m_title(new KitText(QString(), Typography::font(14, Typography::Weight::semibold), Palette::primaryLabel())),
      m_date(new KitText(monthDayFormatter().string(group.day), Typography::callout(), Palette::secondaryLabel())),
      m_add(new SymbolButton(QStringLiteral("plus"), 11, Typography::Weight::semibold, Palette::secondaryLabel())),
      m_total(new DayTotal),
      m_rows(new LazyList([this](const RowKey& key) { return makeRow(key); }))
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowSpacing);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(6, 0, 6, 4);
    header->addWidget(m_title);
    header->addWidget(m_date);
    header->addStretch(1);
    m_add->setAccessibleName(QStringLiteral("Add entry on this day"));
    m_add->setToolTip(QStringLiteral("Add time on this day"));
    m_add->setFocusPolicy(Qt::NoFocus);
    // m_day is read at click time, so a card that setGroup moved to another day adds on the new
    // day.
    connect(m_add, &QAbstractButton::clicked, this, [this] { Q_EMIT addRequested(m_day); });
    header->addWidget(m_add);
    header->addSpacing(6);
    header->addWidget(m_total);
    column->addLayout(header);
    m_rows->setSpacing(rowSpacing);
    m_rows->setEstimatedRowHeight(EntryRow::standardHeight());
    m_rows->setRecycler([this](QWidget* row, const RowKey& key) { return recycleRow(row, key); });
    column->addWidget(m_rows);
    setContent(body);

    // Connected before setEntries, whose refresh sets the title, the total and the rows' selection
    // for the first time.
    connect(&m_model, &TimesheetModel::selectionChanged, this, &DayCard::updateSelection);
    setEntries(group.entries);
}

QString DayCard::titleText() const
{
    return m_title->text();
}

QString DayCard::dateText() const
{
    return m_date->text();
}

QString DayCard::dayTitle(Instant day, Instant now, const Calendar& calendar)
{
    const QDate date = calendar.date(day);
    const QDate today = calendar.date(now);
    // Compares calendar dates, not elapsed time: a day that began a few hours ago but on the
    // previous date is "Yesterday".
    if (date == today)
        return QStringLiteral("Today");
    if (date == today.addDays(-1))
        return QStringLiteral("Yesterday");
    return weekdayFormatter().string(day);
}

std::vector<EntryRow*> DayCard::rows() const
{
    return m_rows->builtRows<EntryRow>();
}

EntryRow* DayCard::rowOf(const TimeEntryPtr& entry) const
{
    return qobject_cast<EntryRow*>(m_rows->rowWidget(RowKey::of(entry->persistentModelID())));
}

void DayCard::setEntries(const std::vector<TimeEntryPtr>& entries)
{
    // Compares pointer by pointer. The same entries in the same order skip rebuilding the keys,
    // but refresh still runs to follow changed fields and the clock.
    if (entries != m_entries) {
        m_entries = entries;
        m_entryIndex.clear();
        QList<RowKey> keys;
        keys.reserve(qsizetype(entries.size()));
        // The index is filled before setKeys because the row factory and recycler look keys up in
        // it.
        for (size_t i = 0; i < entries.size(); ++i) {
            keys.append(RowKey::of(entries[i]->persistentModelID()));
            m_entryIndex.insert(keys.back(), i);
        }
        // The rows of entries still shown are kept, with the pointer over them.
        m_rows->setKeys(keys);
    }
    refresh();
}

void DayCard::setGroup(const DayGroup& group)
{
    if (group.day != m_day) {
        m_day = group.day;
        // The title is left to refresh, which derives it from the clock as Today and Yesterday
        // move.
        m_date->setText(monthDayFormatter().string(group.day));
    }
    setEntries(group.entries);
}

int DayCard::rowsHeight(int entryCount, int rowHeight)
{
    // Spacing falls only between rows: 3 rows of 40 give 3 × 44 − 4 = 128, and no rows give 0.
    return entryCount > 0 ? entryCount * (rowHeight + rowSpacing) - rowSpacing : 0;
}

void DayCard::refresh()
{
    const Instant now = m_model.now();
    const Calendar calendar = m_model.calendar();
    m_title->setText(dayTitle(m_day, now, calendar));
    // The day ends at the next midnight; the 86,400 s fallback applies only when the calendar
    // gives no next day.
    const Instant dayEnd = calendar.addingDays(m_day, 1).value_or(m_day + 86400);
    m_total->setEntries({m_day, dayEnd}, m_entries, now);
    for (EntryRow* row : rows())
        row->refresh(now);
    updateSelection();
}

EntryRow* DayCard::makeRow(const RowKey& key)
{
    // The key comes from the list's current keys, which setEntries builds alongside the index.
    const TimeEntryPtr entry = m_entries[m_entryIndex.value(key)];
    auto* row =
        new EntryRow(m_model.timer(), entry, m_model.selection().count(entry->persistentModelID()) > 0, m_model.now());
    // The row's entry at the time of the click: rows are handed on to other entries.
    connect(row, &EntryRow::clicked, this,
            [this, row](Qt::KeyboardModifiers modifiers) { clickRow(row->entry(), modifiers); });
    connect(row, &EntryRow::doubleClicked, this, [this, row] { Q_EMIT editRequested(row->entry()); });
    connect(row, &EntryRow::contextMenuRequested, this,
            [this, row](const QPoint& position) { showContextMenu(row->entry(), position); });
    return row;
}

bool DayCard::recycleRow(QWidget* row, const RowKey& key)
{
    auto* entryRow = qobject_cast<EntryRow*>(row);
    const auto found = m_entryIndex.constFind(key);
    if (!entryRow || found == m_entryIndex.constEnd())
        return false;
    const TimeEntryPtr& entry = m_entries[*found];
    // Rebinds the row to the new entry with that entry's selection state. A widget that is not an
    // EntryRow, or an unknown key, makes this return false and refuse the row.
    entryRow->setEntry(entry, m_model.selection().count(entry->persistentModelID()) > 0, m_model.now());
    return true;
}

void DayCard::updateSelection()
{
    for (EntryRow* row : rows())
        row->setSelected(m_model.selection().count(row->entry()->persistentModelID()) > 0);
}

void DayCard::clickRow(const TimeEntryPtr& entry, Qt::KeyboardModifiers modifiers)
{
    const PersistentIdentifier id = entry->persistentModelID();
    EntryIds selection = m_model.selection();
    if (modifiers & Qt::ControlModifier) {
        // erase returns how many ids it removed, so zero means the entry was not selected and is
        // added.
        if (!selection.erase(id))
            selection.insert(id);
    } else {
        // Without Ctrl the selection is replaced, even when the entry already was the only one
        // selected.
        selection = {id};
    }
    m_model.setSelection(selection);
}

QMenu* DayCard::makeContextMenu(const TimeEntryPtr& entry)
{
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Edit…"), this, [this, entry] { Q_EMIT editRequested(entry); });
    // Continue and Duplicate need a finished entry with a project.
    if (!entry->isRunning() && entry->project()) {
        menu->addAction(QStringLiteral("Continue Tracking"), this, [this, entry] { Q_EMIT continueRequested(entry); });
        menu->addAction(QStringLiteral("Duplicate to Today"), this,
                        [this, entry] { Q_EMIT duplicateRequested(entry); });
    }
    QMenu* move = menu->addMenu(QStringLiteral("Move to Project"));
    for (const ProjectPtr& project : m_model.movableProjects()) {
        const ClientPtr client = project->client();
        const QString title = client ? project->name() + QStringLiteral(" — ") + client->name() : project->name();
        // The targets are taken when chosen: the selection may change while the menu is open.
        move->addAction(title, this,
                        [this, entry, project] { Q_EMIT moveRequested(m_model.actionTargets(*entry), project); });
    }
    // For an invoiced entry the submenu is disabled but its projects are still listed.
    move->menuAction()->setEnabled(!entry->invoice());
    menu->addSeparator();
    // Like Move, Delete reads its targets only when chosen.
    menu->addAction(QStringLiteral("Delete"), this,
                    [this, entry] { Q_EMIT deleteRequested(m_model.actionTargets(*entry)); });
    return menu;
}

void DayCard::showContextMenu(const TimeEntryPtr& entry, const QPoint& globalPosition)
{
    // A menu that closed has deleted itself and left the QPointer null; a menu still open is
    // deleted here before the new one.
    delete m_menu;
    m_menu = makeContextMenu(entry);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->popup(globalPosition);
}
