// A freelancer's week, end to end: the real main window, tray panel and settings over the real
// library file, driven through their widgets the way a user drives them, with the clock moved by
// hand. The steps run in order and build on each other; each checks the store, the files and
// what the windows show.

#include "FakeClock.h"
#include "PopplerTools.h"
#include "QueuedWork.h"
#include "TestCalendars.h"
#include "TestDesktopServices.h"
#include "TestFiles.h"

#include "app/BusinessSettings.h"
#include "app/GeneralSettings.h"
#include "app/LaunchOptions.h"
#include "app/MainView.h"
#include "app/MainWindow.h"
#include "app/MenuBarExtra.h"
#include "app/MenuBarWindow.h"
#include "app/MiniTimerCard.h"
#include "app/PellwickApp.h"
#include "app/SettingsView.h"
#include "app/Sidebar.h"
#include "app/SidebarRow.h"
#include "app/WelcomeView.h"
#include "clients/ClientCard.h"
#include "clients/ClientEditor.h"
#include "clients/ClientsView.h"
#include "clients/ProjectEditor.h"
#include "clients/ProjectsView.h"
#include "common/AwayPrompt.h"
#include "common/PromptButton.h"
#include "exchange/BackupExporter.h"
#include "invoices/InvoiceDetailView.h"
#include "invoices/InvoiceDetailsSection.h"
#include "invoices/InvoiceNotesSection.h"
#include "invoices/InvoicesView.h"
#include "invoices/NewInvoiceSheet.h"
#include "invoicing/InvoicePDFRenderer.h"
#include "invoicing/LogoStore.h"
#include "menubar/ContinueRow.h"
#include "menubar/MenuBarLabel.h"
#include "menubar/MenuBarPanel.h"
#include "menubar/ProjectStartRow.h"
#include "menubar/RunningCard.h"
#include "model/Formatting.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "platform/SleepWatcher.h"
#include "timesheet/CapsuleToggle.h"
#include "timesheet/DailyChart.h"
#include "timesheet/DailyChartPlot.h"
#include "timesheet/DayCard.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/EntryRow.h"
#include "timesheet/FilterBar.h"
#include "timesheet/GettingStartedCard.h"
#include "timesheet/StatsRow.h"
#include "timesheet/TimesheetView.h"
#include "ui/Appearance.h"
#include "ui/CapsuleMenuButton.h"
#include "ui/ConfirmationDialog.h"
#include "ui/DatePicker.h"
#include "ui/GrowingTextEdit.h"
#include "ui/PageScaffold.h"
#include "ui/SearchPill.h"

#include <QDBusConnection>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One run of the program as the shell puts it together: the library file, the standard
// preferences and the profile in them, the timer on a clock the journey moves, a desktop that
// answers the file panels, and the real windows.
struct Session
{
    // Members are built in declaration order (clock, container, profiles, timer), which is also
    // the order in which each needs the ones before it. The timer works on the store's main
    // context and reads the session's clock.
    explicit Session(const FakeClock& clock)
        : clock(clock),
          container(makeModelContainer(false)),
          profiles(Preferences::standard()),
          timer(container->mainContext(), clock.clock())
    {
        // The timer adopts any entry left running in the store before a window exists.
        // quitAndStartAgain relies on this to find its Website entry still running.
        timer.restoreRunning();
        // No logind here: the journey announces sleep and wake through the watcher's signals.
        timer.observeSleepWake(QDBusConnection(QStringLiteral("none")));
        // Each window gets its own ScreenEnvironment from environment(). Its callbacks capture
        // this, so a Session has to stay where it was built, which the unique_ptr in JourneyTest
        // provides.
        window = std::make_unique<MainWindow>(environment());
        tray = std::make_unique<MenuBarExtra>(environment());
    }

    ModelContext& context() { return container->mainContext(); }
    // What the timesheet listed before it read entries through the index.
    std::vector<TimeEntryPtr> entriesNewestFirst()
    {
        // Sorted by start, latest first, so index 0 is the entry that began last; timesheetEdits
        // relies on this order.
        return context().fetch(
            FetchDescriptor<TimeEntry>{.sortKey = [](const TimeEntry& entry) { return entry.start(); },
                                       .descending = true});
    }

    ScreenEnvironment environment()
    {
        // The calendar callback always returns Berlin. The show callback shows the main window,
        // every settings tab opens the one settings view, and each invoice sheet gets a new
        // environment of its own.
        return ScreenEnvironment{timer,
                                 profiles,
                                 context(),
                                 Preferences::standard(),
                                 clock.clock(),
                                 [] { return TestCalendars::berlin(); },
                                 desktop,
                                 Appearance::shared(),
                                 LogoStore::shared(),
                                 [this] { window->show(); },
                                 [this](SettingsTab) { showSettings(); },
                                 [this](const ClientPtr& client, auto onCreated, QWidget* parent) {
                                     return new NewInvoiceSheet(environment(), client, std::move(onCreated), parent);
                                 }};
    }

    void showSettings()
    {
        // Made on first use and kept, so later steps reuse the same view and its tabs.
        if (!settings)
            settings = std::make_unique<SettingsView>(profiles, context(), Preferences::standard(), desktop);
        settings->show();
    }

    // The tray panel, opened.
    MenuBarPanel* openPanel()
    {
        // A panel that is already open is left alone; only a missing or hidden one is toggled.
        if (!tray->panel() || !tray->panelWindow()->isVisible())
            tray->togglePanel();
        // The tray ignores a click within a moment of the panel closing (the closing click
        // itself); a quick test clicks again until it opens, as a person does.
        [this] {
            // The wait sits in a void lambda because QTRY_VERIFY_WITH_TIMEOUT returns without a
            // value on failure, which a function returning a pointer cannot do. Each try toggles
            // again only while the panel is still hidden, for up to 30 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(tray->panelWindow()->isVisible() ||
                                         (tray->togglePanel(), tray->panelWindow()->isVisible()),
                                     30000);
        }();
        // If the wait timed out, the test has already failed, but the panel pointer is returned
        // all the same.
        return tray->panel();
    }

    // What the program does at quit: save the store.
    void quit() { context().save(); }

    // The session keeps a copy of the clock. The steps call set on the test's own clock after the
    // session exists and expect the timer to follow, so the copies share one time.
    FakeClock clock;
    std::unique_ptr<ModelContainer> container;
    // The profile lives in the standard preferences, the same preferences the windows and the
    // settings view are given.
    ProfileStore profiles;
    TimerService timer;
    // Answers the file panels: a step sets answer to the path the next save or open panel returns,
    // and openedFiles records the files the program opened.
    TestDesktopServices desktop;
    // Declared last: they go first.
    std::unique_ptr<SettingsView> settings;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MenuBarExtra> tray;
};

