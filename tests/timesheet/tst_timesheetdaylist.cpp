// The timesheet's day list while entries come and go: after each insert, edit, move, duplicate,
// delete and import, every day listed has its card in view at once and at every scroll position,
// newest first, with no gap a card should fill, and each entry's row is in the card of its day.

#include "TimesheetFixture.h"

#include "exchange/CSVImporter.h"
#include "model/Project.h"
#include "timesheet/CapsuleToggle.h"
#include "timesheet/DayCard.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/EntryRow.h"
#include "timesheet/TimesheetView.h"
#include "ui/LazyList.h"
#include "ui/PageScaffold.h"

#include <QScrollBar>
#include <QtTest>
#include <map>
#include <set>

namespace {

enum class Change { add, remove, importRows, edit, duplicate, move };
// Where the page is scrolled when the change comes.
enum class Scrolled { top, middle, end };

// The timesheet in a window short enough for its day list to begin below the fold.
struct DayList : TimesheetFixture
{
    ProjectPtr site = project(QStringLiteral("Site"));
    ProjectPtr docs = project(QStringLiteral("Docs"));
    std::unique_ptr<TimesheetView> view;

    // Two entries today, the week's range.
    void fillShort()
    {
        finished(at(2025, 6, 4, 9), at(2025, 6, 4, 10), site);
        finished(at(2025, 6, 4, 11), at(2025, 6, 4, 12), site);
    }

    // This month on the 28th, three entries a day from the 2nd to the 27th but one on the 15th and
    // none on the 10th and the 20th: a list many times taller than the window.
    void fillLong()
    {
        clock.set(at(2025, 6, 28, 14));
        preferences.setValue(PreferenceKey::timesheetRange, QStringLiteral("This Month"));
        for (int day = 2; day <= 27; ++day) {
            if (day == 10 || day == 20)
                continue;
            for (int hour : {8, 10, 13}) {
                if (day != 15 || hour == 8)
                    finished(at(2025, 6, day, hour), at(2025, 6, day, hour + 1), site);
            }
        }
    }

    void show()
    {
        preferences.setValue(PreferenceKey::hideGettingStarted, true);
        context().save();
        view = std::make_unique<TimesheetView>(environment());
        view->resize(1000, 600);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(view->isUpToDate());
    }

    QScrollBar* bar() const { return view->scrollArea()->verticalScrollBar(); }
    QWidget* viewport() const { return view->scrollArea()->viewport(); }

    void scrollTo(int value)
    {
        bar()->setValue(value);
        QCoreApplication::processEvents();
    }

    // The entries of a day, earliest first.
    std::vector<TimeEntryPtr> entriesOn(const QDate& day)
    {
        std::vector<TimeEntryPtr> found;
        for (const TimeEntryPtr& entry : entries()) {
            if (calendar.date(entry->start()) == day)
                found.insert(found.begin(), entry);
        }
        return found;
    }

    // The days the shown entries lie on, newest first, against the days the screen lists.
    QString daysDiffer() const
    {
        std::set<Instant, std::greater<>> expected;
        for (const TimeEntryPtr& entry : view->model().filteredEntries())
            expected.insert(calendar.startOfDay(entry->start()));
        std::vector<Instant> listed;
        for (size_t i = 0; i < view->days().dayCount(); ++i)
            listed.push_back(view->days().dayStart(i));
        if (!std::equal(expected.begin(), expected.end(), listed.begin(), listed.end()))
            return QStringLiteral("the screen lists other days than the entries lie on");
        if (view->dayList()->keys().size() != qsizetype(listed.size()))
            return QStringLiteral("the list has %1 places for %2 days")
                .arg(view->dayList()->keys().size())
                .arg(listed.size());
        return {};
    }

