/*
 * Exercises the menu bar panel against a PanelFixture. It covers which projects are listed and in
 * what order, the running card, the continue row, search, keyboard shortcuts, the save failure
 * notice, and how few widgets and paints a change costs. init builds a fresh fixture for each
 * test, and cleanup destroys the panel before the fixture. showPanel builds the panel from the
 * fixture's environment after a test has put in its data. Later store changes reach the panel
 * through signals, which settle() or runQueuedWork() let run. Tests that count paints or inspect
 * transitions hold StillAnimations, so animation time moves only when a test moves it.
 */
#include "PanelFixture.h"
#include "QueuedWork.h"
#include "TransitionMotions.h"

#include "common/ElapsedText.h"
#include "common/PulseDot.h"
#include "common/SaveFailureNotice.h"
#include "menubar/BudgetChip.h"
#include "menubar/ContinueRow.h"
#include "menubar/MenuBarPanel.h"
#include "menubar/ProjectStartRow.h"
#include "menubar/RunningCard.h"
#include "menubar/SearchField.h"
#include "ui/Chip.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SectionLabel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Counts the paints of the widgets it watches.
struct PaintCounter : QObject
{
    // This is reset by hand in aClickPaintsTheWindowOnce to leave out paints the test does not
    // mean to count.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only Paint events are counted, and returning false lets the watched widget still receive
        // every event.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

using TestCalendars::at;

class MenuBarPanelTest : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for every test; showPanel builds the panel from this fixture's
    // environment.
    std::unique_ptr<PanelFixture> f;
    std::unique_ptr<MenuBarPanel> panel;

    // Waits until the window is active, then settles, so that layout and queued work are done
    // before the first check.
    void showPanel()
    {
        panel = std::make_unique<MenuBarPanel>(f->environment());
        panel->show();
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
        settle();
    }

    // The names of the listed rows, in the order they are displayed.
    QStringList rowNames() const
    {
        QStringList names;
        for (ProjectStartRow* row : panel->rows())
            names << row->project()->name();
        return names;
    }

    // One hint per row; rows without a shortcut give an empty string (see
    // searchListsRunningProjectAndNumbersOnlySixRows).
    QStringList rowHints() const
    {
        QStringList hints;
        for (ProjectStartRow* row : panel->rows())
            hints << row->hintText();
        return hints;
    }

    // Returns the first row whose project has exactly this name, or null.
    ProjectStartRow* rowFor(const QString& name) const
    {
        for (ProjectStartRow* row : panel->rows()) {
            if (row->project()->name() == name)
                return row;
        }
        return nullptr;
    }