// Lets store signals, deferred rebuilds and deletions run, as between two clicks.
void settle()
{
    // Three passes let events posted by earlier events run in turn. deleteLater deletions are then
    // sent explicitly, since processEvents called from outside the event loop does not run them,
    // and a last pass handles what the deletions posted.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QAction* actionStarting(QMenu* menu, const QString& text)
{
    // Matches by prefix, so labels with a trailing ellipsis or extra words still match. The first
    // match wins, and nullptr means there was none.
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(text))
            return action;
    }
    return nullptr;
}

// Clicks the General tab's button with that object name.
void clickDataButton(GeneralSettings* general, const QString& name)
{
    // If no button has that name, QVERIFY2 fails the test and returns before the click.
    auto* button = general->findChild<QPushButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Every record as one line of text, in a fixed order, to compare two libraries.
QStringList describeLibrary(ModelContext& context)
{
    // Each line joins a record's fields. Optional fields print as "-", "running" or nothing, and
    // related records print by name, so two separate stores holding the same data produce the same
    // lines.
    QStringList lines;
    for (const auto& client : context.fetch(FetchDescriptor<Client>()))
        lines << QStringLiteral("client %1 <%2> %3 %4")
                     .arg(client->name(), client->email(), client->currencyCode())
                     .arg(client->hourlyRateCents());
    for (const auto& project : context.fetch(FetchDescriptor<Project>()))
        lines << QStringLiteral("project %1 of %2 budget %3 %4 archived %5")
                     .arg(project->name(), project->client() ? project->client()->name() : QString(),
                          project->budgetHours() ? QString::number(*project->budgetHours()) : QStringLiteral("-"),
                          project->colorHex())
                     .arg(project->isArchived());
    // Start and end print as whole seconds.
    for (const auto& entry : context.fetch(FetchDescriptor<TimeEntry>()))
        lines << QStringLiteral("entry %1–%2 %3 \"%4\" %5 %6")
                     .arg(qint64(entry->start()))
                     .arg(entry->end() ? QString::number(qint64(*entry->end())) : QStringLiteral("running"))
                     .arg(entry->project() ? entry->project()->name() : QString(), entry->notes(),
                          entry->invoice() ? entry->invoice()->number() : QString(),
                          entry->billedRateCents() ? QString::number(*entry->billedRateCents()) : QString());
    for (const auto& invoice : context.fetch(FetchDescriptor<Invoice>()))
        lines << QStringLiteral("invoice %1 %2 %3 issued %4 due %5 paid %6 \"%7\" %8 entries")
                     .arg(invoice->number(), invoice->client() ? invoice->client()->name() : QString(),
                          invoice->statusRaw())
                     .arg(qint64(invoice->issueDate()))
                     .arg(qint64(invoice->dueDate()))
                     .arg(invoice->paidAt() ? QString::number(qint64(*invoice->paidAt())) : QStringLiteral("-"),
                          invoice->notes())
                     .arg(invoice->entries().size());
    // Sorting makes the comparison independent of the order each fetch returns.
    lines.sort();
    return lines;
}

template <class T>
std::vector<std::shared_ptr<T>> all(ModelContext& context)
{
    // An unsorted fetch of every record of type T.
    return context.fetch(FetchDescriptor<T>());
}

} // namespace

class JourneyTest : public QObject
{
    Q_OBJECT

private:
    // All times in the journey are Berlin wall-clock times in December 2026, when the offset is
    // +01:00, as the exported CSV shows.
    const Calendar berlin = TestCalendars::berlin();
    // One clock for the whole run. Each step sets it to the moment in its story, and each Session
    // takes a copy.
    FakeClock clock;
    // Replaced only in quitAndStartAgain, where the old session is destroyed and a new one opens
    // the same files.
    std::unique_ptr<Session> s;
    // Records found in one step and used in later ones. They belong to the session's context and
    // are reset before that session goes.
    ClientPtr northwind;
    ProjectPtr website;
    ProjectPtr brand;
    InvoicePtr invoice;

    // An instant in the week of Monday 7 December 2026, Berlin time.
    Instant at(int day, int hour, int minute = 0) const
    {
        return TestCalendars::at(berlin, 2026, 12, day, hour, minute);
    }

    template <class Screen>
    Screen* shown()
    {
        // The main window switches sections on its next turn of the event loop.
        (void)QTest::qWaitFor([this] { return qobject_cast<Screen*>(s->window->mainView()->screen()) != nullptr; });
        return qobject_cast<Screen*>(s->window->mainView()->screen());
    }

    void go(SidebarItem item)
    {
        // A real mouse click on the sidebar row, then a settle so the new screen gets built.
        QTest::mouseClick(s->window->mainView()->sidebar()->row(item), Qt::LeftButton);
        settle();
    }

    ProjectStartRow* panelRow(const QString& name)
    {
        // Looked up by project name among the panel's start rows; nullptr when no row has that
        // name.
        for (ProjectStartRow* row : s->tray->panel()->rows()) {
            if (row->project()->name() == name)
                return row;
        }
        return nullptr;
    }

    DayCard* cardOf(TimesheetView* view, const TimeEntryPtr& entry)
    {
        // scrollToRow pages down until this finds a card, so an entry further down the page may
        // have no card before scrolling.
        for (DayCard* card : view->dayCards()) {
            if (card->rowOf(entry))
                return card;
        }
        return nullptr;
    }

    // The entry's row, reached as a user reaches it: the page scrolled down from the top a page at
    // a time until the row is there, then into view.
    EntryRow* scrollToRow(TimesheetView* view, const TimeEntryPtr& entry)
    {
        QScrollBar* bar = view->scrollArea()->verticalScrollBar();
        // Starts from the top each time, so the search covers the whole page whatever was shown
        // before.
        bar->setValue(0);
        settle();
        // Moves down one page step at a time until the entry's card appears or the bottom is
        // reached.
        while (!cardOf(view, entry) && bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            settle();
        }
        DayCard* card = cardOf(view, entry);
        // nullptr when the entry is not on the page at all.
        if (!card)
            return nullptr;
        // Brings the row itself into view, not only its card, so that clicks land on it.
        view->scrollArea()->ensureWidgetVisible(card->rowOf(entry));
        settle();
        return card->rowOf(entry);
    }

