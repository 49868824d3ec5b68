// A day card and its entry rows on their own: the click rule, the context menu and its targets,
// and what a row shows for finished, running, billed and project-less entries.

#include "TimesheetFixture.h"

#include "model/Invoice.h"
#include "timesheet/DayCard.h"
#include "timesheet/EntryRow.h"
#include "ui/Chip.h"
#include "ui/ColorHelpers.h"
#include "ui/SymbolButton.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Separators become "-", so a whole menu compares as one string list.
QStringList titlesOf(QMenu* menu)
{
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// Four one-hour entries on 4 June from 8:00 to 12:00, plus one on 3 June. a and b are on Site
// (client Acme), c is on Docs and d has no project.
struct Card : TimesheetFixture
{
    ClientPtr acme = client(QStringLiteral("Acme"));
    ProjectPtr site = project(QStringLiteral("Site"), acme);
    ProjectPtr docs = project(QStringLiteral("Docs"));
    TimeEntryPtr a = finished(at(2025, 6, 4, 8), at(2025, 6, 4, 9), site, QStringLiteral("a"));
    TimeEntryPtr b = finished(at(2025, 6, 4, 9), at(2025, 6, 4, 10), site, QStringLiteral("b"));
    TimeEntryPtr c = finished(at(2025, 6, 4, 10), at(2025, 6, 4, 11), docs, QStringLiteral("c"));
    TimeEntryPtr d = finished(at(2025, 6, 4, 11), at(2025, 6, 4, 12), nullptr, QStringLiteral("d"));
    TimeEntryPtr other = finished(at(2025, 6, 3, 11), at(2025, 6, 3, 12), site, QStringLiteral("other day"));
    std::unique_ptr<TimesheetModel> model;
    std::unique_ptr<DayCard> card;

    Card()
    {
        context().save();
        // The model reads the calendar through the lambda, getting the fixture's calendar.
        model = std::make_unique<TimesheetModel>(timer, preferences, clock.clock(), [this] { return calendar; });
        // The card holds 4 June's entries, latest first. `other` is not on it.
        card = std::make_unique<DayCard>(*model, DayGroup{at(2025, 6, 4), {d, c, b, a}});
        // Rows are built once the card shows.
        card->resize(700, card->sizeHint().height());
        card->show();
    }
    // Turns entries into the set of persistent ids that the model's selection is compared against.
    EntryIds ids(std::initializer_list<TimeEntryPtr> entries) const
    {
        EntryIds result;
        for (const TimeEntryPtr& entry : entries)
            result.insert(entry->persistentModelID());
        return result;
    }
};

} // namespace

class DayCardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clickRule()
    {
        Card f;
        f.model->setSelection(f.ids({f.a, f.b, f.c}));
        // A plain click replaces the whole selection {a, b, c} with the clicked row.
        f.card->clickRow(f.d, Qt::NoModifier);
        QCOMPARE(f.model->selection(), f.ids({f.d}));
        f.card->clickRow(f.a, Qt::ControlModifier);
        // A Ctrl-click adds an unselected row to the selection…
        QCOMPARE(f.model->selection(), f.ids({f.a, f.d}));
        f.card->clickRow(f.d, Qt::ControlModifier);
        // …and removes an already selected one.
        QCOMPARE(f.model->selection(), f.ids({f.a}));
        // Shift means nothing here.
        f.card->clickRow(f.b, Qt::ShiftModifier);
        QCOMPARE(f.model->selection(), f.ids({f.b}));
        // Only a Ctrl-click on the only selected row empties the selection.
        f.card->clickRow(f.b, Qt::ControlModifier);
        QVERIFY(f.model->selection().empty());
        // The row's own selected look follows the model's selection.
        QVERIFY(!f.card->rowOf(f.b)->isSelected());

        // A double click asks to edit; the header's button asks to add on the day.
        QSignalSpy edit(f.card.get(), &DayCard::editRequested);
        QSignalSpy add(f.card.get(), &DayCard::addRequested);
        // The double click lands at (30, 10), inside row c, so the edit request carries c.
        QTest::mouseDClick(f.card->rowOf(f.c), Qt::LeftButton, {}, QPoint(30, 10));
        QCOMPARE(edit.count(), 1);
        QCOMPARE(edit[0][0].value<TimeEntryPtr>(), f.c);
        f.card->addButton()->click();
        // The add request carries the start of the card's day, read back as a double.
        QCOMPARE(add[0][0].toDouble(), f.at(2025, 6, 4));
    }

    void menuTargets()
    {
        Card f;
        QSignalSpy deleted(f.card.get(), &DayCard::deleteRequested);
        QSignalSpy moved(f.card.get(), &DayCard::moveRequested);
        // `other` lies on 3 June, outside this card, but still in the selection.
        f.model->setSelection(f.ids({f.a, f.b, f.other}));

        // A row outside the selection: that row alone, and the selection stays.
        std::unique_ptr<QMenu> menu(f.card->makeContextMenu(f.c));
        actionNamed(menu.get(), QStringLiteral("Delete"))->trigger();
        // takeFirst consumes this emission, so the next takeFirst reads the following delete.
        QCOMPARE(deleted.takeFirst()[0].value<EntryIds>(), f.ids({f.c}));
        QCOMPARE(f.model->selection(), f.ids({f.a, f.b, f.other}));

        // A selected row: the whole selection, also on other days' cards.
        menu.reset(f.card->makeContextMenu(f.a));
        actionNamed(actionNamed(menu.get(), QStringLiteral("Move to Project"))->menu(), QStringLiteral("Docs"))
            ->trigger();
        QCOMPARE(moved[0][0].value<EntryIds>(), f.ids({f.a, f.b, f.other}));
        QCOMPARE(moved[0][1].value<ProjectPtr>(), f.docs);

        // Selected entries the filters hide are never acted on.
        f.model->setProjectFilter(f.site);
        f.model->setSelection(f.ids({f.a, f.c}));
        menu.reset(f.card->makeContextMenu(f.a));
        actionNamed(menu.get(), QStringLiteral("Delete"))->trigger();
        QCOMPARE(deleted.takeFirst()[0].value<EntryIds>(), f.ids({f.a}));
    }

    void menuItems()
    {
        Card f;
        std::unique_ptr<QMenu> menu(f.card->makeContextMenu(f.a));
        // A finished entry with a project gets every item, with one separator before Delete.
        QCOMPARE(titlesOf(menu.get()),
                 (QStringList{"Edit…", "Continue Tracking", "Duplicate to Today", "Move to Project", "-", "Delete"}));
        // The submenu lists active projects by label, "Site — Acme" with its client, including the
        // entry's own project.
        QCOMPARE(titlesOf(actionNamed(menu.get(), QStringLiteral("Move to Project"))->menu()),
                 (QStringList{"Docs", "Site — Acme"}));

        // No project: no continue, no duplicate.
        menu.reset(f.card->makeContextMenu(f.d));
        QCOMPARE(titlesOf(menu.get()), (QStringList{"Edit…", "Move to Project", "-", "Delete"}));

        // Billed: no moving, even with unbilled entries selected; editing and deleting stay.
        f.bill({f.b});
        f.model->setSelection(f.ids({f.a, f.b}));
        menu.reset(f.card->makeContextMenu(f.b));
        // With the same selection {a, b}, the item is disabled on b's menu but enabled on a's. So
        // it follows whether the clicked entry is billed, not the rest of the selection.
        QVERIFY(!actionNamed(menu.get(), QStringLiteral("Move to Project"))->isEnabled());
        QVERIFY(actionNamed(menu.get(), QStringLiteral("Edit…"))->isEnabled());
        QVERIFY(actionNamed(menu.get(), QStringLiteral("Delete"))->isEnabled());
        menu.reset(f.card->makeContextMenu(f.a));
        QVERIFY(actionNamed(menu.get(), QStringLiteral("Move to Project"))->isEnabled());

        // Running: no continue, no duplicate. No projects to offer: the submenu stays, empty.
        const TimeEntryPtr running = f.running(f.at(2025, 6, 4, 13), f.site);
        // Archiving both projects leaves nothing to offer. processEvents lets pending events run
        // before the next menu is built.
        f.site->setArchived(true);
        f.docs->setArchived(true);
        QCoreApplication::processEvents();
        menu.reset(f.card->makeContextMenu(running));
        QCOMPARE(titlesOf(menu.get()), (QStringList{"Edit…", "Move to Project", "-", "Delete"}));
        QVERIFY(actionNamed(menu.get(), QStringLiteral("Move to Project"))->menu()->actions().isEmpty());
    }

    void dayTitles_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("title");
        // now0 falls on Wednesday 4 June. Days other than today and yesterday show their weekday
        // name, and the next day gets no "Tomorrow".
        QTest::newRow("today") << QDate(2025, 6, 4) << "Today";
        QTest::newRow("yesterday") << QDate(2025, 6, 3) << "Yesterday";
        QTest::newRow("earlier") << QDate(2025, 5, 26) << "Monday";
        QTest::newRow("tomorrow is a weekday") << QDate(2025, 6, 5) << "Thursday";
    }

    void dayTitles()
    {
        QFETCH(QDate, day);
        QFETCH(QString, title);
        TimesheetFixture f;
        QCOMPARE(DayCard::dayTitle(f.at(day.year(), day.month(), day.day()), f.now0, f.calendar), title);
    }

    void rowTexts()
    {
        Card f;
        f.site->setColorHex(QStringLiteral("#FF9A3C"));
        // Notes of only spaces are shown as they are. Only empty notes get the "No notes"
        // placeholder.
        f.b->setNotes(QStringLiteral("   "));
        f.c->setNotes(QString());
        const InvoicePtr invoice = f.bill({f.a}, QStringLiteral("INV-2025-003"));
        const TimeEntryPtr running = f.running(f.at(2025, 6, 4, 9, 5), f.site);
        const TimeEntryPtr night = f.finished(f.at(2025, 6, 3, 22, 15), f.at(2025, 6, 4, 1, 40), f.site);

        EntryRow billed(f.timer, f.a, false, f.now0);
        QCOMPARE(billed.projectText(), QStringLiteral("Site"));
        QCOMPARE(billed.clientText(), QStringLiteral("Acme"));
        QCOMPARE(billed.barColor(), colorFromHex(QStringLiteral("#FF9A3C")));
        QVERIFY(!billed.billedChip()->isHidden());
        QCOMPARE(billed.billedChip()->toolTip(), QStringLiteral("On invoice INV-2025-003"));
        // A finished entry's row creates no live chip at all.
        QVERIFY(!billed.liveChip());

        EntryRow blanks(f.timer, f.b, false, f.now0);
        QCOMPARE(blanks.notesText(), QStringLiteral("   "));
        EntryRow empty(f.timer, f.c, false, f.now0);
        QCOMPARE(empty.notesText(), QStringLiteral("No notes"));

        EntryRow noProject(f.timer, f.d, false, f.now0);
        QCOMPARE(noProject.projectText(), QStringLiteral("No project"));
        QCOMPARE(noProject.barColor(), colorFromHex(QStringLiteral("#999999")));

        EntryRow live(f.timer, running, false, f.now0);
        QVERIFY(!live.liveChip()->isHidden());
        QCOMPARE(live.timeText(), QStringLiteral("9:05\u202FAM – now"));
        QCOMPARE(live.durationText(), f.timer.elapsedText());
        // 9:05 up to now0 at 14:00 is 4 h 55 min, the same as the timer's own elapsed text.
        QCOMPARE(live.durationText(), QStringLiteral("4:55"));

        EntryRow across(f.timer, night, false, f.now0);
        // An entry crossing midnight shows both clock times, and its 22:15 to 1:40 lasts 3 h 25
        // min.
        QCOMPARE(across.timeText(), QStringLiteral("10:15\u202FPM – 1:40\u202FAM"));
        QCOMPARE(across.durationText(), QStringLiteral("3:25"));
    }

    void continueButtonWhileHovered()
    {
        Card f;
        f.bill({f.a});
        const TimeEntryPtr running = f.running(f.at(2025, 6, 4, 13), f.site);
        struct Case
        {
            TimeEntryPtr entry;
            bool offered;
        };
        // The continue button is offered on hover only for finished entries with a project, billed
        // ones included.
        for (const Case& c : {Case{f.a, true}, Case{f.d, false}, Case{running, false}}) {
            EntryRow row(f.timer, c.entry, false, f.now0);
            row.show();
            // The button does not exist before the first hover.
            QVERIFY(!row.continueButton());
            // Local, scene and global positions are all (5, 5), inside the shown row.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(&row, &enter);
            QCOMPARE(row.continueButton() && !row.continueButton()->isHidden(), c.offered);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&row, &leave);
            // After leaving, the button is either never made or hidden again.
            QVERIFY(!row.continueButton() || row.continueButton()->isHidden());
        }
        // Continuing a billed entry starts its project anew, with its notes.
        EntryRow row(f.timer, f.a, false, f.now0);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&row, &enter);
        // Clicking starts tracking a new entry with a's project and notes, but not a's invoice.
        row.continueButton()->click();
        QCOMPARE(f.timer.running()->project(), f.site);
        QCOMPARE(f.timer.running()->notes(), QStringLiteral("a"));
        QVERIFY(!f.timer.running()->invoice());
    }
};

QTEST_MAIN(DayCardTest)
#include "tst_daycard.moc"