    // Runs what the event loop would between two clicks: the store's change signal, showing new
    // parts and letting retired ones go.
    static void settle()
    {
        QCoreApplication::processEvents();
        // processEvents alone leaves deleteLater'd widgets in place; sending the DeferredDelete
        // events removes them before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void search(const QString& text)
    {
        // Setting the text is enough to filter; settle lets the rebuilt rows appear.
        panel->searchField()->field()->setText(text);
        settle();
    }

    std::vector<TimeEntryPtr> entriesByStart()
    {
        // Every time entry, oldest start first.
        return f->context().fetch<TimeEntry>(
            {{}, [](const TimeEntry& a, const TimeEntry& b) { return a.start() < b.start(); }});
    }

    // Alpha..Hotel and the archived Xray; newest start first: Charlie (running), Alpha, Charlie, Xray, Bravo.
    void buildHistory()
    {
        // The finished entries last half an hour each and start an hour apart. Alpha's entry has
        // the notes "Review", and the closing save leaves the context with no changes.
        std::map<QString, ProjectPtr> p;
        for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"})
            p[QString::fromLatin1(name)] = f->project(QString::fromLatin1(name));
        p[QStringLiteral("Xray")] = f->project(QStringLiteral("Xray"), QString(), true);
        const Instant t = f->monday10;
        f->finished(t - 5 * 3600, t - 4.5 * 3600, p[QStringLiteral("Bravo")]);
        f->finished(t - 4 * 3600, t - 3.5 * 3600, p[QStringLiteral("Xray")]);
        f->finished(t - 3 * 3600, t - 2.5 * 3600, p[QStringLiteral("Charlie")]);
        f->finished(t - 2 * 3600, t - 1.5 * 3600, p[QStringLiteral("Alpha")], QStringLiteral("Review"));
        f->running(t - 3600, p[QStringLiteral("Charlie")]);
        f->context().save();
    }

private Q_SLOTS:
    // Each test starts from a new fixture, so no store, clock or preference state carries over.
    void init() { f = std::make_unique<PanelFixture>(); }

    void cleanup()
    {
        // The panel goes first because it was built from the fixture's environment.
        panel.reset();
        f.reset();
    }

    void aFailedSaveShowsTheNotice()
    {
        showPanel();
        auto* notice = panel->findChild<SaveFailureNotice*>();
        QVERIFY(notice && !notice->isVisible());
        // From here every save fails; starting tracking saves, so the notice is visible right
        // after the call.
        f->context().faults().save = true;
        f->timer.startTracking(f->project(QStringLiteral("Alpha")));
        QVERIFY(notice->isVisible());
        QVERIFY(notice->message().startsWith(QStringLiteral("Pellwick can't save your changes: ")));
        QDir().mkpath(QStringLiteral(PELLWICK_TEST_OUTPUT));
        // Saves a picture of the panel with the notice into the test output directory.
        QVERIFY(panel->grab().save(QStringLiteral(PELLWICK_TEST_OUTPUT "/panel-save-failed.png")));
    }

    void recentProjectsLeaveOutArchivedAndRunning()
    {
        buildHistory();
        showPanel();
        // Charlie is running and Xray is archived, so the recent history gives Alpha and Bravo.
        // Four more by name fill the six rows, numbered Ctrl+1 to Ctrl+6.
        QCOMPARE(rowNames(), QStringList({"Alpha", "Bravo", "Delta", "Echo", "Foxtrot", "Golf"}));
        QCOMPARE(rowHints(), QStringList({"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6"}));
        QCOMPARE(panel->sectionTitle(), QStringLiteral("Switch to"));
        QCOMPARE(panel->caption()->text(), QStringLiteral("SWITCH TO"));
        QVERIFY(panel->runningCard());
        // There is no continue row while something runs.
        QVERIFY(!panel->continueRow());
        QVERIFY(panel->searchField()->isVisible());

        QTest::mouseClick(panel->runningCard()->stopButton(), Qt::LeftButton);
        settle();
        QVERIFY(!f->timer.running());
        // Charlie, now stopped, is the newest and leads; Golf drops out as the seventh.
        QCOMPARE(rowNames(), QStringList({"Charlie", "Alpha", "Bravo", "Delta", "Echo", "Foxtrot"}));
        QCOMPARE(panel->sectionTitle(), QStringLiteral("Start tracking"));
        QVERIFY(panel->continueRow());
        QCOMPARE(panel->continueRow()->title(), QStringLiteral("Continue Charlie"));
    }

    // Stop, continue and switch change what the rows, the card and the continue row show; the
    // widgets stay, and a reused row starts the project it shows now.
    void clicksKeepTheWidgets()
    {
        buildHistory();
        showPanel();
        // Kept to compare widget identity after each click.
        const std::vector<ProjectStartRow*> rows = panel->rows();
        RunningCard* card = panel->runningCard();

        // Each click comes a minute after the last, so no entry ends within its first second (such
        // entries are deleted, see continueRowTextsAndShortcut).
        f->clock.advance(60);
        QTest::mouseClick(card->stopButton(), Qt::LeftButton);
        settle();
        QCOMPARE(panel->rows(), rows);
        QCOMPARE(rowNames(), QStringList({"Charlie", "Alpha", "Bravo", "Delta", "Echo", "Foxtrot"}));
        QVERIFY(!panel->runningCard());
        QCOMPARE(panel->continueRow()->title(), QStringLiteral("Continue Charlie"));

        f->clock.advance(60);
        // The click lands at (20, 20), inside the continue row.
        QTest::mouseClick(panel->continueRow(), Qt::LeftButton, {}, QPoint(20, 20));
        settle();
        QCOMPARE(panel->runningCard(), card);
        QCOMPARE(card->projectLine(), QStringLiteral("Charlie"));
        QVERIFY(!panel->continueRow());
        QCOMPARE(panel->rows(), rows);

        f->clock.advance(60);
        // While Charlie runs the rows are Alpha, Bravo, Delta, and so on, so Ctrl+2 starts Bravo.
        QTest::keyClick(panel.get(), Qt::Key_2, Qt::ControlModifier);
        settle();
        QCOMPARE(f->timer.running()->project()->name(), QStringLiteral("Bravo"));
        QCOMPARE(panel->runningCard(), card);
        QCOMPARE(card->projectLine(), QStringLiteral("Bravo"));
        QCOMPARE(panel->rows(), rows);
        // Bravo leaves the list, Charlie comes back first, and Golf refills the sixth place.
        QCOMPARE(rowNames(), QStringList({"Charlie", "Alpha", "Delta", "Echo", "Foxtrot", "Golf"}));
    }

    // A kept row is painted again only when what it shows changed: a store change elsewhere leaves
    // it alone, an edit of its project's name, client or colour reaches it. Animation frames come
    // with time, not with a change: time stands still, and only what a change queues is counted.
    void keptRowsRepaintOnlyForTheirOwnChanges()
    {
        StillAnimations still;
        buildHistory();
        showPanel();
        // Drains the work that showing queued, so counting starts from a quiet window.
        QVERIFY(runQueuedWork());
        ProjectStartRow* row = rowFor(QStringLiteral("Alpha"));
        QVERIFY(row);
        PaintCounter counter;
        row->installEventFilter(&counter);
        // Drawn apart from the window, so not counted.
        const auto dotColor = [row, &counter] {
            // The filter comes off while grabbing so that the grab's own paint is not counted.
            row->removeEventFilter(&counter);
            const QImage image = row->grab().toImage();
            row->installEventFilter(&counter);
            // Point 14 in widget coordinates, scaled to image pixels: a 200-wide row grabbed at
            // twice the scale gives a 400-wide image and x = 28, at half height.
            return image.pixelColor(image.width() * 14 / row->width(), image.height() / 2);
        };

        // The store reports the change, the panel follows it, the window paints.
        const auto edited = [this] {
            f->context().save();
            QVERIFY(runQueuedWork());
        };
        // The running entry's notes are shown by no listed row, so nothing repaints.
        f->timer.running()->setNotes(QStringLiteral("Elsewhere"));
        edited();
        QCOMPARE(counter.paints, 0);

        row->project()->setName(QStringLiteral("Alpha Two"));
        edited();
        // The name, colour and client edits each add exactly one paint.
        QCOMPARE(counter.paints, 1);
        QCOMPARE(row->accessibleName(), QStringLiteral("Start Alpha Two"));

        const QColor before = dotColor();
        row->project()->setColorHex(QStringLiteral("#00FF00"));
        edited();
        QCOMPARE(counter.paints, 2);
        QVERIFY(dotColor() != before);

        const ProjectPtr alpha = row->project();
        alpha->setClient(f->client(QStringLiteral("Acme")));
        edited();
        QCOMPARE(counter.paints, 3);
        // The KitText list is taken once, so later checks prove that the same child widgets show
        // the new client text.
        const QList<KitText*> texts = row->findChildren<KitText*>();
        QVERIFY(
            std::any_of(texts.begin(), texts.end(), [](KitText* t) { return t->text() == "Acme" && t->isVisible(); }));
        alpha->client()->setName(QStringLiteral("Acme Two"));
        edited();
        QVERIFY(std::any_of(texts.begin(), texts.end(),
                            [](KitText* t) { return t->text() == "Acme Two" && t->isVisible(); }));
        // With the client removed, no visible text shows the old client's name.
        alpha->setClient(nullptr);
        edited();
        QVERIFY(std::none_of(texts.begin(), texts.end(),
                             [](KitText* t) { return t->text() == "Acme Two" && t->isVisible(); }));
    }

    // A click ends in one refresh of the panel and one paint of its window, whatever number of
    // signals its change sends (continuing saves twice, a switch ends one entry and starts another),
    // and the paint shows the final state. Animation time stands still: frames come with time, not
    // with the click.
    void aClickPaintsTheWindowOnce_data()
    {
        QTest::addColumn<QString>("click");
        for (const char* click : {"start", "switch", "stop", "continue"})
            QTest::newRow(click) << QString::fromLatin1(click);
    }

    void aClickPaintsTheWindowOnce()
    {
        QFETCH(QString, click);
        StillAnimations still;
        buildHistory();
        // Start and continue need nothing running; switch and stop keep Charlie running from
        // buildHistory.
        if (click == QLatin1String("start") || click == QLatin1String("continue"))
            f->timer.stopTracking();
        showPanel();
        QVERIFY(runQueuedWork());
        PaintCounter counter;
        panel->installEventFilter(&counter);

        // A minute on, so the stopped entry is not deleted for ending within its first second.
        f->clock.advance(60);
        if (click == QLatin1String("stop"))
            QTest::mouseClick(panel->runningCard()->stopButton(), Qt::LeftButton);
        else if (click == QLatin1String("continue"))
            QTest::mouseClick(panel->continueRow(), Qt::LeftButton, {}, QPoint(20, 20));
        else
            QTest::mouseClick(rowFor(QStringLiteral("Bravo")), Qt::LeftButton);
        // A pressed button paints itself at once, apart from what its click changes.
        counter.paints = 0;
        // The store's signals and the panel's refresh run here, and exactly one Paint may reach
        // the panel.
        QVERIFY(runQueuedWork());

        QCOMPARE(counter.paints, 1);
        // Only stop leaves nothing running; the card and the continue row are never shown
        // together.
        const bool runs = click != QLatin1String("stop");
        QCOMPARE(bool(panel->runningCard()), runs);
        QCOMPARE(bool(panel->continueRow()), !runs);
        // Within that single paint the panel already has its final height.
        QCOMPARE(panel->height(),
                 panel->hasHeightForWidth() ? panel->heightForWidth(panel->width()) : panel->sizeHint().height());
        if (runs)
            QCOMPARE(panel->runningCard()->projectLine(), f->timer.running()->project()->name());
    }

    void topUpInNameOrder()
    {
        // Created out of order and with mixed case; with no history the rows go by name, ignoring
        // case and comparing numbers by value, so "Project 2" comes before "Project 10".
        for (const char* name : {"beta", "Alpha", "Project 10", "Project 2"})
            f->project(QString::fromLatin1(name));
        showPanel();
        QCOMPARE(rowNames(), QStringList({"Alpha", "beta", "Project 2", "Project 10"}));
        // Fewer than seven projects hide the search field, and with no finished entry there is no
        // continue row.
        QVERIFY(!panel->searchField()->isVisible());
        QVERIFY(!panel->continueRow());
    }

    void onlyRecentProjectRunning()
    {
        // The only project is running, so nothing is left to list: the caption stays "SWITCH TO"
        // and the no-matches text shows.
        f->running(f->monday10 - 60, f->project(QStringLiteral("Solo")));
        showPanel();
        QCOMPARE(panel->caption()->text(), QStringLiteral("SWITCH TO"));
        QVERIFY(panel->rows().empty());
        QVERIFY(panel->noMatches()->isVisible());
    }

    void startSwitchStopContinueInOneClickEach()
    {
        const ProjectPtr site = f->project(QStringLiteral("Site"), QStringLiteral("Acme"));
        const ProjectPtr docs = f->project(QStringLiteral("Docs"));
        showPanel();
        search(QStringLiteral("Site"));
        settle();

        QTest::mouseClick(rowFor(QStringLiteral("Site")), Qt::LeftButton);
        settle();
        const TimeEntryPtr first = f->timer.running();
        QVERIFY(first);
        QCOMPARE(first->project(), site);
        // The clock has not moved, so the entry starts exactly at monday10.
        QCOMPARE(first->start(), f->monday10);
        // Starting from a search result clears the search.
        QVERIFY(panel->searchField()->text().isEmpty());
        QVERIFY(panel->runningCard());
        QCOMPARE(panel->runningCard()->projectLine(), QStringLiteral("Site"));
        QVERIFY(panel->runningCard()->clientChip()->isVisible());
        // Site is running, so only Docs remains in the list.
        QCOMPARE(rowNames(), QStringList({"Docs"}));

        // Switch: the earlier entry ends at the clock's time of the switch.
        f->clock.advance(600);
        QTest::mouseClick(rowFor(QStringLiteral("Docs")), Qt::LeftButton);
        settle();
        QCOMPARE(f->timer.running()->project(), docs);
        QCOMPARE(first->end(), std::optional<Instant>(f->monday10 + 600));
        // The switch saves at once, leaving nothing unsaved.
        QVERIFY(!f->context().hasChanges());

        // Notes typed in the card go with the stop.
        f->clock.advance(600);
        QTest::keyClicks(panel->runningCard()->notesField(), QStringLiteral("Draft"));
        // Typed notes go into the running entry at once but stay unsaved until Return.
        QCOMPARE(f->timer.running()->notes(), QStringLiteral("Draft"));
        QVERIFY(f->context().hasChanges());
        QTest::keyClick(panel->runningCard()->notesField(), Qt::Key_Return);
        QVERIFY(!f->context().hasChanges());
        // The added "s" makes the notes "Drafts", unsaved; the stop saves them along with the end.
        QTest::keyClicks(panel->runningCard()->notesField(), QStringLiteral("s"));
        const TimeEntryPtr second = f->timer.running();
        QTest::mouseClick(panel->runningCard()->stopButton(), Qt::LeftButton);
        settle();
        QVERIFY(!f->timer.running());
        // Started at +600 and stopped 600 seconds later, so it ends at +1200.
        QCOMPARE(second->end(), std::optional<Instant>(f->monday10 + 1200));
        QVERIFY(!f->context().hasChanges());
        QVERIFY(!panel->runningCard());
        QCOMPARE(panel->continueRow()->title(), QStringLiteral("Continue Docs"));
        QCOMPARE(panel->continueRow()->detail(), QStringLiteral("Drafts"));

        f->clock.advance(60);
        QTest::mouseClick(panel->continueRow(), Qt::LeftButton, {}, QPoint(20, 20));
        settle();
        const TimeEntryPtr third = f->timer.running();
        QVERIFY(third);
        QCOMPARE(third->project(), docs);
        QCOMPARE(third->notes(), QStringLiteral("Drafts"));
        // 1200 + 60 = 1260; continuing copies both the project and the notes.
        QCOMPARE(third->start(), f->monday10 + 1260);
        // No entry was deleted along the way, so there are three.
        QCOMPARE(entriesByStart().size(), size_t(3));
    }

    void continueRowTextsAndShortcut()
    {
        const ProjectPtr site = f->project(QStringLiteral("Site"), QStringLiteral("Acme"));
        const ProjectPtr archived = f->project(QStringLiteral("Old"), QString(), true);
        const ProjectPtr bare = f->project(QStringLiteral("Bare"));
        const Instant t = f->monday10;
        // The two newest entries are archived and without a project, so the continue row passes
        // over them to Site.
        f->finished(t - 4000, t - 3000, site);
        f->finished(t - 2000, t - 1000, archived);
        f->finished(t - 900, t - 800, nullptr);
        showPanel();
        QCOMPARE(panel->continueRow()->title(), QStringLiteral("Continue Site"));
        QCOMPARE(panel->continueRow()->detail(), QStringLiteral("Acme"));
        QCOMPARE(panel->continueRow()->accessibleName(), QStringLiteral("Continue Site"));

        // Ctrl+Shift+R continues from the keyboard.
        QTest::keyClick(panel.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        settle();
        QVERIFY(f->timer.running());
        QCOMPARE(f->timer.running()->project(), site);

        // Stopped within its first second: deleted, and the row offers the entry before it.
        QTest::mouseClick(panel->runningCard()->stopButton(), Qt::LeftButton);
        settle();
        QCOMPARE(panel->continueRow()->title(), QStringLiteral("Continue Site"));
        // The new entry is gone, leaving the three finished ones.
        QCOMPARE(entriesByStart().size(), size_t(3));

        // A project without a client and an entry without notes: an empty second line.
        f->finished(t - 700, t - 600, bare);
        // processEvents delivers the store's change, and settle shows the result.
        QCoreApplication::processEvents();
        settle();
        QCOMPARE(panel->continueRow()->title(), QStringLiteral("Continue Bare"));
        QCOMPARE(panel->continueRow()->detail(), QString());
    }

    void runningEntryWithoutProject()
    {
        f->project(QStringLiteral("Site"));
        f->running(f->monday10 - 60, nullptr);
        showPanel();
        // Without a project the card shows the text "No project" and a colour of its own.
        QCOMPARE(panel->runningCard()->projectLine(), QStringLiteral("No project"));
        QCOMPARE(panel->runningCard()->dotColor(), QColor(0xFF, 0x5B, 0x87));
        QVERIFY(!panel->runningCard()->clientChip()->isVisible());
        QVERIFY(!panel->runningCard()->budgetChip()->isVisible());
        // Site is not running, so it is listed.
        QCOMPARE(rowNames(), QStringList({"Site"}));
    }

    // The dot takes only its own 7 points: "TRACKING" follows it after the row's spacing, and
    // the pulse's ring is drawn over the room around it.
    void theDotTakesOnlyItsOwnRoom()
    {
        f->running(f->monday10 - 60, f->project(QStringLiteral("Site")));
        showPanel();
        RunningCard* card = panel->runningCard();
        auto* dot = card->findChild<PulseDot*>();
        auto* caption = card->findChild<SectionLabel*>();
        QCOMPARE(dot->size(), QSize(7, 7));
        // The caption starts 6 points past the dot's right edge.
        QCOMPARE(caption->mapTo(card, QPoint()).x(), dot->mapTo(card, QPoint(dot->width(), 0)).x() + 6);
        // The dot and the caption share a vertical centre, within one pixel.
        QVERIFY(std::abs(dot->geometry().center().y() - caption->geometry().center().y()) <= 1);
    }

    // The card comes in from 0.96 of its size while it fades in, and leaves fading out, as a
    // picture of itself with the time it last showed, while the continue row takes its place; a
    // switch does both at once. What changed while the panel was closed is simply there.
    void runningCardComesInAndLeavesFading()
    {
        StillAnimations still;
        const ProjectPtr site = f->project(QStringLiteral("Site"));
        const ProjectPtr docs = f->project(QStringLiteral("Docs"));
        f->timer.startTracking(site);
        showPanel();
        RunningCard* card = panel->runningCard();
        // A card already running when the panel shows has no entrance effect.
        QVERIFY(!card->graphicsEffect());
        QVERIFY(panel->findChildren<TransitionEffect*>().isEmpty());

        // The expected motions, as transitionMotions writes them.
        const QStringList comingIn{"opacity 0>1 350ms", "scale 0.96>1 350ms"};
        const QStringList leaving{"opacity 1>0 350ms"};

        // Stop makes the card leave with nothing coming in, continue brings it in from nothing,
        // and switch does both at once.
        for (const QString& step : {QStringLiteral("stop"), QStringLiteral("continue"), QStringLiteral("switch")}) {
            const QRect place = card->geometry();
            f->clock.advance(60);
            f->timer.tick();
            QImage before;
            // After the stop there is no card, so the continue step has no picture to compare.
            if (panel->runningCard()) {
                // A minute on, the readout has rolled to 0:01:00.
                still.moveOn(1000);
                auto* readout = card->findChild<ElapsedText*>();
                QVERIFY(readout->rollingCharacters().isEmpty());
                QCOMPARE(readout->text(), QStringLiteral("0:01:00"));
                // The card looks the same a moment later, with the focus where the click puts it.
                card->stopButton()->setFocus(Qt::MouseFocusReason);
                before = card->grab().toImage();
            }
            if (step == QLatin1String("stop"))
                card->stopButton()->click();
            else if (step == QLatin1String("continue"))
                QTest::mouseClick(panel->continueRow(), Qt::LeftButton, {}, QPoint(20, 20));
            else
                QTest::mouseClick(rowFor(QStringLiteral("Docs")), Qt::LeftButton);
            settle();
            QVERIFY2(bool(panel->runningCard()) == (step != QLatin1String("stop")), qPrintable(step));
            auto* entering = qobject_cast<TransitionEffect*>(card->graphicsEffect());
            QCOMPARE(bool(entering), step != QLatin1String("stop"));
            if (entering)
                QCOMPARE(transitionMotions(entering), comingIn);
            // Whatever the card showed leaves as a picture in its place, above what comes.
            QList<TransitionEffect*> pictures = panel->findChildren<TransitionEffect*>();
            pictures.removeAll(entering);
            // Continuing starts from no card, so nothing leaves.
            QCOMPARE(pictures.size(), step == QLatin1String("continue") ? 0 : 1);
            if (!pictures.isEmpty()) {
                QWidget* picture = pictures.front()->widget();
                QCOMPARE(transitionMotions(pictures.front()), leaving);
                QCOMPARE(picture->geometry(), place);
                QVERIFY(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
                // The picture is the panel's last child, so it is drawn above the entering card.
                QCOMPARE(panel->children().last(), picture);
                // At its start the picture is the card as it was, whole.
                QCOMPARE(picture->grab().toImage(), before);
                // When its transition ends, the picture is removed from the panel.
                finishTransition(pictures.front());
                QVERIFY(!panel->findChildren<QWidget*>().contains(picture));
            }
            if (entering) {
                finishTransition(entering);
                // Once the entrance ends, the effect is gone and the card stays visible.
                QVERIFY(!card->graphicsEffect());
                QVERIFY(card->isVisible());
            }
        }
        // After the switch the kept card shows Docs, the project now running.
        QCOMPARE(card->projectLine(), QStringLiteral("Docs"));
        QCOMPARE(docs, f->timer.running()->project());

        // Stopped while the panel was closed, the card is simply gone as it opens.
        panel->hide();
        f->clock.advance(60);
        f->timer.stopTracking();
        panel->show();
        settle();
        QVERIFY(!panel->runningCard());
        QVERIFY(panel->continueRow());
        // A change made while the panel was closed runs no transition when it opens.
        QVERIFY(panel->findChildren<TransitionEffect*>().isEmpty());
    }

    void longClientNameEndsAtAWordAndTheCaptionKeepsItsSize()
    {
        const QString client = QStringLiteral("Vandelay Industries International Import Export");
        f->running(f->monday10 - 60, f->project(QStringLiteral("Latex Imports"), client));
        showPanel();
        RunningCard* card = panel->runningCard();
        auto* caption = card->findChild<SectionLabel*>();
        QCOMPARE(caption->text(), QStringLiteral("TRACKING"));
        // The long chip does not squeeze the caption below its size hint.
        QVERIFY(caption->width() >= caption->sizeHint().width());
        Chip* chip = card->clientChip();
        const QString shown = chip->shownText();
        // Without its ellipsis, the shown text must be followed by a space in the full name, so
        // the cut falls at a word boundary.
        QVERIFY2(shown.endsWith(QStringLiteral("\u2026")) && client.startsWith(shown.chopped(1) + u' '),
                 qPrintable(shown));
        // The chip's right end stays inside the card.
        QVERIFY(chip->mapTo(card, QPoint(chip->width(), 0)).x() <= card->width());
        // The capsule closes right after the "…", at the chip's right end.
        const QRectF capsule = chip->capsule();
        // The capsule is as wide as a Chip sized for the shown text, and it sits at the chip's
        // right end.
        QCOMPARE(capsule.width(), double(Chip(shown, Palette::blue()).sizeHint().width()));
        QCOMPARE(capsule.right(), double(chip->width()));
        // Room enough: the whole name, in the whole chip.
        chip->resize(chip->sizeHint());
        QCOMPARE(chip->shownText(), client);
        QCOMPARE(chip->capsule(), QRectF(chip->rect()));
    }

    void search_data()
    {
        // "  harbor\t" is trimmed and matches a project name ("HARBOR Site") and a client ("Harbor
        // Ltd" of Docks) regardless of case, and results come in name order. Text of only spaces
        // counts as no search. "STRASSE" finds the client "Straße 5" because full case folding
        // turns ß into ss.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("caption");
        QTest::newRow("project or client name")
            << QStringLiteral("  harbor\t") << QStringList({"Docks", "HARBOR Site"}) << QStringLiteral("RESULTS");
        QTest::newRow("spaces only") << QStringLiteral("   ") << QStringList({"Docks", "HARBOR Site", "Zeta"})
                                     << QStringLiteral("START TRACKING");
        QTest::newRow("no match") << QStringLiteral("quay") << QStringList() << QStringLiteral("RESULTS");
        QTest::newRow("full case folding")
            << QStringLiteral("STRASSE") << QStringList({"Zeta"}) << QStringLiteral("RESULTS");
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QString, caption);
        f->project(QStringLiteral("Zeta"), QStringLiteral("Straße 5"));
        f->project(QStringLiteral("HARBOR Site"), QStringLiteral("Acme"));
        f->project(QStringLiteral("Docks"), QStringLiteral("Harbor Ltd"));
        showPanel();
        search(text);
        QCOMPARE(rowNames(), names);
        QCOMPARE(panel->caption()->text(), caption);
        QCOMPARE(panel->noMatches()->isVisible(), names.isEmpty());
        // The field stays reachable while it holds text, though fewer than seven projects exist.
        QVERIFY(panel->searchField()->isVisible());
    }

    void searchListsRunningProjectAndNumbersOnlySixRows()
    {
        std::vector<ProjectPtr> projects;
        for (int i = 1; i <= 8; ++i)
            projects.push_back(f->project(QStringLiteral("Task %1").arg(i)));
        // projects[1] is "Task 2".
        f->running(f->monday10 - 60, projects[1]);
        showPanel();
        search(QStringLiteral("task"));
        QCOMPARE(panel->rows().size(), size_t(8));
        // All eight match, but only the first six get a digit.
        QCOMPARE(rowHints(), QStringList({"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6", "", ""}));
        // In a search the running project stays listed in its place, disabled.
        ProjectStartRow* runningRow = panel->rows()[1];
        QVERIFY(runningRow->isRunning());
        QVERIFY(!runningRow->isEnabled());
        QCOMPARE(runningRow->toolTip(), QStringLiteral("Already running"));
        QCOMPARE(runningRow->accessibleName(), QStringLiteral("Task 2, running"));
        QCOMPARE(panel->rows()[0]->toolTip(), QStringLiteral("Start Task 1"));
        QVERIFY(!panel->rows()[6]->shortcutDigit());
    }

    void startFromScrolledResultsShowsTheListFromItsTop()
    {
        // Six recent projects fill the list after the start; with the cards' two lines it scrolls.
        for (int i = 1; i <= 12; ++i) {
            // arg(i, 2, 10, '0') gives "Task 01", so the names sort by number. Entry i ends i
            // hours before monday10, which makes Task 01 the most recent.
            const ProjectPtr project =
                f->project(QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Client"));
            f->finished(f->monday10 - 3600 * (i + 1), f->monday10 - 3600 * i, project);
        }
        showPanel();
        search(QStringLiteral("task"));
        auto* list = panel->findChild<QScrollArea*>();
        QScrollBar* bar = list->verticalScrollBar();
        // Twelve two-line rows make the list scroll.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // The last result is Task 12.
        panel->rows().back()->click();
        settle();
        QCOMPARE(f->timer.running()->project()->name(), QStringLiteral("Task 12"));
        // After the start the list is back at its top.
        QCOMPARE(bar->value(), 0);
    }

    void searchFieldFromSevenProjects()
    {
        for (int i = 1; i <= 6; ++i)
            f->project(QStringLiteral("P%1").arg(i));
        f->project(QStringLiteral("Archived"), QString(), true);
        showPanel();
        // Six unarchived projects are too few, since the archived one does not count.
        QVERIFY(!panel->searchField()->isVisible());
        // The seventh unarchived project shows the field once the store's change is delivered.
        f->project(QStringLiteral("P7"));
        QCoreApplication::processEvents();
        settle();
        QVERIFY(panel->searchField()->isVisible());
    }

    void controlDigitStartsListedRow()
    {
        for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"})
            f->project(QString::fromLatin1(name));
        showPanel();
        // With no history the rows are Alpha to Delta by name, and Ctrl+3 is Charlie.
        QTest::keyClick(panel.get(), Qt::Key_3, Qt::ControlModifier);
        settle();
        QVERIFY(f->timer.running());
        QCOMPARE(f->timer.running()->project()->name(), QStringLiteral("Charlie"));

        // The running project in a search result: its key does nothing.
        const TimeEntryPtr running = f->timer.running();
        search(QStringLiteral("charlie"));
        QCOMPARE(rowNames(), QStringList({"Charlie"}));
        // The clock moves 30 seconds, so a restart would show up as a different entry.
        f->clock.advance(30);
        QTest::keyClick(panel.get(), Qt::Key_1, Qt::ControlModifier);
        settle();
        // The same entry is still running: the digit of the running row does nothing.
        QCOMPARE(f->timer.running(), running);
        QVERIFY(running->isRunning());
    }

    void emptyStateAndMainWindow()
    {
        f->project(QStringLiteral("Gone"), QString(), true);
        showPanel();
        // Only an archived project exists, so the empty state shows instead of the list.
        QVERIFY(panel->emptyState()->isVisible());
        QVERIFY(!panel->projectSection()->isVisible());
        QSignalSpy opened(panel.get(), &MenuBarPanel::openMainWindowRequested);
        QTest::mouseClick(panel->createProjectButton(), Qt::LeftButton);
        // The create-project button selects the Clients section and the open button selects
        // Timesheet, each emitting the request once.
        QCOMPARE(f->preferences.stringValue(PreferenceKey::mainSection), QStringLiteral("Clients"));
        QCOMPARE(opened.count(), 1);
        QTest::mouseClick(panel->openButton(), Qt::LeftButton);
        QCOMPARE(f->preferences.stringValue(PreferenceKey::mainSection), QStringLiteral("Timesheet"));
        QCOMPARE(opened.count(), 2);
    }

    void showingDropsEntryEndedElsewhere()
    {
        const ProjectPtr site = f->project(QStringLiteral("Site"));
        const TimeEntryPtr entry = f->running(f->monday10 - 600, site);
        showPanel();
        QVERIFY(panel->runningCard());
        panel->hide();
        // The entry is deleted and saved while the panel is hidden; showing it again drops the
        // entry from the timer and the card.
        f->context().deleteRecord(entry);
        f->context().save();
        panel->show();
        settle();
        QVERIFY(!f->timer.running());
        QVERIFY(!panel->runningCard());
        QCOMPARE(panel->sectionTitle(), QStringLiteral("Start tracking"));
    }
};

QTEST_MAIN(MenuBarPanelTest)
#include "tst_menubarpanel.moc"