    // What the timesheet shows agrees with the entries that pass its filters: the statistics,
    // the chart's hours per project and the day cards' rows.
    void checkTimesheetAgrees(TimesheetView* view, double hours, int count, const QString& value,
                              const QStringList& legend)
    {
        settle();
        // The model's filtered list is the reference, and the statistics, the chart and the rows
        // are all compared with it.
        const std::vector<TimeEntryPtr> shown = view->model().filteredEntries();
        QCOMPARE(int(shown.size()), count);
        double seconds = 0;
        QHash<QString, double> byProject;
        for (const TimeEntryPtr& entry : shown) {
            // Every entry shown here has ended.
            const double duration = entry->end().value() - entry->start();
            seconds += duration;
            byProject[entry->project()->name()] += duration / 3600;
        }
        // Compared exactly: every duration in the journey is a whole number of minutes, so the
        // sums of seconds are whole numbers held exactly in a double.
        QCOMPARE(seconds, hours * 3600);
        const auto& texts = view->statsRow()->texts();
        // The first statistic is the total time with the entry count. For example, 4.5 h from 4
        // entries must read formatHours(16200) and "4 entries".
        QCOMPARE(texts[0].value, formatHours(hours * 3600));
        QCOMPARE(texts[0].detail,
                 QString::number(count) + (count == 1 ? QStringLiteral(" entry") : QStringLiteral(" entries")));
        // The second and third statistics both show the amount, because nothing shown has been
        // invoiced yet. At $95 an hour, 4.5 h gives $427.50.
        QCOMPARE(texts[1].value, value);
        QCOMPARE(texts[2].value, value);
        QCOMPARE(texts[2].detail, formatHours(hours * 3600) + QStringLiteral(" ready to invoice"));

        const auto& series = view->chart()->plot()->series();
        QVERIFY(series);
        QHash<QString, double> charted;
        // Bars are summed per project, so a project spread over several days compares as one total
        // with the hours worked out above.
        for (const auto& bar : series->bars())
            charted[bar.project] += bar.hours;
        QCOMPARE(charted.keys().size(), byProject.keys().size());
        for (auto it = byProject.cbegin(); it != byProject.cend(); ++it)
            QVERIFY2(qAbs(charted.value(it.key()) - it.value()) < 1e-9, qPrintable(it.key()));
        QStringList labels;
        for (const auto& item : series->legend())
            labels << item.label;
        // The legend must list the projects in exactly the given order, which is alphabetical in
        // every call here.
        QCOMPARE(labels, legend);

        // Each of them has its row; no other entry has one.
        for (const TimeEntryPtr& entry : shown)
            QVERIFY(scrollToRow(view, entry));
        for (DayCard* card : view->dayCards()) {
            for (EntryRow* row : card->rows())
                QVERIFY(std::find(shown.begin(), shown.end(), row->entry()) != shown.end());
        }
    }

    // nullptr when the current screen shows no getting-started card.
    GettingStartedCard* gettingStarted() { return s->window->mainView()->screen()->findChild<GettingStartedCard*>(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The journey uses the real default store path and the standard preferences, so both are
        // wiped first to make firstStart a true first start.
        QFile::remove(ModelContainer::defaultStorePath());
        Preferences::standard().clear();
    }

    // Destroys the last session, with its windows and store, at the end of the run.
    void cleanupTestCase() { s.reset(); }

    // The very first start: the welcome pages, then the timesheet with the getting-started card;
    // the business details through the card's first step.
    void firstStart()
    {
        // Monday 7 December, 8:30.
        clock.set(at(7, 8, 30));
        s = std::make_unique<Session>(clock);
        // Opening the session creates the library file on disk.
        QVERIFY(QFile::exists(ModelContainer::defaultStorePath()));
        s->window->show();
        QTRY_VERIFY(s->window->mainView()->welcomeSheet() && s->window->mainView()->welcomeSheet()->isVisible());
        WelcomeView* welcome = s->window->mainView()->welcomeSheet();
        // Two clicks on the trailing button reach the last page, index 2, where the button reads
        // Get Started.
        QCOMPARE(welcome->shownTexts().at(1), QStringLiteral("Track from the "));
        QTest::mouseClick(welcome->trailingButton(), Qt::LeftButton);
        QTest::mouseClick(welcome->trailingButton(), Qt::LeftButton);
        QCOMPARE(welcome->page(), 2);
        QCOMPARE(welcome->trailingButton()->text(), QStringLiteral("Get Started"));
        QTest::mouseClick(welcome->trailingButton(), Qt::LeftButton);
        QTRY_VERIFY(!s->window->mainView()->welcomeSheet());
        // Finishing the welcome pages records didOnboard, and quitAndStartAgain checks that the
        // pages do not come back at the next start.
        QVERIFY(Preferences::standard().boolValue(PreferenceKey::didOnboard));

        auto* timesheet = shown<TimesheetView>();

        QVERIFY(timesheet);
        QVERIFY(timesheet->emptyState());
        GettingStartedCard* card = gettingStarted();
        QVERIFY(card && card->isVisible());
        QCOMPARE(card->subtitle(), QStringLiteral("0 of 5 done"));

        // Nothing to start yet: the panel offers to create a project.
        MenuBarPanel* panel = s->openPanel();
        // With no projects, the panel has no start rows and shows its empty state instead. The
        // tray's idle symbol is "clock".
        QVERIFY(panel->emptyState() && panel->emptyState()->isVisible());
        QVERIFY(panel->rows().empty());
        QCOMPARE(s->tray->label()->symbolName(), QStringLiteral("clock"));
        // Closes the panel again before going to the settings.
        s->tray->togglePanel();

        // The settings have their key on every desktop.
        QAction* settingsAction = nullptr;
        // Searches every menu of the menu bar and keeps the first action whose text starts with
        // "Settings".
        for (QAction* menu : s->window->menuBar()->actions()) {
            if (menu->menu() && !settingsAction)
                settingsAction = actionStarting(menu->menu(), QStringLiteral("Settings"));
        }
        QVERIFY(settingsAction);
        QCOMPARE(settingsAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));

        // "Business details" opens the settings; the name typed there is stored at once.
        QTest::mouseClick(card->stepButton(0), Qt::LeftButton);
        QVERIFY(s->settings && s->settings->isVisible());
        auto* name = s->settings->businessSettings()->findChild<QLineEdit*>(QStringLiteral("name"));
        QVERIFY(name);
        // keyClicks types one character at a time. The name is expected to be stored with no
        // further action, both in the profile store and in the standard preferences.
        QTest::keyClicks(name, QStringLiteral("Pell & Wick Design"));
        auto* email = s->settings->businessSettings()->findChild<QLineEdit*>(QStringLiteral("email"));
        QVERIFY(email);
        QTest::keyClicks(email, QStringLiteral("hello@pellwick.example"));
        QCOMPARE(s->profiles.profile().name, QStringLiteral("Pell & Wick Design"));
        QCOMPARE(loadBusinessProfile(Preferences::standard()).name, QStringLiteral("Pell & Wick Design"));
        s->settings->close();
        // QTRY waits for the card to count the business step as done.
        QTRY_COMPARE(card->subtitle(), QStringLiteral("1 of 5 done"));
    }

