/*
 * Drives ProjectsView as a real widget built on a LibraryFixture's environment. It checks which
 * content state it shows (noClients, noProjects, groups or noMatch), when the search pill appears,
 * and the texts, chips and buttons of each ProjectRow. It also covers how rows rebuild as records
 * and the timer change, and the menu, confirmation and editor flows. init() makes a fresh fixture,
 * show() builds and shows the view and lets pending work settle, and cleanup() destroys the view
 * before the fixture. Most checks call f->settle() after a change, because the view updates only
 * once queued work has run.
 */
#include "LibraryFixture.h"

#include "clients/BudgetBar.h"
#include "clients/ProjectEditor.h"
#include "clients/ProjectRow.h"
#include "clients/ProjectsView.h"
#include "ui/Chip.h"
#include "ui/ConfirmationDialog.h"
#include "ui/KitText.h"
#include "ui/SearchPill.h"
#include "ui/ToggleSwitch.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// The preference that "Go to Clients" writes its section name to.
const PreferenceKey mainSectionKey = PreferenceKey::mainSection;

} // namespace

class ProjectsViewTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LibraryFixture> f;
    // Created only by show(), so each test first fills the fixture and then builds the view.
    std::unique_ptr<ProjectsView> view;

    // The fixed 1000×700 size sets how many rows fit in the viewport, which
    // onlyRowsNearTheViewportAreBuilt depends on.
    void show()
    {
        view = std::make_unique<ProjectsView>(f->environment());
        view->resize(1000, 700);
        view->show();
        f->settle();
    }

    // Lists only the rows currently built, in on-screen order.
    QStringList rowNames() const
    {
        QStringList names;
        for (ProjectRow* row : view->rows())
            names << row->project()->name();
        return names;
    }

    // Collects every chip below the row, in findChildren order, so "Archived" comes before
    // "Running".
    static QStringList chips(const ProjectRow& row)
    {
        QStringList texts;
        for (const Chip* chip : row.findChildren<Chip*>())
            texts << chip->text();
        return texts;
    }

    // Settles after setting the text so the filtered list and content state are up to date.
    void search(const QString& text)
    {
        view->searchPill()->setText(text);
        f->settle();
    }

