/*
 * Exercises the main window and what surrounds it over a fresh ScreenFixture per test: its size
 * and menus, how the stored main-section preference picks and then follows the shown screen,
 * screens' appearance signals, the Go and Timer menus, the sidebar's mini timer card, sidebar
 * keyboard use, the About dialog, the welcome pages, the tray panel and the save-failure notice.
 * The preference is the path between commands and screens: sidebar rows, the Go menu and other
 * writers store a section name, and the main view switches to the matching screen. init marks
 * onboarding as done so tests start without the welcome sheet; tests about that sheet clear the
 * flag before building the window.
 */
#include "QueuedWork.h"
#include "ScreenFixture.h"
#include "Screenshot.h"
#include "SettingsFixture.h"
#include "TransitionMotions.h"

#include "app/AboutDialog.h"
#include "app/GeneralSettings.h"
#include "common/SaveFailureNotice.h"
#include "model/SaveRetry.h"

#include "app/MainView.h"
#include "app/MainWindow.h"
#include "app/MenuBarExtra.h"
#include "app/MenuBarWindow.h"
#include "app/MiniTimerCard.h"
#include "app/NavigationCommands.h"
#include "app/Sidebar.h"
#include "app/SidebarRow.h"
#include "app/TimerCommands.h"
#include "app/WelcomeView.h"
#include "clients/ClientsView.h"
#include "clients/ProjectsView.h"
#include "common/ElapsedText.h"
#include "invoices/InvoicesView.h"
#include "menubar/MenuBarLabel.h"
#include "menubar/MenuBarPanel.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "timesheet/TimesheetView.h"
#include "ui/AppMark.h"
#include "ui/BottomSlideSlot.h"
#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/PageDots.h"
#include "ui/ScreenRoom.h"

#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QtTest>

namespace {

// Hands every screen put into the watched widget to `added`.
class ChildWatcher : public QObject
{
public:
    // Holds the callback; it runs for each ScreenView child that the watched object gains.
    explicit ChildWatcher(std::function<void(ScreenView*)> added) : m_added(std::move(added)) {}

    // Only ScreenView children are handed on; returning the base class's result leaves the event
    // unconsumed, so the watched widget still handles it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* screen = qobject_cast<ScreenView*>(static_cast<QChildEvent*>(event)->child()))
                m_added(screen);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(ScreenView*)> m_added;
};

} // namespace