    // A client in the Clients screen, then two projects for it in the Projects screen.
    void clientAndTwoProjects()
    {
        // The card's second step leads to the Clients screen, which is still empty.
        QTest::mouseClick(gettingStarted()->stepButton(1), Qt::LeftButton);
        auto* clients = shown<ClientsView>();
        QVERIFY(clients);
        QVERIFY(clients->showsEmptyHero());
        QTest::mouseClick(clients->addButton(), Qt::LeftButton);
        ClientEditor* clientEditor = clients->openEditor();
        QVERIFY(clientEditor);
        // The sheet opens ready for typing the name.
        QCOMPARE(clientEditor->focusWidget(), clientEditor->nameField());
        QTest::keyClicks(clientEditor->nameField(), QStringLiteral("Northwind Traders"));
        QTest::keyClicks(clientEditor->emailField(), QStringLiteral("ap@northwind.example"));
        // The rate field may already hold a value, so it is selected first and typing replaces it.
        // "95" is stored as 9500 cents.
        clientEditor->rateField()->selectAll();
        QTest::keyClicks(clientEditor->rateField(), QStringLiteral("95"));
        QTest::mouseClick(clientEditor->defaultButton(), Qt::LeftButton);
        QTRY_VERIFY(!clients->openEditor());
        settle();

        const auto storedClients = all<Client>(s->context());
        QCOMPARE(storedClients.size(), size_t(1));
        northwind = storedClients.front();
        QCOMPARE(northwind->name(), QStringLiteral("Northwind Traders"));
        QCOMPARE(northwind->email(), QStringLiteral("ap@northwind.example"));
        QCOMPARE(northwind->hourlyRateCents(), qint64(9500));
        // Saving the sheet saves the store at once, so no unsaved changes remain.
        QVERIFY(!s->context().hasChanges());
        QVERIFY(!clients->showsEmptyHero());
        QTRY_VERIFY(clients->cardFor(northwind));
        // Nothing tracked yet, so nothing to invoice.
        QVERIFY(!clients->cardFor(northwind)->invoiceButton());

        go(SidebarItem::projects);
        auto* projects = shown<ProjectsView>();
        QVERIFY(projects);
        QCOMPARE(projects->content(), ProjectsView::Content::noProjects);
        // An empty budget text leaves the budget unset, and "20" gives 20 hours.
        const QList<std::pair<QString, QString>> made{{QStringLiteral("Website"), QString()},
                                                      {QStringLiteral("Brand Guide"), QStringLiteral("20")}};
        for (const auto& [name, budget] : made) {
            QTest::mouseClick(projects->addButton(), Qt::LeftButton);
            ProjectEditor* editor = projects->openEditor();
            QVERIFY(editor);
            // With only one client in the store, the editor opens with that client already chosen.
            QCOMPARE(editor->chosenClient(), northwind);
            QCOMPARE(editor->focusWidget(), editor->nameField());
            QTest::keyClicks(editor->nameField(), name);
            QTest::keyClicks(editor->budgetField(), budget);
            QTest::mouseClick(editor->defaultButton(), Qt::LeftButton);
            QTRY_VERIFY(!projects->openEditor());
        }
        settle();
        QCOMPARE(projects->content(), ProjectsView::Content::groups);
        QCOMPARE(projects->groupTitles(), QStringList{QStringLiteral("Northwind Traders")});
        QCOMPARE(projects->rows().size(), 2);

        for (const ProjectPtr& project : all<Project>(s->context())) {
            QCOMPARE(project->client(), northwind);
            (project->name() == QStringLiteral("Website") ? website : brand) = project;
        }
        QVERIFY(website && brand);
        QCOMPARE(brand->name(), QStringLiteral("Brand Guide"));
        QCOMPARE(brand->budgetHours(), std::optional<qint64>(20));
        QCOMPARE(website->budgetHours(), std::nullopt);
        QVERIFY(!s->context().hasChanges());
        // If the Projects screen has no getting-started card, the two sides are equal by
        // themselves. If it has one, it must show three of five steps done.
        QCOMPARE(gettingStarted() ? gettingStarted()->subtitle() : QStringLiteral("3 of 5 done"),
                 QStringLiteral("3 of 5 done"));
    }

    // Monday from the tray: start, switch, notes, stop, continue.
    void trackingFromThePanel()
    {
        // Monday 9:00. A click on a start row begins an entry at the clock's current time.
        clock.set(at(7, 9));
        MenuBarPanel* panel = s->openPanel();
        settle();
        QVERIFY(panelRow(QStringLiteral("Website")) && panelRow(QStringLiteral("Brand Guide")));

        QTest::mouseClick(panelRow(QStringLiteral("Website")), Qt::LeftButton);
        settle();
        const TimeEntryPtr first = s->timer.running();
        QVERIFY(first);
        QCOMPARE(first->project(), website);
        QCOMPARE(first->start(), at(7, 9));
        // The running entry shows in three places: the panel's card, the tray symbol and the
        // sidebar's mini timer.
        QVERIFY(panel->runningCard());
        QCOMPARE(panel->runningCard()->projectLine(), QStringLiteral("Website"));
        QCOMPARE(s->tray->label()->symbolName(), QStringLiteral("record.circle"));
        QTRY_VERIFY(s->window->mainView()->sidebar()->miniTimerCard());
        QCOMPARE(s->window->mainView()->sidebar()->miniTimerCard()->title(), QStringLiteral("Website"));

        // Switch: the first entry ends at the time of the switch.
        clock.set(at(7, 10, 30));
        QTest::mouseClick(panelRow(QStringLiteral("Brand Guide")), Qt::LeftButton);
        settle();
        QCOMPARE(first->end(), std::optional<Instant>(at(7, 10, 30)));
        // A new entry on Brand Guide is now the running one.
        const TimeEntryPtr second = s->timer.running();
        QCOMPARE(second->project(), brand);
        QTRY_COMPARE(s->window->mainView()->sidebar()->miniTimerCard()->title(), QStringLiteral("Brand Guide"));

        // Notes typed into the running card; Return saves them.
        QTest::keyClicks(panel->runningCard()->notesField(), QStringLiteral("Logo sketches"));
        QTest::keyClick(panel->runningCard()->notesField(), Qt::Key_Return);
        // Return saves the notes to the store at once, so no changes are pending.
        QCOMPARE(second->notes(), QStringLiteral("Logo sketches"));
        QVERIFY(!s->context().hasChanges());

        clock.set(at(7, 11, 30));
        QTest::mouseClick(panel->runningCard()->stopButton(), Qt::LeftButton);
        settle();
        QVERIFY(!s->timer.running());
        QCOMPARE(second->end(), std::optional<Instant>(at(7, 11, 30)));
        QCOMPARE(s->tray->label()->symbolName(), QStringLiteral("clock"));
        // After a stop, the panel offers to continue the last entry, titled with its project and
        // showing its notes.
        QVERIFY(panel->continueRow());
        QCOMPARE(panel->continueRow()->title(), QStringLiteral("Continue Brand Guide"));
        QCOMPARE(panel->continueRow()->detail(), QStringLiteral("Logo sketches"));

        clock.set(at(7, 12));
        // The click is given an explicit point inside the row instead of the row's centre.
        QTest::mouseClick(panel->continueRow(), Qt::LeftButton, {}, QPoint(20, 20));
        settle();
        // Continuing makes a new entry rather than reopening the stopped one: the same project and
        // notes, starting at 12:00.
        const TimeEntryPtr third = s->timer.running();
        QVERIFY(third && third != second);
        QCOMPARE(third->project(), brand);
        QCOMPARE(third->notes(), QStringLiteral("Logo sketches"));
        QCOMPARE(third->start(), at(7, 12));
        // Three entries: Website 9:00 to 10:30, Brand Guide 10:30 to 11:30, and the Brand Guide
        // entry running since 12:00.
        QCOMPARE(all<TimeEntry>(s->context()).size(), size_t(3));
        QVERIFY(!s->context().hasChanges());
    }