    // What is wrong with the cards in view: from the list's first row in view to its last, cards
    // of consecutive days follow each other a spacing apart, none cut off by the list.
    QString gapInView() const
    {
        const LazyList* list = view->dayList();
        const int listTop = list->mapTo(viewport(), QPoint(0, 0)).y() - list->contentOffset();
        const int from = std::max(0, listTop);
        const int to = std::min(viewport()->height(), listTop + list->contentHeight());
        if (from >= to)
            return {};
        std::map<int, DayCard*> shown;
        for (DayCard* card : view->dayCards()) {
            const QRect place(card->mapTo(viewport(), QPoint(0, 0)), card->size());
            if (card->isVisible() && place.bottom() >= from && place.top() < to)
                shown.emplace(place.top(), card);
        }
        const auto dayText = [this](Instant day) { return calendar.date(day).toString(Qt::ISODate); };
        const size_t dayCount = view->days().dayCount();
        int y = from;
        std::optional<size_t> index;
        for (const auto& [top, card] : shown) {
            size_t found = 0;
            while (found < dayCount && view->days().dayStart(found) != card->day())
                ++found;
            if (index && found != *index + 1)
                return QStringLiteral("the card of %1 follows the card of %2")
                    .arg(dayText(card->day()), dayText(view->days().dayStart(*index)));
            // Above the first card in view may lie the spacing after the card before it.
            const int slack = !index && found > 0 ? list->spacing() : 0;
            if (top > y + slack)
                return QStringLiteral("blank from %1 to %2 above the card of %3")
                    .arg(y)
                    .arg(top)
                    .arg(dayText(card->day()));
            index = found;
            const QRect unclipped = QRect(card->mapFrom(viewport(), QPoint(0, 0)), viewport()->size()) & card->rect();
            if (card->visibleRegion().boundingRect() != unclipped)
                return QStringLiteral("the card of %1 is cut off").arg(dayText(card->day()));
            y = top + card->height() + list->spacing();
        }
        if (!index)
            return QStringLiteral("no card where the list shows its rows");
        // Below the last card in view: the next card beyond the view, or the list's end.
        const int bottom = y - list->spacing();
        if (*index + 1 < dayCount ? y < to : bottom < to)
            return QStringLiteral("blank from %1 to %2 below the last card").arg(bottom).arg(to);
        return {};
    }

    struct Seen
    {
        Instant day;
        QString project;
    };
    // Scrolls from the top of the page to its end, checking the cards in view at each step; for
    // each entry whose row was seen, the card's day and the project the row names.
    std::map<TimeEntry*, Seen> walk(QString& fault)
    {
        std::map<TimeEntry*, Seen> seen;
        const int step = viewport()->height() / 2;
        for (int value = 0;; value = std::min(value + step, bar()->maximum())) {
            scrollTo(value);
            fault = gapInView();
            if (!fault.isEmpty()) {
                fault += QStringLiteral(" scrolled to %1").arg(value);
                return seen;
            }
            for (DayCard* card : view->dayCards()) {
                for (EntryRow* row : card->rows()) {
                    if (row->isVisible() && !row->visibleRegion().isEmpty())
                        seen.emplace(row->entry().get(), Seen{card->day(), row->projectText()});
                }
            }
            if (value == bar()->maximum())
                return seen;
        }
    }

    TimeEntryPtr change(Change kind, const QDate& day)
    {
        const Instant start = calendar.startOfDay(day);
        switch (kind) {
        case Change::add: {
            // Through the entry sheet opened for the day: four hours, Save.
            view->addEntryOnDayAction(start);
            EntryEditor* editor = view->editor();
            editor->durationChip(240)->click();
            editor->saveEntry();
            return entriesOn(day).front();
        }
        case Change::remove: {
            const std::vector<TimeEntryPtr> only = entriesOn(day);
            view->commands().deleteEntries({only.front()->persistentModelID()});
            return nullptr;
        }
        case Change::importRows: {
            std::vector<CSVImporter::Row> rows;
            for (const QDate& date : {day, day.addDays(-1), day.addDays(3)}) {
                const Instant nine = at(date.year(), date.month(), date.day(), 9);
                rows.push_back({QString(), QStringLiteral("Imported"), QString(), nine, nine + 1800});
            }
            CSVImporter::importRows(rows, context());
            return entriesOn(day).front();
        }
        case Change::edit: {
            // The first entry of the next day goes to the afternoon of `day`.
            const TimeEntryPtr entry = entriesOn(day.addDays(1)).front();
            const Instant length = *entry->end() - entry->start();
            entry->setStart(start + 16 * 3600);
            entry->setEnd(start + 16 * 3600 + length);
            context().save();
            return entry;
        }
        case Change::duplicate:
            view->commands().duplicateEntryAction(entriesOn(day).front());
            return entriesOn(calendar.date(clock.now())).back();
        case Change::move: {
            const TimeEntryPtr entry = entriesOn(day).front();
            view->commands().moveEntriesAction({entry->persistentModelID()}, docs);
            return entry;
        }
        }
        return nullptr;
    }
};

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Scrolled)

class TimesheetDayListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyDayHasItsCard_data()
    {
        QTest::addColumn<bool>("longList");
        QTest::addColumn<Scrolled>("scrolled");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QDate>("day");

        QTest::newRow("short, yesterday") << false << Scrolled::top << Change::add << QDate(2025, 6, 3);
        QTest::newRow("short, yesterday, scrolled to the end")
            << false << Scrolled::end << Change::add << QDate(2025, 6, 3);
        QTest::newRow("short, a day further back") << false << Scrolled::top << Change::add << QDate(2025, 6, 2);
        QTest::newRow("short, import") << false << Scrolled::end << Change::importRows << QDate(2025, 6, 3);
        QTest::newRow("short, an entry edited onto yesterday")
            << false << Scrolled::top << Change::edit << QDate(2025, 6, 3);
        QTest::newRow("long, a day in the middle") << true << Scrolled::top << Change::add << QDate(2025, 6, 20);
        QTest::newRow("long, a day in the middle, scrolled to it")
            << true << Scrolled::middle << Change::add << QDate(2025, 6, 10);
        QTest::newRow("long, the oldest day, scrolled to the end")
            << true << Scrolled::end << Change::add << QDate(2025, 6, 1);
        QTest::newRow("long, delete the only entry of a day")
            << true << Scrolled::middle << Change::remove << QDate(2025, 6, 15);
        QTest::newRow("long, import") << true << Scrolled::end << Change::importRows << QDate(2025, 6, 10);
        QTest::newRow("long, an entry edited onto an empty day")
            << true << Scrolled::middle << Change::edit << QDate(2025, 6, 20);
        QTest::newRow("long, duplicated onto today")
            << true << Scrolled::middle << Change::duplicate << QDate(2025, 6, 12);
        QTest::newRow("long, moved to another project")
            << true << Scrolled::middle << Change::move << QDate(2025, 6, 12);
    }

    void everyDayHasItsCard()
    {
        QFETCH(bool, longList);
        QFETCH(Scrolled, scrolled);
        QFETCH(Change, change);
        QFETCH(QDate, day);
        DayList s;
        if (longList)
            s.fillLong();
        else
            s.fillShort();
        s.show();
        if (scrolled != Scrolled::top)
            s.scrollTo(scrolled == Scrolled::end ? s.bar()->maximum() : s.bar()->maximum() / 2);

        const TimeEntryPtr changed = s.change(change, day);
        QTRY_VERIFY(s.view->isUpToDate());
        QCoreApplication::processEvents();
        const QString days = s.daysDiffer();
        QVERIFY2(days.isEmpty(), qPrintable(days));
        // In view at once, where the page was.
        const QString gap = s.gapInView();
        QVERIFY2(gap.isEmpty(), qPrintable(gap));

        QString fault;
        const std::map<TimeEntry*, DayList::Seen> seen = s.walk(fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        for (const TimeEntryPtr& entry : s.view->model().filteredEntries()) {
            const auto found = seen.find(entry.get());
            QVERIFY2(found != seen.end(), qPrintable(s.calendar.dateTime(entry->start()).toString(Qt::ISODate)));
            QCOMPARE(found->second.day, s.calendar.startOfDay(entry->start()));
            QCOMPARE(found->second.project, entry->project()->name());
        }
        if (changed)
            QVERIFY(seen.count(changed.get()));
        if (change == Change::move)
            QCOMPARE(changed->project(), s.docs);
    }
};

QTEST_MAIN(TimesheetDayListTest)
#include "tst_timesheetdaylist.moc"