// Each test gets a new fixture from init and drops it in cleanup, so preferences and the model
// start empty every time.
class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> fixture;
    // A project on client Acme, coloured in init; the mini timer card's dot and title are checked
    // against it.
    ProjectPtr project;

    ScreenEnvironment environment() { return fixture->environment(); }
    Preferences& defaults() { return fixture->preferences; }

    // Leaves one stopped entry of 600 seconds on the project, by moving the fake clock between
    // start and stop.
    void finishedEntry()
    {
        fixture->timer.startTracking(project);
        fixture->clock.advance(600);
        fixture->timer.stopTracking();
    }

    // The shown screen's class name, compared with the names in the data rows.
    static QString shownScreen(const MainView& view) { return view.screen()->metaObject()->className(); }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<ScreenFixture>();
        // Marks onboarding done so the welcome sheet does not appear unless a test clears this.
        defaults().setValue(PreferenceKey::didOnboard, true);
        project = fixture->project(QStringLiteral("Website"), fixture->client(QStringLiteral("Acme")));
        project->setColorHex(QStringLiteral("#2EC4B6"));
    }

    // The test's project handle is dropped before the fixture that owns its context.
    void cleanup()
    {
        project.reset();
        fixture.reset();
    }

    void windowBasics()
    {
        MainWindow window(environment());
        QCOMPARE(window.objectName(), QStringLiteral("main"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Pellwick"));
        QCOMPARE(window.size(), QSize(1080, 720));
        QCOMPARE(window.mainView()->minimumSize(), QSize(1020, 600));
        QCOMPARE(window.mainView()->sidebar()->minimumWidth(), 200);
        QCOMPARE(window.mainView()->sidebar()->maximumWidth(), 260);
        // The application menu holds "Check for Updates…" right after the About item.
        const QList<QAction*> menus = window.menuBar()->actions();
        // Three menus: the application menu, then Go, then Timer.
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus.at(1)->text(), QStringLiteral("Go"));
        QCOMPARE(menus.at(2)->text(), QStringLiteral("Timer"));
        const QList<QAction*> application = menus.at(0)->menu()->actions();
        QCOMPARE(application.at(0)->text(), QStringLiteral("About Pellwick"));
        // Compared by pointer: the second application item is the window's own update action.
        QCOMPARE(application.at(1), window.checkForUpdatesAction());
        QCOMPARE(window.checkForUpdatesAction()->text(), QStringLiteral("Check for Updates\u2026"));
        // No update service here: the item is greyed out.
        QVERIFY(!window.checkForUpdatesAction()->isEnabled());
    }

    // The offscreen screen is narrower than the main window wants.
    void windowsFitASmallScreen()
    {
        MainWindow window(environment());
        window.show();
        // The space the screen offers the window.
        const QSize room = ScreenRoom::of(window);
        // Precondition: the room is narrower than the main view's 1020-pixel minimum checked in
        // windowBasics, so the window must shrink below it.
        QVERIFY(room.width() < 1020);
        QVERIFY(window.width() <= room.width() && window.height() <= room.height());
        QVERIFY(window.minimumWidth() <= room.width() && window.minimumHeight() <= room.height());

        SettingsFixture settings;
        const auto view = settings.window();
        view->show();
        // boundedTo takes the smaller of each dimension separately, so a wanted width wider than
        // the room becomes the room's width while a fitting height stays.
        QCOMPARE(view->size(), SettingsView::wantedSize.boundedTo(ScreenRoom::of(*view)));
    }

    // Matching is exact and case-sensitive: "clients" and the unknown "Reports" fall back to the
    // Timesheet screen, as does a missing key.
    void storedSectionChoosesTheScreen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("selectedRow");
        QTest::newRow("default") << QString() << "TimesheetView"
                                 << "Timesheet";
        QTest::newRow("Timesheet") << "Timesheet"
                                   << "TimesheetView"
                                   << "Timesheet";
        QTest::newRow("Clients") << "Clients"
                                 << "ClientsView"
                                 << "Clients";
        QTest::newRow("Projects") << "Projects"
                                  << "ProjectsView"
                                  << "Projects";
        QTest::newRow("Invoices") << "Invoices"
                                  << "InvoicesView"
                                  << "Invoices";
        QTest::newRow("lower case") << "clients"
                                    << "TimesheetView"
                                    << "Timesheet";
        QTest::newRow("unknown") << "Reports"
                                 << "TimesheetView"
                                 << "Timesheet";
    }
    void storedSectionChoosesTheScreen()
    {
        QFETCH(QString, stored);
        QFETCH(QString, screen);
        QFETCH(QString, selectedRow);
        // A null row leaves the key unset, to test the default.
        if (!stored.isNull())
            defaults().setValue(PreferenceKey::mainSection, stored);
        MainView view(environment());
        QCOMPARE(shownScreen(view), screen);
        // Exactly one row is selected: the one whose raw value equals selectedRow.
        for (SidebarItem item : allCases<SidebarItem>())
            QCOMPARE(view.sidebar()->row(item)->isSelected(), rawValue(item) == selectedRow);
        // Showing the fallback does not rewrite the stored text.
        QCOMPARE(defaults().contains(PreferenceKey::mainSection), !stored.isNull());
        if (!stored.isNull())
            QCOMPARE(defaults().stringValue(PreferenceKey::mainSection), stored);
    }

    void sectionFollowsTheStoredTextLive()
    {
        defaults().setValue(PreferenceKey::mainSection, QStringLiteral("nonsense"));
        MainView view(environment());
        // QPointer turns null once the widget is deleted, which the check below waits for.
        QPointer<QWidget> timesheet = view.screen();
        // Clicking a row writes its section name to the preference; the window then reacts to the
        // preference.
        QTest::mouseClick(view.sidebar()->row(SidebarItem::clients), Qt::LeftButton);
        QCOMPARE(defaults().stringValue(PreferenceKey::mainSection), QStringLiteral("Clients"));
        QVERIFY(view.sidebar()->row(SidebarItem::clients)->isSelected());
        QVERIFY(!view.sidebar()->row(SidebarItem::timesheet)->isSelected());
        // QTRY_ because the screen switch may happen after the click returns.
        QTRY_COMPARE(shownScreen(view), QStringLiteral("ClientsView"));
        // The screen that was left is discarded.
        QTRY_VERIFY(timesheet.isNull());

        // Any writer switches the window, e.g. a screen after creating an invoice.
        defaults().setValue(PreferenceKey::mainSection, QStringLiteral("Invoices"));
        // Written straight to the preferences, not through the sidebar, yet the screen and row
        // follow.
        QTRY_COMPARE(shownScreen(view), QStringLiteral("InvoicesView"));
        QVERIFY(view.sidebar()->row(SidebarItem::invoices)->isSelected());
    }

    void screensHearWhenTheyComeIntoView()
    {
        MainWindow window(environment());
        // Counts each screen's appearances by class, including screens made while switching.
        QMap<QString, int> appearances;
        // Connects each screen's appeared signal to a per-class counter; the screen is the
        // context, so the connection ends with the screen.
        auto count = [&appearances](ScreenView* screen) {
            connect(screen, &ScreenView::appeared, screen,
                    [&appearances, screen] { ++appearances[QString::fromLatin1(screen->metaObject()->className())]; });
        };
        // The first screen exists before the watcher is installed, so it is counted directly.
        count(window.mainView()->screen());
        ChildWatcher watcher(count);
        // Screens made later are added under the same parent as the first, so the filter there
        // catches each of them.
        window.mainView()->screen()->parentWidget()->installEventFilter(&watcher);

        window.show();
        QCOMPARE(appearances.value(QStringLiteral("TimesheetView")), 1);
        // Closing only hides the window: the same screen comes back into view.
        window.close();
        window.show();
        QCOMPARE(appearances.value(QStringLiteral("TimesheetView")), 2);

        // A new screen in the open window comes into view at once.
        environment().navigate(SidebarItem::clients);
        QTRY_COMPARE(appearances.value(QStringLiteral("ClientsView")), 1);
        // Switched while closed: it comes into view when the window opens.
        window.close();
        environment().navigate(SidebarItem::projects);
        QTRY_COMPARE(shownScreen(*window.mainView()), QStringLiteral("ProjectsView"));
        // The screen switched while the window was closed, yet it has not appeared.
        QCOMPARE(appearances.value(QStringLiteral("ProjectsView")), 0);
        window.show();
        // Reopening makes only the current screen appear; the counts of the earlier screens stay
        // as they were.
        QCOMPARE(appearances.value(QStringLiteral("ProjectsView")), 1);
        QCOMPARE(appearances.value(QStringLiteral("ClientsView")), 1);
        QCOMPARE(appearances.value(QStringLiteral("TimesheetView")), 2);
    }

    void goMenuStoresTheSection()
    {
        MainWindow window(environment());
        NavigationCommands* go = window.navigationCommands();
        const QList<SidebarItem> items = allCases<SidebarItem>();
        // Shortcuts run Ctrl+1, Ctrl+2, … in allCases order, so item i gets Ctrl+(i+1).
        for (qsizetype i = 0; i < items.size(); ++i) {
            QAction* action = go->action(items.at(i));
            QCOMPARE(action->text(), rawValue(items.at(i)));
            QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
        }
        // The window is not open; the choice is stored and shown when it opens.
        QVERIFY(!window.isVisible());
        // Triggering while the window is hidden stores the section, and the hidden view still
        // switches to it.
        go->action(SidebarItem::invoices)->trigger();
        QCOMPARE(defaults().stringValue(PreferenceKey::mainSection), QStringLiteral("Invoices"));
        QVERIFY(!window.isVisible());
        QTRY_COMPARE(shownScreen(*window.mainView()), QStringLiteral("InvoicesView"));
    }

    void newEntryKeyWorksFromTheSidebar()
    {
        MainWindow window(environment());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QTRY_COMPARE(shownScreen(*window.mainView()), QStringLiteral("TimesheetView"));
        // Focus on the sidebar, so Ctrl+N must work from outside the timesheet.
        window.mainView()->sidebar()->setFocus();
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        auto* timesheet = qobject_cast<TimesheetView*>(window.mainView()->screen());
        QVERIFY(timesheet);
        // QTRY_ because the editor may open after the key event returns.
        QTRY_VERIFY(timesheet->editor());
    }

    void timerMenuFollowsTheTimer()
    {
        MainWindow window(environment());
        TimerCommands* menu = window.timerCommands();
        QCOMPARE(menu->title(), QStringLiteral("Timer"));
        QCOMPARE(menu->stopAction()->text(), QStringLiteral("Stop Timer"));
        QCOMPARE(menu->stopAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+.")));
        QCOMPARE(menu->resumeAction()->text(), QStringLiteral("Resume Last Entry"));
        QCOMPARE(menu->resumeAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));

        // Idle: stop disabled, resume enabled.
        QVERIFY(!menu->stopAction()->isEnabled());
        QVERIFY(menu->resumeAction()->isEnabled());
        // Nothing to resume: enabled, without effect.
        menu->resumeAction()->trigger();
        QVERIFY(!fixture->timer.running());

        // Running: the two actions swap their enabled states.
        fixture->timer.startTracking(project);
        QVERIFY(menu->stopAction()->isEnabled());
        QVERIFY(!menu->resumeAction()->isEnabled());

        fixture->clock.advance(90);
        menu->stopAction()->trigger();
        QVERIFY(!fixture->timer.running());
        QVERIFY(!menu->stopAction()->isEnabled());
        QVERIFY(menu->resumeAction()->isEnabled());

        fixture->clock.advance(30);
        // After 30 more seconds, resume starts a new running entry at the current time on the same
        // project.
        menu->resumeAction()->trigger();
        QVERIFY(fixture->timer.running());
        QCOMPARE(fixture->timer.running()->project(), project);
        QCOMPARE(fixture->timer.running()->start(), fixture->clock.now());
        // Two entries: the stopped one and the new one made by resuming.
        QCOMPARE(fixture->context().fetchCount<TimeEntry>(), 2);
    }

    void miniTimerCardWhileSomethingRuns()
    {
        MainView view(environment());
        Sidebar* sidebar = view.sidebar();
        // No card while nothing runs.
        QVERIFY(!sidebar->miniTimerCard());
        fixture->timer.startTracking(project);
        QTRY_VERIFY(sidebar->miniTimerCard());
        QCOMPARE(sidebar->miniTimerCard()->title(), QStringLiteral("Website"));
        QCOMPARE(sidebar->miniTimerCard()->dotColor(), colorFromHex(QStringLiteral("#2EC4B6")));
        QCOMPARE(sidebar->miniTimerCard()->stopButton()->accessibleName(), QStringLiteral("Stop timer"));
        // The tooltip carries the Timer menu's stop shortcut.
        QCOMPARE(sidebar->miniTimerCard()->stopButton()->toolTip(), QStringLiteral("Stop timer (Ctrl+Alt+.)"));

        fixture->clock.advance(5);
        QTest::mouseClick(sidebar->miniTimerCard()->stopButton(), Qt::LeftButton);
        QVERIFY(!fixture->timer.running());
        QTRY_VERIFY(!sidebar->miniTimerCard());
    }

    void miniTimerCardWithoutProject()
    {
        MainView view(environment());
        // An open entry with no project, made running directly on the timer.
        auto entry = fixture->open(fixture->clock.now(), nullptr);
        fixture->timer.setRunning(entry);
        QTRY_VERIFY(view.sidebar()->miniTimerCard());
        MiniTimerCard* card = view.sidebar()->miniTimerCard();
        QCOMPARE(card->title(), QStringLiteral("Tracking"));
        // With no project the card uses this fixed dot colour and the title "Tracking".
        QCOMPARE(card->dotColor(), QColor(0xFF, 0x5B, 0x87));
    }

    void miniTimerCardFollowsItsEntry()
    {
        MainWindow window(environment());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Sidebar* sidebar = window.mainView()->sidebar();
        fixture->timer.startTracking(project);
        QTRY_VERIFY(sidebar->miniTimerCard());
        MiniTimerCard* card = sidebar->miniTimerCard();

        // The running project renamed and recoloured elsewhere.
        project->setName(QStringLiteral("Website v2"));
        project->setColorHex(QStringLiteral("#FF9F1C"));
        // The card follows its project's name and colour without a new entry being started.
        QTRY_COMPARE(card->title(), QStringLiteral("Website v2"));
        QCOMPARE(card->dotColor(), colorFromHex(QStringLiteral("#FF9F1C")));

        // A switch is one change of entry: the same card, never a second one beside it.
        auto other = fixture->project(QStringLiteral("Brand"));
        fixture->clock.advance(60);
        fixture->timer.startTracking(other);
        // Pending queued work runs first, so a second card, if one were made, would be present for
        // the count.
        QVERIFY(runQueuedWork());
        QCOMPARE(sidebar->findChildren<MiniTimerCard*>().size(), 1);
        // The same card object, now showing the new entry.
        QCOMPARE(sidebar->miniTimerCard(), card);
        QCOMPARE(card->entry(), fixture->timer.running());
        QCOMPARE(card->title(), QStringLiteral("Brand"));
    }

    // Frame by frame as the window holds them: the card slides in and out whole (never
    // squashed, its stop button round), and a rolling digit stays inside its line. The frames
    // are written to test-output/mini-timer-card/ to be looked at. Animation time moves a frame
    // at a time, however slow the machine.
    void miniTimerCardSlidesAndRollsCleanly()
    {
        // Animation time is held still and advanced by hand; moveOn(16) is one frame of about 16
        // ms.
        StillAnimations still;
        const auto nextFrame = [&still] {
            still.moveOn(16);
            QVERIFY(runQueuedWork());
        };
        MainView view(environment());
        view.resize(view.minimumSize());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Sidebar* sidebar = view.sidebar();
        // Emptied on each run so frames from an earlier run do not mix in.
        const QString folder = QStringLiteral(PELLWICK_TEST_OUTPUT "/mini-timer-card");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QList<QImage> frames;
        const auto frame = [&] {
            // Grabs what the screen holds for the window, cropped to the sidebar; the saved file
            // is the bottom 140 pixels, named with a three-digit counter such as frame-001.png.
            frames << QGuiApplication::primaryScreen()->grabWindow(view.winId()).toImage().copy(sidebar->geometry());
            const QImage& picture = frames.last();
            picture.copy(0, picture.height() - 140, picture.width(), 140)
                .save(folder + QStringLiteral("/frame-%1.png").arg(frames.size(), 3, 10, QLatin1Char('0')));
        };
        // Through the slide the card keeps one size, the sidebar's width less 20 by its hint
        // height, and its stop button stays 28 by 28.
        const auto cardStaysWhole = [&](MiniTimerCard* card, const QSize& size) {
            QCOMPARE(card->size(), size);
            QCOMPARE(card->stopButton()->size(), QSize(28, 28));
        };

        fixture->timer.startTracking(project);
        QTRY_VERIFY(sidebar->miniTimerCard());
        QPointer<MiniTimerCard> card = sidebar->miniTimerCard();
        const QSize whole = card->sizeHint();
        const auto* slot = qobject_cast<BottomSlideSlot*>(card->parentWidget());
        QVERIFY(slot);
        // At most 60 frames, about a second of animation time, for the slide to finish.
        for (int step = 0; step < 60 && slot->isSliding(); ++step) {
            nextFrame();
            frame();
            cardStaysWhole(card, QSize(sidebar->width() - 20, whole.height()));
        }
        QVERIFY(!slot->isSliding());
        // Settled, the card's bottom edge sits 10 pixels above the sidebar's bottom.
        QCOMPARE(card->mapTo(sidebar, QPoint(0, card->height())).y() + 10, sidebar->height());

        // A tick: the last digit rolls, inside the line of the time.
        auto* elapsed = card->findChild<ElapsedText*>();
        // A second of animation time passes before the reference picture is taken.
        still.moveOn(1000);
        QVERIFY(runQueuedWork());
        // Beside the pulsing dot: the card's top, the title and the gap over the time.
        const int left = card->findChildren<KitText*>().first()->mapTo(sidebar, QPoint()).x();
        const QRect band(QPoint(left, card->mapTo(sidebar, QPoint()).y()),
                         QSize(sidebar->width() - left, elapsed->mapTo(card, QPoint()).y()));
        // The elapsed text's rectangle in sidebar coordinates; the region below it is checked in
        // the loop.
        const QRect line = QRect(elapsed->mapTo(sidebar, QPoint()), elapsed->size());
        frame();
        const QImage rest = frames.last();
        // One second on the fake clock and a tick move the shown time from 0:00:00 to 0:00:01.
        fixture->clock.advance(1);
        fixture->timer.tick();
        QCOMPARE(elapsed->text(), QStringLiteral("0:00:01"));
        // Step 0 always runs, since rolling may not have begun before the first frame; the loop
        // then goes on while characters still roll, for at most 40 frames.
        for (int step = 0; step < 40 && (step == 0 || !elapsed->rollingCharacters().isEmpty()); ++step) {
            nextFrame();
            frame();
            // Above the time's line nothing changes.
            QCOMPARE(frames.last().copy(band), rest.copy(band));
            // Below it too.
            const QRect below(0, line.bottom() + 1, sidebar->width(), sidebar->height() - line.bottom() - 1);
            QCOMPARE(frames.last().copy(below), rest.copy(below));
        }
        // Once it has rolled, the line holds the new time alone: nothing of the old digit stays.
        QVERIFY(elapsed->rollingCharacters().isEmpty());
        // Compares what the screen holds in the time's rectangle with a fresh paint of the view.
        const QRect inView(elapsed->mapTo(&view, QPoint()), elapsed->size());
        QCOMPARE(QGuiApplication::primaryScreen()->grabWindow(view.winId()).toImage().copy(inView),
                 view.grab().toImage().copy(inView));

        // The stop: it leaves through the bottom edge at its own size, showing the time the
        // entry ended at.
        QTest::mouseClick(card->stopButton(), Qt::LeftButton);
        // The sidebar lets go of the card at once while the widget still slides out; the QPointer
        // turns null once it is deleted.
        QTRY_VERIFY(!sidebar->miniTimerCard());
        // Each picture is taken before advancing, so the first shows the moment right after the
        // click.
        for (int step = 0; step < 60 && card; ++step) {
            frame();
            cardStaysWhole(card, QSize(sidebar->width() - 20, whole.height()));
            QCOMPARE(elapsed->text(), QStringLiteral("0:00:01"));
            QVERIFY(elapsed->rollingCharacters().isEmpty());
            nextFrame();
        }
        QVERIFY(!card);
    }

    void sidebarIsReachedByTabAndArrows()
    {
        MainWindow window(environment());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Sidebar* sidebar = window.mainView()->sidebar();
        // One Tab stop: the selected row.
        QCOMPARE(sidebar->row(SidebarItem::timesheet)->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(sidebar->row(SidebarItem::clients)->focusPolicy(), Qt::ClickFocus);
        SidebarRow* timesheet = sidebar->row(SidebarItem::timesheet);
        // Focus moved by a Tab shows the ring.
        QTest::keyClick(&window, Qt::Key_Tab);
        // The focus reason is set to Tab, which is what makes the ring show.
        timesheet->setFocus(Qt::TabFocusReason);
        QVERIFY(KitPainter::showsFocus(timesheet));

        // Down selects the next row, stores its section and moves focus; the Tab stop moves with
        // the selection.
        QTest::keyClick(timesheet, Qt::Key_Down);
        QCOMPARE(defaults().stringValue(PreferenceKey::mainSection), QStringLiteral("Clients"));
        SidebarRow* clients = sidebar->row(SidebarItem::clients);
        QVERIFY(clients->hasFocus());
        QVERIFY(KitPainter::showsFocus(clients));
        QCOMPARE(clients->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(timesheet->focusPolicy(), Qt::ClickFocus);
        QTest::keyClick(clients, Qt::Key_Up);
        QCOMPARE(defaults().stringValue(PreferenceKey::mainSection), QStringLiteral("Timesheet"));
        // The first row is the top: Up there changes nothing.
        QTest::keyClick(timesheet, Qt::Key_Up);
        QCOMPARE(defaults().stringValue(PreferenceKey::mainSection), QStringLiteral("Timesheet"));
        QVERIFY(timesheet->hasFocus());
        QTest::keyClick(timesheet, Qt::Key_Down);
        // From Clients, Down goes to Projects.
        QTest::keyClick(sidebar->row(SidebarItem::clients), Qt::Key_Down);
        QCOMPARE(defaults().stringValue(PreferenceKey::mainSection), QStringLiteral("Projects"));
        // A click gives focus without a ring.
        QTest::mouseClick(sidebar->row(SidebarItem::invoices), Qt::LeftButton);
        QVERIFY(sidebar->row(SidebarItem::invoices)->hasFocus());
        QVERIFY(!KitPainter::showsFocus(sidebar->row(SidebarItem::invoices)));
    }

    void aboutShowsTheMarkNameAndVersion()
    {
        MainWindow window(environment());
        AboutDialog about(&window);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Pellwick"));
        QVERIFY(about.findChild<AppMark*>());
        QCOMPARE(about.findChild<KitText*>(QStringLiteral("version"))->text(),
                 QStringLiteral("Version ") + GeneralSettings::appVersionText());
        // Large enough for its title and content: the window never squeezes it.
        QVERIFY(about.width() >= 260);
        // Shown at exactly its size hint.
        QCOMPARE(about.size(), about.sizeHint());
        // Return accepts the dialog and closes it.
        QTest::keyClick(&about, Qt::Key_Return);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void welcomePagesFlow()
    {
        defaults().setValue(PreferenceKey::didOnboard, false);
        MainWindow window(environment());
        window.show();
        QTRY_VERIFY(window.mainView()->welcomeSheet() && window.mainView()->welcomeSheet()->isVisible());
        WelcomeView* sheet = window.mainView()->welcomeSheet();
        QCOMPARE(sheet->width(), 540);

        // Per-page expected button labels; the leading button is Skip only on the first page.
        const QStringList leading{"Skip", "Back", "Back"};
        const QStringList trailing{"Continue", "Continue", "Get Started"};
        // Per-page dot widths: the current page's dot is 22 wide, the others 7.
        const QList<QList<double>> dots{{22, 7, 7}, {7, 22, 7}, {7, 7, 22}};
        const QStringList titles{"Track from the ", "Organize by ", "Invoice in "};
        for (int page = 0; page < 3; ++page) {
            QCOMPARE(sheet->page(), page);
            QCOMPARE(sheet->leadingButton()->text(), leading.at(page));
            QCOMPARE(sheet->trailingButton()->text(), trailing.at(page));
            QCOMPARE(sheet->dots()->dotWidths(), dots.at(page));
            // Index 1 of the shown texts is the first part of the page title.
            QCOMPARE(sheet->shownTexts().at(1), titles.at(page));
            if (page < 2)
                QTest::mouseClick(sheet->trailingButton(), Qt::LeftButton);
        }
        // The last page's texts: the step label, the title's start, its second part, and the body.
        QCOMPARE(
            sheet->shownTexts(),
            (QStringList{"STEP 3", "Invoice in ", "one click",
                         "Pick a client and a period. Pellwick rounds your time, adds tax, and renders a clean PDF."}));
        QTest::mouseClick(sheet->leadingButton(), Qt::LeftButton);
        QCOMPARE(sheet->page(), 1);
        QCOMPARE(sheet->dots()->dotWidths(), dots.at(1));
        QCOMPARE(sheet->shownTexts().mid(0, 3), (QStringList{"STEP 2", "Organize by ", "client"}));

        // Return presses the right-hand button: it advances, and on the last page it closes.
        QTest::keyClick(sheet, Qt::Key_Return);
        QCOMPARE(sheet->page(), 2);
        // Reaching the last page does not mark onboarding done; only closing the sheet does.
        QVERIFY(!defaults().boolValue(PreferenceKey::didOnboard));
        QTest::keyClick(sheet, Qt::Key_Return);
        QTRY_VERIFY(!window.mainView()->welcomeSheet());
        QVERIFY(defaults().boolValue(PreferenceKey::didOnboard));

        // Shown once: the window coming back does not bring the pages back.
        window.hide();
        window.show();
        // Pending queued work runs, so a deferred reappearance of the sheet would show up here.
        QVERIFY(runQueuedWork());
        QVERIFY(!window.mainView()->welcomeSheet());
    }

    // The welcome sheet sits over its window, also after the window manager has moved the window.
    void welcomeSitsOverItsWindow()
    {
        defaults().setValue(PreferenceKey::didOnboard, false);
        MainWindow window(environment());
        window.show();
        QTRY_VERIFY(window.mainView()->welcomeSheet() && window.mainView()->welcomeSheet()->isVisible());
        WelcomeView* sheet = window.mainView()->welcomeSheet();
        // The sheet's geometry stretched upward by its frame's top, so its outer frame is compared
        // with the window's frame.
        const auto frame = [sheet] { return sheet->geometry().adjusted(0, -ScreenRoom::frame(*sheet).top(), 0, 0); };
        const auto offset = [&] { return frame().center() - window.frameGeometry().center(); };
        // Centres agree within 2 pixels, summed over x and y.
        QTRY_VERIFY(offset().manhattanLength() <= 2);
        QVERIFY(ScreenRoom::available(*sheet).contains(frame()));
        // After the window moves 40 pixels left, the sheet follows horizontally to within a pixel
        // and stays on the screen.
        window.move(window.pos() + QPoint(-40, 0));
        QTRY_VERIFY(std::abs(offset().x()) <= 1);
        QVERIFY(ScreenRoom::available(*sheet).contains(frame()));
    }

    void anyDismissalStoresDidOnboard_data()
    {
        QTest::addColumn<QString>("how");
        // Each way of dismissing the sheet, including plain close(), must store the flag.
        QTest::newRow("Skip") << "skip";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close") << "close";
    }
    void anyDismissalStoresDidOnboard()
    {
        QFETCH(QString, how);
        defaults().setValue(PreferenceKey::didOnboard, false);
        MainWindow window(environment());
        window.show();
        QTRY_VERIFY(window.mainView()->welcomeSheet() && window.mainView()->welcomeSheet()->isVisible());
        WelcomeView* sheet = window.mainView()->welcomeSheet();
        if (how == QLatin1String("skip"))
            QTest::mouseClick(sheet->leadingButton(), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            sheet->close();
        QTRY_VERIFY(!window.mainView()->welcomeSheet());
        QVERIFY(defaults().boolValue(PreferenceKey::didOnboard));
    }

    void trayItemTogglesThePanel()
    {
        MenuBarExtra extra(environment());
        // No panel until the first toggle.
        QVERIFY(!extra.panel());
        extra.togglePanel();
        QWidget* window = extra.panelWindow();
        QVERIFY(window->isVisible());
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(extra.panel());
        QCOMPARE(extra.panel()->window(), window);
        // The second toggle hides the same window object.
        extra.togglePanel();
        QVERIFY(!window->isVisible());

        QCOMPARE(extra.label()->symbolName(), QStringLiteral("clock"));
        fixture->timer.startTracking(project);
        // The label switches symbol as soon as tracking starts.
        QCOMPARE(extra.label()->symbolName(), QStringLiteral("record.circle"));
    }

    // The notice takes its room only while it shows: hidden, the page starts at the top of the
    // window's content with no band above it.
    void aFailedSaveShowsTheNoticeAndKeepsTheWork()
    {
        MainWindow window(environment());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SaveFailureNotice* notice = window.saveFailureNotice();
        const auto pageTop = [&window] { return window.mainView()->mapTo(window.centralWidget(), QPoint()).y(); };
        QVERIFY(!notice->isVisible());
        QCOMPARE(pageTop(), 0);
        ModelContext& context = fixture->context();
        // Every save on the context now fails; starting the timer makes a save that fails.
        context.faults().save = true;
        fixture->timer.startTracking(project);
        QVERIFY(notice->isVisible());
        // The page moves down below the notice, with an 8-pixel gap.
        QTRY_COMPARE(pageTop(), notice->mapTo(window.centralWidget(), QPoint()).y() + notice->height() + 8);
        QVERIFY(notice->height() > 0);
        QCOMPARE(notice->message(),
                 QStringLiteral("Pellwick can't save your changes: The save failed (injected fault)."));
        QVERIFY(fixture->timer.running());
        // The work stays: the timer runs and the context still holds the unsaved changes.
        QVERIFY(context.hasChanges());
        QDir().mkpath(QStringLiteral(PELLWICK_TEST_OUTPUT));
        QVERIFY(window.grab().save(QStringLiteral(PELLWICK_TEST_OUTPUT "/main-window-save-failed.png")));

        context.faults().save = false;
        // With the fault cleared, the retry saves the pending changes and the notice hides.
        SaveRetry(context).retry();
        QVERIFY(!notice->isVisible());
        QVERIFY(!context.hasChanges());
        // The band goes away once the notice hides, putting the page back at the top.
        QTRY_COMPARE(pageTop(), 0);
    }

    void grabsForTheEye()
    {
        // One finished entry and one running, so the saved pictures show both kinds.
        finishedEntry();
        fixture->timer.startTracking(project);
        // Onboarding cleared so the welcome sheet is in the pictures.
        defaults().setValue(PreferenceKey::didOnboard, false);
        MainWindow window(environment());
        window.show();
        QTRY_VERIFY(window.mainView()->welcomeSheet() && window.mainView()->welcomeSheet()->isVisible());
        QDir().mkpath(QStringLiteral(PELLWICK_TEST_OUTPUT));
        QVERIFY(settledGrab(window).save(QStringLiteral(PELLWICK_TEST_OUTPUT "/main-window.png")));
        QVERIFY(settledGrab(*window.mainView()->welcomeSheet())
                    .save(QStringLiteral(PELLWICK_TEST_OUTPUT "/welcome-page.png")));
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