    // The computer sleeps for two hours inside the running entry; "Discard" cuts the sleep out.
    void sleepAndDiscard()
    {
        MenuBarPanel* panel = s->openPanel();
        const TimeEntryPtr running = s->timer.running();
        QVERIFY(running);
        // The watcher belongs to the timer. Emitting its signals here plays a sleep from 13:00 to
        // 15:00 in the middle of the running entry.
        SleepWatcher* watcher = s->timer.sleepWatcher();
        QVERIFY(watcher);
        clock.set(at(7, 13));
        Q_EMIT watcher->willSleep();
        clock.set(at(7, 15));
        Q_EMIT watcher->didWake();
        settle();

        // The answer rebuilds the panel's card, which may delete the prompts with it.
        QPointer<AwayPrompt> prompt = panel->findChild<AwayPrompt*>();
        QVERIFY(prompt);
        QTRY_VERIFY(prompt->isVisible());
        // The timesheet's prompt may be absent, so it is not required; after the answer it is only
        // checked to be gone or hidden.
        QPointer<AwayPrompt> timesheetPrompt = s->window->mainView()->screen()->findChild<AwayPrompt*>();
        QTest::mouseClick(prompt->discardButton(), Qt::LeftButton);
        settle();
        QVERIFY(!prompt || !prompt->isVisible());
        QVERIFY(!timesheetPrompt || !timesheetPrompt->isVisible());
        // Discarding clears the recorded away interval.
        QVERIFY(s->timer.awayIntervals().isEmpty());

        // The entry ends at the sleep; the same work goes on from the wake.
        QCOMPARE(running->end(), std::optional<Instant>(at(7, 13)));
        const TimeEntryPtr resumed = s->timer.running();
        QVERIFY(resumed && resumed != running);
        QCOMPARE(resumed->start(), at(7, 15));
        QCOMPARE(resumed->project(), brand);
        QCOMPARE(resumed->notes(), QStringLiteral("Logo sketches"));

        clock.set(at(7, 16));
        QTest::mouseClick(panel->runningCard()->stopButton(), Qt::LeftButton);
        settle();
        QVERIFY(!s->timer.running());
        QVERIFY(!s->context().hasChanges());
        // Monday: 9:00–10:30, 10:30–11:30, 12:00–13:00 and 15:00–16:00.
        QCOMPARE(s->timer.todaySeconds(berlin), 4.5 * 3600);
        // Closes the panel so the next step starts from the main window.
        s->tray->togglePanel();
    }