private Q_SLOTS:
    void init() { f = std::make_unique<LibraryFixture>(); }

    // The view goes first, before the fixture whose environment it was built from.
    void cleanup()
    {
        view.reset();
        f.reset();
    }

    void withoutClientsOnlyTheWayToClients()
    {
        f->project(QStringLiteral("Loose"), nullptr);
        show();
        // A project exists, but with no clients the view shows only the way to Clients: adding is
        // disabled, the search is hidden, and the subtitle still counts the loose project.
        QCOMPARE(view->content(), ProjectsView::Content::noClients);
        QVERIFY(!view->addButton()->isEnabled());
        QVERIFY(!view->searchPill()->isVisibleTo(view.get()));
        QCOMPARE(view->subtitle(), QStringLiteral("1 active"));
        QPushButton* go = nullptr;
        for (QPushButton* button : view->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Go to Clients"))
                go = button;
        }
        QVERIFY(go);
        go->click();
        // Clicking the button stores "Clients" under the main-section preference.
        QCOMPARE(f->preferences.stringValue(mainSectionKey), QStringLiteral("Clients"));
    }

    void onlyArchivedProjectsShowTheEmptyHero()
    {
        f->project(QStringLiteral("Old"), f->client(QStringLiteral("Harbor")), true);
        show();
        // Archived projects alone count as none, yet adding stays enabled because a client exists.
        QCOMPARE(view->content(), ProjectsView::Content::noProjects);
        QCOMPARE(view->subtitle(), QStringLiteral("0 active"));
        QVERIFY(view->addButton()->isEnabled());
        view->showArchivedSwitch()->setChecked(true);
        f->settle();
        // Showing archived projects switches to the groups view and the "total" wording.
        QCOMPARE(view->content(), ProjectsView::Content::groups);
        QCOMPARE(view->subtitle(), QStringLiteral("1 total"));
    }

    void groupsAndRowsInNameOrder()
    {
        const ClientPtr zeta = f->client(QStringLiteral("Zeta"));
        const ClientPtr alpha = f->client(QStringLiteral("alpha"));
        f->project(QStringLiteral("Project 10"), zeta);
        f->project(QStringLiteral("Project 2"), zeta);
        f->project(QStringLiteral("Site"), alpha);
        f->project(QStringLiteral("Loose"), nullptr);
        show();
        // Groups follow collated client order regardless of case, with "No client" last.
        QCOMPARE(view->groupTitles(),
                 (QStringList{QStringLiteral("alpha"), QStringLiteral("Zeta"), QStringLiteral("No client")}));
        // Rows run group by group, and within a group "Project 2" comes before "Project 10".
        QCOMPARE(rowNames(), (QStringList{QStringLiteral("Site"), QStringLiteral("Project 2"),
                                          QStringLiteral("Project 10"), QStringLiteral("Loose")}));
        QCOMPARE(view->subtitle(), QStringLiteral("4 active"));
    }

    void searchFieldAndNoMatch()
    {
        const ClientPtr webworks = f->client(QStringLiteral("Webworks"));
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        for (int i = 1; i <= 5; ++i)
            f->project(QStringLiteral("Task %1").arg(i), harbor);
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        show();
        // With six projects the search pill is hidden; the seventh makes it appear.
        QVERIFY(!view->searchPill()->isVisibleTo(view.get()));
        f->project(QStringLiteral("Design"), webworks);
        f->settle();
        QVERIFY(view->searchPill()->isVisibleTo(view.get()));

        search(QStringLiteral("  web  "));
        // "Website" matches by name and "Design" through its client "Webworks", in
        // Harbor-then-Webworks group order.
        QCOMPARE(rowNames(), (QStringList{QStringLiteral("Website"), QStringLiteral("Design")}));
        search(QStringLiteral(" zzz "));
        QCOMPARE(view->content(), ProjectsView::Content::noMatch);
        // The no-match text quotes the search exactly as typed, blanks included.
        QCOMPARE(view->noMatchText(), QStringLiteral("No projects match “ zzz ”."));

        // The field stays while it holds text, even once the projects drop to six.
        f->context().deleteRecord(site);
        f->settle();
        QVERIFY(view->searchPill()->isVisibleTo(view.get()));
        search(QString());
        QVERIFY(!view->searchPill()->isVisibleTo(view.get()));
    }

    void rowShowsFiguresBadgesAndRate()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        site->setRateOverrideCents(9950);
        site->setBudgetHours(1);
        f->entry(site, 3000);
        f->bill(f->entry(site, 600), f->invoice(harbor, QStringLiteral("INV-1")));
        const ProjectPtr old = f->project(QStringLiteral("Old"), harbor, true);
        const ProjectPtr loose = f->project(QStringLiteral("Loose"), nullptr);
        show();
        view->showArchivedSwitch()->setChecked(true);
        f->settle();

        ProjectRow* row = view->rowFor(site);
        // 3000 + 600 = 3600 s gives 1:00 tracked. Only the 600 s entry is billed, so 3000 s (0:50)
        // is unbilled, and the fraction is 3600 / 3600 = 1.0.
        QCOMPARE(row->statisticsText(), QStringLiteral("1:00 tracked · 0:50 unbilled · budget 1 h"));
        // 9950 cents shows as $99.50 per hour, and the override adds the "Custom rate" chip.
        QCOMPARE(row->rateText(), QStringLiteral("$99.50/h"));
        QCOMPARE(chips(*row), QStringList{QStringLiteral("Custom rate")});
        QVERIFY(row->budgetBar());
        QCOMPARE(row->budgetBar()->fraction(), 1.0);
        QVERIFY(row->startButton());
        QCOMPARE(row->startButton()->accessibleName(), QStringLiteral("Start Website"));
        QCOMPARE(row->startButton()->toolTip(), QStringLiteral("Start tracking Website"));

        ProjectRow* archived = view->rowFor(old);
        QCOMPARE(chips(*archived), QStringList{QStringLiteral("Archived")});
        // The archived row gets no start button and no budget bar.
        QVERIFY(!archived->startButton());
        QVERIFY(!archived->budgetBar());
        // A project with no client and no override shows a zero rate.
        QCOMPARE(view->rowFor(loose)->rateText(), QStringLiteral("$0.00/h"));
    }

    // A change builds anew only the rows of the projects it touched; while the screen is hidden
    // nothing is built, and what changed meanwhile shows once it is shown again.
    void followsTheStoreRowByRow()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Site"), harbor);
        const ProjectPtr dock = f->project(QStringLiteral("Dock"), harbor);
        const ProjectPtr yard = f->project(QStringLiteral("Yard"), harbor);
        f->save();
        show();
        // A QPointer turns null when its row is destroyed, so !siteRow below proves the row was
        // rebuilt.
        QPointer<ProjectRow> siteRow = view->rowFor(site);
        const QPointer<ProjectRow> yardRow = view->rowFor(yard);

        f->timer.startTracking(site);
        f->settle();
        QVERIFY(!siteRow);
        QVERIFY(view->rowFor(site)->isRunning());
        f->clock.advance(1800);
        // Switching ends Site's entry and starts one on Dock: both rows follow, Yard's stays.
        f->timer.startTracking(dock);
        f->settle();
        QCOMPARE(view->rowFor(site)->statisticsText(), QStringLiteral("0:30 tracked · 0:30 unbilled"));
        QVERIFY(!view->rowFor(site)->isRunning());
        QVERIFY(view->rowFor(dock)->isRunning());
        // Yard's record did not change, so its row is the same widget.
        QCOMPARE(view->rowFor(yard), yardRow.data());

        view->hide();
        // Re-read because Site's row was rebuilt above; its row must survive the hidden spell
        // untouched.
        siteRow = view->rowFor(site);
        f->clock.advance(1800);
        f->timer.startTracking(yard);
        f->settle();
        QCOMPARE(view->rowFor(yard), yardRow.data());
        // While hidden, Yard's row is neither rebuilt nor updated.
        QVERIFY(!yardRow->isRunning());
        view->show();
        f->settle();
        // Showing again rebuilds Yard and Dock, whose entries changed meanwhile, but not Site,
        // which did not change.
        QVERIFY(!yardRow);
        QVERIFY(view->rowFor(yard)->isRunning());
        QCOMPARE(view->rowFor(dock)->statisticsText(), QStringLiteral("0:30 tracked · 0:30 unbilled"));
        QCOMPARE(view->rowFor(site), siteRow.data());
    }

    void startFromARowEndsTheRunningEntryFirst()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        const ProjectPtr design = f->project(QStringLiteral("Design"), harbor);
        // Design has been running since 600 s before now0.
        const TimeEntryPtr earlier = f->running(design, 600);
        f->save();
        show();
        // A running row shows a "Running" chip instead of a start button.
        QCOMPARE(chips(*view->rowFor(design)), QStringList{QStringLiteral("Running")});
        QVERIFY(!view->rowFor(design)->startButton());

        view->rowFor(site)->startButton()->click();
        f->settle();
        // The clock was not advanced, so Design's entry ends exactly at now0.
        QCOMPARE(earlier->end(), std::optional<Instant>(LibraryFixture::now0));
        const TimeEntryPtr running = f->timer.running();
        QVERIFY(running);
        QCOMPARE(running->project(), site);
        QVERIFY(view->rowFor(site)->isRunning());
        QVERIFY(view->rowFor(design)->startButton());

        // An entry younger than a second is dropped instead of ended.
        view->rowFor(design)->startButton()->click();
        f->settle();
        QVERIFY(running->isDeleted() || !running->modelContext());
        QCOMPARE(f->timer.running()->project(), design);
    }

    void archivingTheRunningProjectKeepsItRunning()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        const TimeEntryPtr live = f->running(site);
        f->save();
        show();
        // Picks "Archive" from the row's menu; the running entry stays the timer's.
        f->choose(view->makeRowMenu(site), QStringLiteral("Archive"));
        QVERIFY(site->isArchived());
        QCOMPARE(f->timer.running(), live);
        view->showArchivedSwitch()->setChecked(true);
        f->settle();
        // Archived and running: the chip still says so.
        QCOMPARE(chips(*view->rowFor(site)), (QStringList{QStringLiteral("Archived"), QStringLiteral("Running")}));
        f->choose(view->makeRowMenu(site), QStringLiteral("Unarchive"));
        QVERIFY(!site->isArchived());
    }

    void deleteCascadesAndRechecksTheRunningEntry()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        f->entry(site, 600);
        f->running(site);
        f->save();
        show();
        // The menu item only opens the confirmation; nothing is deleted until its action button is
        // clicked.
        f->choose(view->makeRowMenu(site), QStringLiteral("Delete…"));
        ConfirmationDialog* confirmation = view->openConfirmation();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->title(), QStringLiteral("Delete Website?"));
        // The count includes the running entry.
        QCOMPARE(confirmation->message(), QStringLiteral("This deletes its 2 time entries."));
        QCOMPARE(confirmation->actionButton()->text(), QStringLiteral("Delete Project"));
        confirmation->actionButton()->click();
        f->settle();
        QCOMPARE(f->context().fetchCount<Project>(), qsizetype(0));
        QCOMPARE(f->context().fetchCount<TimeEntry>(), qsizetype(0));
        QCOMPARE(f->timer.running(), TimeEntryPtr());
        // With its only project gone, the view falls back to the empty hero.
        QCOMPARE(view->content(), ProjectsView::Content::noProjects);
    }

    void deleteArchivesAProjectWithInvoicedTime()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        f->bill(f->entry(site, 600), f->invoice(harbor, QStringLiteral("INV-1")));
        f->save();
        show();
        // Opens the same confirmation directly, without the menu.
        view->confirmDelete(site);
        ConfirmationDialog* confirmation = view->openConfirmation();
        QCOMPARE(confirmation->title(), QStringLiteral("Delete Website?"));
        QCOMPARE(confirmation->actionButton()->text(), QStringLiteral("Archive Project"));
        confirmation->actionButton()->click();
        f->settle();
        QVERIFY(site->isArchived());
        // The billed entry stays with the archived project, and the change is already saved.
        QCOMPARE(f->context().fetchCount<TimeEntry>(), qsizetype(1));
        QVERIFY(!f->context().hasChanges());
    }

    void cancellingTheConfirmationKeepsTheProject()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        f->save();
        show();
        view->confirmDelete(site);
        view->openConfirmation()->cancelButton()->click();
        f->settle();
        QVERIFY(!site->isDeleted());
        // Cancelling closes the dialog and leaves no open confirmation.
        QVERIFY(!view->openConfirmation());
    }

    void doubleClickOpensTheEditor()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        show();
        // The click at (60, 10) lands inside the row.
        QTest::mouseDClick(view->rowFor(site), Qt::LeftButton, {}, QPoint(60, 10));
        QVERIFY(view->openEditor());
        QCOMPARE(view->openEditor()->project(), site);
        view->openEditor()->reject();
        view->addButton()->click();
        QVERIFY(view->openEditor());
        // The add button opens the editor with no project.
        QCOMPARE(view->openEditor()->project(), ProjectPtr());
    }

    // To assistive technology a row is one button named by its texts, whose "Edit" action opens
    // the editor as a double click does; its start button stays a button of its own.
    void rowIsOneButtonToAssistiveTechnology()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        site->setRateOverrideCents(9950);
        site->setBudgetHours(1);
        f->entry(site, 3600);
        show();
        ProjectRow* row = view->rowFor(site);
        // The row is named by joining its visible texts with ", ". The budget bar adds its
        // accessible name, with "percent" in place of "%".
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row);
        QCOMPARE(element->role(), QAccessible::Button);
        QCOMPARE(element->text(QAccessible::Name),
                 QStringLiteral("Website, Custom rate, 1:00 tracked · 1:00 unbilled · budget 1 h, "
                                "100 percent of budget used, $99.50/h"));
        QAccessibleActionInterface* actions = element->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QStringLiteral("Edit")});
        // The start button keeps its own name instead of being folded into the row's.
        QCOMPARE(QAccessible::queryAccessibleInterface(row->startButton())->text(QAccessible::Name),
                 QStringLiteral("Start Website"));
        actions->doAction(QStringLiteral("Edit"));
        QVERIFY(view->openEditor());
        QCOMPARE(view->openEditor()->project(), site);
    }

    void onlyRowsNearTheViewportAreBuilt()
    {
        const ClientPtr alpha = f->client(QStringLiteral("Alpha"));
        const ClientPtr beta = f->client(QStringLiteral("Beta"));
        // Even numbers go to Alpha and odd ones to Beta, so Beta's group ends with "Project 299".
        for (int i = 0; i < 300; ++i)
            f->project(QStringLiteral("Project %1").arg(i), i % 2 ? beta : alpha);
        show();
        QCOMPARE(view->subtitle(), QStringLiteral("300 active"));
        QCOMPARE(view->groupTitles(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
        const int built = int(view->rows().size());
        QVERIFY(built > 0);
        // Only a window of rows around the 700-point viewport exists, not all 300.
        QVERIFY(built < 60);
        QCOMPARE(view->rows().front()->project()->name(), QStringLiteral("Project 0"));

        // Scrolled to the end, the last rows come and the first go; a changed record shows.
        auto* scroll = view->findChild<QAbstractScrollArea*>();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        f->settle();
        QCOMPARE(view->rows().back()->project()->name(), QStringLiteral("Project 299"));
        // Rows scrolled out of view are destroyed, so the built window moves with the scroll
        // position.
        QVERIFY(view->rows().front()->project()->name() != QStringLiteral("Project 0"));
        QVERIFY(view->rows().size() < 60);
        const ProjectPtr last = view->rows().back()->project();
        // Renaming a built row's project rebuilds that row with the new name after settling.
        last->setName(QStringLiteral("Project 299 renamed"));
        f->settle();
        QStringList texts;
        for (const KitText* text : view->rowFor(last)->findChildren<KitText*>())
            texts << text->text();
        QVERIFY(texts.contains(QStringLiteral("Project 299 renamed")));
    }

    void longAndControlCharacterNamesStayOnOneLine()
    {
        // Names of 10,000 characters, and one with a newline, a bell and a tab, must not widen or
        // heighten rows.
        const ClientPtr harbor = f->client(QString(10'000, QLatin1Char('H')));
        f->project(QStringLiteral("Line\nbreak\u0007 and tab\t"), harbor);
        f->project(QString(10'000, QLatin1Char('W')), harbor);
        show();
        for (ProjectRow* row : view->rows()) {
            QVERIFY(row->width() <= view->width());
            QVERIFY(row->height() < 80);
        }
        // Grabbing the view forces a paint, so laying out and painting such names is exercised
        // too.
        QVERIFY(!view->grab().isNull());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because this Q_OBJECT class lives in the
// .cpp.
QTEST_MAIN(ProjectsViewTest)
#include "tst_projectsview.moc"