    // Tuesday evening in the timesheet: one entry edited, one moved, one duplicated to today and
    // one deleted; the filters, the statistics and the chart follow.
    void timesheetEdits()
    {
        // Tuesday 8 December, 17:00, so Monday's entries now sit under "Yesterday".
        clock.set(at(8, 17));
        go(SidebarItem::timesheet);
        auto* view = shown<TimesheetView>();
        QVERIFY(view);
        settle();
        // Four entries: the three started from the panel plus the one resumed at the wake.
        auto entries = s->entriesNewestFirst();
        QCOMPARE(entries.size(), size_t(4));
        // Newest first: Brand Guide 15:00, 12:00, 10:30, then Website 9:00.
        const TimeEntryPtr afterSleep = entries[0];
        const TimeEntryPtr beforeSleep = entries[1];
        // entries[2], Brand Guide from 10:30 to 11:30, is left untouched by this step.
        const TimeEntryPtr morning = entries[3];
        QCOMPARE(morning->project(), website);
        QCOMPARE(view->dayCards().size(), size_t(1));
        QCOMPARE(view->dayCards().front()->titleText(), QStringLiteral("Yesterday"));
        // 4.5 hours at the client's $95 rate is $427.50.
        checkTimesheetAgrees(view, 4.5, 4, QStringLiteral("$427.50"),
                             {QStringLiteral("Brand Guide"), QStringLiteral("Website")});

        // Edited: a double click opens it; notes and a one-hour chip.
        QTest::mouseDClick(scrollToRow(view, morning), Qt::LeftButton, {}, QPoint(40, 10));
        QTRY_VERIFY(view->editor());
        EntryEditor* editor = view->editor();
        QCOMPARE(editor->entry(), morning);
        QTest::keyClicks(editor->notesField(), QStringLiteral("Homepage wireframe"));
        // The 60-minute chip keeps the start and sets the end an hour later, so 9:00 to 10:30
        // becomes 9:00 to 10:00.
        editor->durationChip(60)->click();
        QTest::mouseClick(editor->defaultButton(), Qt::LeftButton);
        QTRY_VERIFY(!view->editor());
        QCOMPARE(morning->end(), std::optional<Instant>(at(7, 10)));
        QCOMPARE(morning->notes(), QStringLiteral("Homepage wireframe"));
        QVERIFY(!s->context().hasChanges());
        settle();
        QCOMPARE(scrollToRow(view, morning)->notesText(), QStringLiteral("Homepage wireframe"));

        // Moved: the afternoon's Brand Guide entry belonged to the website.
        {
            QVERIFY(scrollToRow(view, afterSleep));
            // The context menu is built directly rather than popped up, and the unique_ptr deletes
            // it at the end of the block.
            std::unique_ptr<QMenu> menu(cardOf(view, afterSleep)->makeContextMenu(afterSleep));
            // Move to Project is a submenu listing the projects, and Website is picked from it.
            QMenu* move = actionStarting(menu.get(), QStringLiteral("Move to Project"))->menu();
            QAction* target = actionStarting(move, QStringLiteral("Website"));
            QVERIFY(target);
            target->trigger();
        }
        QCOMPARE(afterSleep->project(), website);
        QVERIFY(!s->context().hasChanges());
        settle();

        // Duplicated to today at its own time of day.
        {
            QVERIFY(scrollToRow(view, morning));
            std::unique_ptr<QMenu> menu(cardOf(view, morning)->makeContextMenu(morning));
            // Duplicate to Today keeps the time of day: Monday's 9:00 to 10:00 becomes 9:00 to
            // 10:00 on Tuesday.
            actionStarting(menu.get(), QStringLiteral("Duplicate to Today"))->trigger();
        }
        settle();
        const TimeEntryPtr copy = s->entriesNewestFirst().front();
        QVERIFY(copy != morning);
        QCOMPARE(copy->start(), at(8, 9));
        QCOMPARE(copy->end(), std::optional<Instant>(at(8, 10)));
        QCOMPARE(copy->project(), website);
        QCOMPARE(copy->notes(), QStringLiteral("Homepage wireframe"));
        // The copy adds a second day card, Today, above Yesterday.
        QCOMPARE(view->dayCards().size(), size_t(2));
        QCOMPARE(view->dayCards().front()->titleText(), QStringLiteral("Today"));

        // Deleted: selected by a click, Delete, confirmed. (The offscreen platform leaves no
        // window active once a sheet closes; a desktop gives the main window back.)
        s->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s->window.get()));
        QTest::mouseClick(scrollToRow(view, beforeSleep), Qt::LeftButton, {}, QPoint(40, 10));
        // A single click selects just that entry, identified by its persistent ID.
        QCOMPARE(view->model().selection(), EntryIds{beforeSleep->persistentModelID()});
        // The key is sent to the scroll area, which takes focus for the list.
        view->scrollArea()->setFocus();
        QTest::keyClick(view->scrollArea(), Qt::Key_Delete);
        QVERIFY(view->deleteConfirmation());
        QCOMPARE(view->deleteConfirmation()->title(), QStringLiteral("Delete this entry?"));
        view->deleteConfirmation()->actionButton()->click();
        // Either the entry is marked deleted or it no longer has a context; either form counts as
        // deleted.
        QVERIFY(beforeSleep->isDeleted() || !beforeSleep->modelContext());
        QVERIFY(!s->context().hasChanges());
        // Four again: one copy added and one entry deleted.
        QCOMPARE(all<TimeEntry>(s->context()).size(), size_t(4));

        // Website 9–10 and 15–16 on Monday and 9–10 today, Brand Guide 10:30–11:30.
        checkTimesheetAgrees(view, 4, 4, QStringLiteral("$380.00"),
                             {QStringLiteral("Brand Guide"), QStringLiteral("Website")});

        // The project filter.
        CapsuleMenuButton* projectMenu = view->filterBar()->projectMenu();
        QAction* websiteOnly = actionStarting(projectMenu->menu(), QStringLiteral("Website"));
        QVERIFY(websiteOnly);
        websiteOnly->trigger();
        // Only Website remains: 9 to 10 and 15 to 16 on Monday, and 9 to 10 on Tuesday. That is 3
        // hours, or $285.00.
        QCOMPARE(view->model().projectFilter(), website);
        checkTimesheetAgrees(view, 3, 3, QStringLiteral("$285.00"), {QStringLiteral("Website")});

        // The search, on top of it.
        QTest::keyClicks(view->filterBar()->searchPill()->field(), QStringLiteral("logo"));
        // The lower-case search is expected to match "Logo sketches". Within Website, only the
        // afternoon entry moved from Brand Guide carries those notes, so the result is 1 hour,
        // $95.00.
        checkTimesheetAgrees(view, 1, 1, QStringLiteral("$95.00"), {QStringLiteral("Website")});

        // Clear resets both the project filter and the search.
        QTest::mouseClick(view->filterBar()->clearButton(), Qt::LeftButton);
        QCOMPARE(view->model().projectFilter(), nullptr);
        QCOMPARE(view->model().search(), QString());
        checkTimesheetAgrees(view, 4, 4, QStringLiteral("$380.00"),
                             {QStringLiteral("Brand Guide"), QStringLiteral("Website")});
    }

    // Wednesday: the client card's "Invoice Unbilled Time…" makes the draft; its dates and notes
    // change in the detail pane.
    void invoiceFromTheClientCard()
    {
        // Wednesday 9 December, 10:00.
        clock.set(at(9, 10));
        go(SidebarItem::clients);
        auto* clients = shown<ClientsView>();
        QVERIFY(clients);
        settle();
        QTRY_VERIFY(clients->cardFor(northwind));
        QVERIFY(clients->cardFor(northwind)->invoiceButton());
        {
            // The card's menu is built and its action triggered, then the menu is deleted by hand.
            // Deleting through a null QPointer does nothing if the menu has already gone.
            QPointer<QMenu> menu = clients->makeCardMenu(northwind);
            QAction* action = actionStarting(menu, QStringLiteral("Invoice Unbilled Time…"));
            QVERIFY(action);
            action->trigger();
            delete menu.data();
        }
        // The sheet comes from the environment's invoice-sheet callback, so it casts to
        // NewInvoiceSheet.
        auto* sheet = qobject_cast<NewInvoiceSheet*>(clients->openInvoiceSheet());
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->form().client(), northwind);
        // The draft takes all four unbilled entries: 4 hours at 9500 cents is 38000 cents. The
        // first number of 2026 is INV-2026-001.
        QCOMPARE(sheet->form().previewEntries().size(), size_t(4));
        QCOMPARE(sheet->form().pricing().totalCents, qint64(38000));
        QCOMPARE(sheet->form().nextNumberText(), QStringLiteral("INV-2026-001"));
        QTest::mouseClick(sheet->defaultButton(), Qt::LeftButton);

        // The window moves to the invoices, the new draft selected.
        auto* invoices = shown<InvoicesView>();
        QVERIFY(invoices);
        const auto stored = all<Invoice>(s->context());
        QCOMPARE(stored.size(), size_t(1));
        invoice = stored.front();
        QCOMPARE(invoice->number(), QStringLiteral("INV-2026-001"));
        QCOMPARE(invoice->client(), northwind);
        QCOMPARE(invoice->status(), InvoiceStatus::draft);
        QCOMPARE(invoice->entries().size(), size_t(4));
        // Each entry is stamped with the client's 9500-cent rate when it joins the invoice.
        for (const TimeEntryPtr& entry : invoice->entries())
            QCOMPARE(entry->billedRateCents(), std::optional<qint64>(9500));
        QVERIFY(!s->context().hasChanges());
        QCOMPARE(invoices->selection(), std::optional(invoice->persistentModelID()));
        QTRY_VERIFY(invoices->detailView());
        InvoiceDetailView* detail = invoices->detailView();
        QCOMPARE(detail->invoice(), invoice);

        // A day later issued, two weeks later due.
        const Instant issued = invoice->issueDate() + 86400;
        const Instant due = invoice->dueDate() + 14 * 86400;
        // Setting the picker's value and then emitting valueEdited plays a user's pick. The
        // invoice is checked right after for the new dates.
        detail->details()->issuedPicker()->setValue(issued);
        Q_EMIT detail->details()->issuedPicker()->valueEdited(issued);
        detail->details()->duePicker()->setValue(due);
        Q_EMIT detail->details()->duePicker()->valueEdited(due);
        QCOMPARE(invoice->issueDate(), issued);
        QCOMPARE(invoice->dueDate(), due);
        // Notes typed into the pane reach the invoice as they are typed.
        QTest::keyClicks(detail->notes()->field(),
                         QStringLiteral("Thank you for the brief. Payable by bank transfer."));
        QCOMPARE(invoice->notes(), QStringLiteral("Thank you for the brief. Payable by bank transfer."));
        settle();
        QVERIFY(!s->context().hasChanges());
    }

    // The PDF exported, read back with the poppler tools; then sent, then paid.
    void pdfSentAndPaid()
    {
        auto* invoices = shown<InvoicesView>();
        QVERIFY(invoices);
        InvoiceDetailView* detail = invoices->detailView();
        QVERIFY(detail);
        // The save panel answers with this path.
        const QString pdf = QDir::home().filePath(QStringLiteral("Northwind INV-2026-001.pdf"));
        s->desktop.answer = pdf;
        // Exported by its key, right after coming to the section by the sidebar.
        s->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s->window.get()));
        // Focus sits on the sidebar's Invoices row, and Ctrl+E is still expected to export the
        // selected invoice.
        s->window->mainView()->sidebar()->row(SidebarItem::invoices)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(detail->error(), std::nullopt);
        // The exported file is opened exactly once, through the desktop services.
        QCOMPARE(s->desktop.openedFiles, QStringList{pdf});
        QVERIFY(QFile::exists(pdf));
        // Besides the chosen file, a copy is kept at the renderer's own path for this invoice
        // number.
        QVERIFY(QFile::exists(InvoicePDFRenderer::invoiceCopyPath(invoice->number())));

        // One page of 612 × 792 points, which is the US Letter size.
        QCOMPARE(PopplerTools::pageSizes(pdf), QStringList{QStringLiteral("612 x 792")});
        const QString text = PopplerTools::pageText(pdf, 1);
        // Each expected text must appear in the extracted page text; on failure the message lists
        // the whole text.
        for (const QString& expected :
             {QStringLiteral("INV-2026-001"), QStringLiteral("Pell & Wick Design"), QStringLiteral("Northwind Traders"),
              QStringLiteral("Website"), QStringLiteral("Brand Guide"), QStringLiteral("$380.00"),
              QStringLiteral("Thank you for the brief. Payable by bank transfer.")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));

        QCOMPARE(detail->nextStepButton()->text(), QStringLiteral("Mark Sent"));
        QTest::mouseClick(detail->nextStepButton(), Qt::LeftButton);
        QCOMPARE(invoice->status(), InvoiceStatus::sent);
        // Sent: the dates are what the client got.
        QVERIFY(!detail->details()->issuedPicker()->isEnabled());
        QVERIFY(!s->context().hasChanges());

        // Friday 11 December, 16:00.
        clock.set(at(11, 16));
        QCOMPARE(detail->nextStepButton()->text(), QStringLiteral("Mark Paid"));
        QTest::mouseClick(detail->nextStepButton(), Qt::LeftButton);
        QCOMPARE(invoice->status(), InvoiceStatus::paid);
        // The payment is dated by the system clock, not the journey's.
        QVERIFY(invoice->paidAt());
        QVERIFY(!s->context().hasChanges());
        // The paid filter finds the one invoice, and the filter is then set back to all.
        invoices->setFilter(InvoiceList::StatusFilter::paid);
        QCOMPARE(invoices->filteredInvoices().size(), size_t(1));
        invoices->setFilter(InvoiceList::StatusFilter::all);

        // Everything set up: the getting-started card is gone; nothing is left to invoice.
        go(SidebarItem::clients);
        auto* clients = shown<ClientsView>();
        QVERIFY(clients);
        settle();
        QTRY_VERIFY(clients->cardFor(northwind));
        // With every entry invoiced, the card offers no invoice button, and its last-invoice line
        // starts with the number.
        QVERIFY(!clients->cardFor(northwind)->invoiceButton());
        QVERIFY(clients->cardFor(northwind)->lastInvoiceText().startsWith(QStringLiteral("INV-2026-001")));
    }

    // The backup from the settings, restored into an empty library elsewhere: the same records.
    void backupRestoredElsewhere()
    {
        // Shows the settings view made in firstStart again.
        s->showSettings();
        GeneralSettings* general = s->settings->generalSettings();
        const QString backup = QDir::home().filePath(QStringLiteral("Pellwick Backup.json"));
        s->desktop.answer = backup;
        // Export writes the backup to the path the save panel answers with and sets no import
        // message.
        clickDataButton(general, QStringLiteral("exportBackup"));
        QCOMPARE(general->importMessage(), std::nullopt);
        QVERIFY(readFile(backup).contains("INV-2026-001"));

        // Another computer: an empty library, preferences and profile of its own.
        QTemporaryDir elsewhere;
        // A store in a temporary folder with its own preferences file, so nothing is shared with
        // the main session's library or profile.
        const QString otherStore = elsewhere.filePath(QStringLiteral("Pellwick.store"));
        {
            auto container = ModelContainer::open(otherStore);
            Preferences preferences(elsewhere.filePath(QStringLiteral("Pellwick.conf")));
            ProfileStore profiles(preferences);
            TestDesktopServices desktop;
            desktop.answer = backup;
            SettingsView settings(profiles, container->mainContext(), preferences, desktop);
            settings.show();
            // Restore reads the backup named by this block's own desktop answer.
            clickDataButton(settings.generalSettings(), QStringLiteral("restoreBackup"));
            QCOMPARE(settings.generalSettings()->importMessage(),
                     std::optional<QString>(QStringLiteral("Restored 1 clients and 1 invoices.")));
            // Restoring leaves nothing unsaved in the other store.
            QVERIFY(!container->mainContext().hasChanges());
            QCOMPARE(describeLibrary(container->mainContext()), describeLibrary(s->context()));
            QCOMPARE(profiles.profile().name, QStringLiteral("Pell & Wick Design"));
            // The same backup again, byte for byte.
            const Instant moment = clock.now();
            // Both backups are made at the same moment, so any difference in bytes would come from
            // the records or the profile.
            QCOMPARE(BackupExporter::encodeBackup(
                         BackupExporter::makeBackup(container->mainContext(), profiles.profile(), moment)),
                     BackupExporter::encodeBackup(
                         BackupExporter::makeBackup(s->context(), s->profiles.profile(), moment)));
        }
        // What was restored is on disk there.
        auto reopened = ModelContainer::open(otherStore);
        QCOMPARE(describeLibrary(reopened->mainContext()), describeLibrary(s->context()));
        s->settings->close();
    }

    // The week's CSV from the timesheet, imported back: every row is already there.
    void csvRoundTrip()
    {
        go(SidebarItem::timesheet);
        auto* view = shown<TimesheetView>();
        QVERIFY(view);
        settle();
        const QString csv = QDir::home().filePath(QStringLiteral("Pellwick Timesheet.csv"));
        s->desktop.answer = csv;
        QTest::mouseClick(view->exportButton(), Qt::LeftButton);
        // Lines end in CRLF, and empty parts are skipped so a trailing line break adds no line.
        const QStringList lines = QString::fromUtf8(readFile(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // A header and the four entries.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QStringLiteral("Date,Start,End,Client,Project,Notes,Hours"));
        // Each row gives the start and end with December's Berlin offset, +01:00, and the hours
        // with two decimals.
        QVERIFY(lines.contains(QStringLiteral("2026-12-08,2026-12-08T09:00:00+01:00,2026-12-08T10:00:00+01:00,"
                                              "Northwind Traders,Website,Homepage wireframe,1.00")));

        const QStringList before = describeLibrary(s->context());
        s->showSettings();
        // The same file is imported again: each row matches an entry already in the store and is
        // skipped.
        clickDataButton(s->settings->generalSettings(), QStringLiteral("importCSV"));
        QCOMPARE(s->settings->generalSettings()->importMessage(),
                 std::optional<QString>(QStringLiteral("Imported 0 entries. Skipped 4 already imported.")));
        QCOMPARE(describeLibrary(s->context()), before);
        s->settings->close();
    }

    // A Toggl Track detailed report: the known client's project takes its row, the new client
    // comes in with its project, and both show in the timesheet.
    void togglReportImported()
    {
        // The report is written to the home folder and picked through the same open-panel answer.
        const QString report = QDir::home().filePath(QStringLiteral("Toggl_Track_detailed_report.csv"));
        writeFile(report,
                  "\xEF\xBB\xBF\"User\",\"Email\",\"Client\",\"Project\",\"Task\",\"Description\",\"Billable\","
                  "\"Start date\",\"Start time\",\"End date\",\"End time\",\"Duration\",\"Tags\"\n"
                  "\"Sam Lee\",\"sam@example.com\",\"Northwind Traders\",\"Website\",\"\",\"Accessibility pass\","
                  "\"Yes\",\"2026-12-10\",\"13:00:00\",\"2026-12-10\",\"14:30:00\",\"01:30:00\",\"\"\n"
                  "\"Sam Lee\",\"sam@example.com\",\"Blue Harbor\",\"Brochure\",\"\",\"Layout review\",\"Yes\","
                  "\"2026-12-10\",\"15:00:00\",\"2026-12-10\",\"16:00:00\",\"01:00:00\",\"print\"\n");
        s->desktop.answer = report;
        s->showSettings();
        clickDataButton(s->settings->generalSettings(), QStringLiteral("importCSV"));
        // One row joins the known Northwind Traders' Website project. The other brings in the new
        // client Blue Harbor with its Brochure project, and the message names that client.
        QCOMPARE(s->settings->generalSettings()->importMessage(),
                 std::optional<QString>(QStringLiteral(
                     "Imported 2 entries. New clients: Blue Harbor \u2014 set their rates in Clients.")));
        s->settings->close();
        QVERIFY(!s->context().hasChanges());
        QCOMPARE(all<Client>(s->context()).size(), size_t(2));
        QCOMPARE(all<Project>(s->context()).size(), size_t(3));
        // Clients 1 + 1, projects 2 + 1, entries 4 + 2.
        QCOMPARE(all<TimeEntry>(s->context()).size(), size_t(6));
        // Website had three entries, and the imported one makes four.
        QCOMPARE(website->entries().size(), size_t(4));

        auto* view = shown<TimesheetView>();

        QVERIFY(view);
        settle();
        // The clock still stands at Friday 11 December, so the imported entries of the 10th form
        // the top card, Yesterday, with two rows.
        QCOMPARE(view->dayCards().front()->titleText(), QStringLiteral("Yesterday"));
        QCOMPARE(view->dayCards().front()->rows().size(), size_t(2));
        // No filter from earlier steps remains, so all six entries pass.
        QCOMPARE(view->model().filteredEntries().size(), size_t(6));
    }

    // Quit with a timer running; the next start finds everything where it was, first through the
    // program's own start-up, then through the same windows.
    void quitAndStartAgain()
    {
        // Friday 17:00, with Website started from the panel.
        clock.set(at(11, 17));
        MenuBarPanel* panel = s->openPanel();
        settle();
        QTest::mouseClick(panelRow(QStringLiteral("Website")), Qt::LeftButton);
        settle();
        QVERIFY(s->timer.running());
        QTest::keyClicks(panel->runningCard()->notesField(), QStringLiteral("Release notes"));
        // Typed, not yet saved: the quit saves it.
        QVERIFY(s->context().hasChanges());
        // Invoices is the last section shown before quitting, so the next start is expected to
        // come back to it.
        go(SidebarItem::invoices);
        shown<InvoicesView>();

        // The library is described after the notes were typed, so the comparison after restarting
        // shows that the quit saved them.
        const QStringList library = describeLibrary(s->context());
        s->quit();
        s.reset();
        // The held records belong to the closed session's store, and they are dropped before any
        // new store opens.
        northwind.reset();
        website.reset();
        brand.reset();
        invoice.reset();

        {
            // The program's own start-up, built from a bare command line, must read the same
            // library, running entry, notes and profile. It is destroyed at the end of the block.
            PellwickApp app(LaunchOptions({QStringLiteral("pellwick")}, {}));
            QCOMPARE(describeLibrary(app.sharedModelContainer().mainContext()), library);
            QVERIFY(app.timer().running());
            QCOMPARE(app.timer().running()->notes(), QStringLiteral("Release notes"));
            QCOMPARE(app.profiles().profile().name, QStringLiteral("Pell & Wick Design"));
        }

        // Half an hour later, a new Session opens the same files, as a second launch would.
        clock.set(at(11, 17, 30));
        s = std::make_unique<Session>(clock);
        s->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s->window.get()));
        QCOMPARE(describeLibrary(s->context()), library);
        // Seen once: no welcome pages; the section last shown comes back.
        QVERIFY(runQueuedWork());
        QVERIFY(!s->window->mainView()->welcomeSheet());
        auto* invoices = shown<InvoicesView>();
        QVERIFY(invoices);
        QCOMPARE(invoices->filteredInvoices().size(), size_t(1));
        QCOMPARE(invoices->filteredInvoices().front()->status(), InvoiceStatus::paid);
        // The running entry is adopted and ticks on.
        const TimeEntryPtr running = s->timer.running();
        QVERIFY(running);
        // The adopted entry keeps its 17:00 start from before the quit.
        QCOMPARE(running->start(), at(11, 17));
        QCOMPARE(running->project()->name(), QStringLiteral("Website"));
        QVERIFY(s->timer.isTicking());
        QTRY_VERIFY(s->window->mainView()->sidebar()->miniTimerCard());
        QCOMPARE(s->tray->label()->symbolName(), QStringLiteral("record.circle"));
        MenuBarPanel* again = s->openPanel();
        QVERIFY(again->runningCard());
        // The notes typed before quitting are back in the panel's running card.
        QCOMPARE(again->runningCard()->notesField()->text(), QStringLiteral("Release notes"));
        QCOMPARE(s->profiles.profile().name, QStringLiteral("Pell & Wick Design"));
    }
};

QTEST_MAIN(JourneyTest)
#include "tst_journey.moc"
