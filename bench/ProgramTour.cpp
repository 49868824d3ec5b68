/*
 * Runs in a child process and takes the program through a fixed sequence of steps on a generated
 * library. It prints a tab-separated row line per measured step and a value line per single
 * figure, which ProgramTable collects. Tour wraps one StallMeter: each measured step rests until
 * the program settles, restarts the meter, runs the step and waits for it to settle again.
 * TourClock replaces the program's clock before start-up, and FilePanelAnswer fills in file panels
 * so that export and restore steps run unattended. runChild picks either the tour or the restore
 * of the backup the tour wrote.
 */
#include "ProgramTour.h"

#include "LibraryGenerator.h"
#include "ProgramChild.h"
#include "StallMeter.h"
#include "app/GeneralSettings.h"
#include "app/MainView.h"
#include "app/MainWindow.h"
#include "app/MenuBarExtra.h"
#include "app/MenuBarWindow.h"
#include "app/PellwickApp.h"
#include "app/SettingsView.h"
#include "clients/ProjectsView.h"
#include "exchange/AutoBackup.h"
#include "invoices/InvoiceDetailView.h"
#include "invoices/InvoiceNotesSection.h"
#include "invoices/InvoicesView.h"
#include "menubar/MenuBarPanel.h"
#include "menubar/RunningCard.h"
#include "model/ModelContainer.h"
#include "model/SystemClock.h"
#include "model/TimerService.h"
#include "timesheet/FilterBar.h"
#include "timesheet/TimesheetView.h"
#include "ui/ConfirmationDialog.h"
#include "ui/GrowingTextEdit.h"
#include "ui/SearchPill.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// What a step may take at most before the tour goes on, and how long a step is followed once its
// work is done: a click's animations take about a third of a second.
constexpr int stepLimitMs = 600'000;
// rest waits with half of this tail; measured steps wait with all of it.
constexpr int tailMs = 400;

double processCpuMs()
{
    // std::clock counts the processor time of the whole process, not only that of the main thread.
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// The program's clock: just after the library's newest entry, moving on with real time and with
// the minutes the tour lets pass between clicks (so no entry is under a second and deleted).
struct TourClock
{
    // These are static so the override lambda reads them without capturing; each click adds 60 to
    // skipped to move the clock on a minute.
    static inline Instant base = 0;
    static inline double skipped = 0;
    static inline QElapsedTimer real;

    static void install(Instant start)
    {
        base = start;
        real.start();
        // The time is base plus the skipped seconds plus the real seconds since install: 30 s in,
        // after two clicks, it is base + 120 + 30.
        SystemClock::setOverride([] { return base + skipped + double(real.nsecsElapsed()) / 1e9; });
    }
};

// Answers the next file panel with `path` once it is on screen; `beforeAccept` runs first.
class FilePanelAnswer : public QObject
{
public:
    FilePanelAnswer(QString path, std::function<void()> beforeAccept)
        : m_path(std::move(path)), m_beforeAccept(std::move(beforeAccept))
    {
        // An application-wide filter sees the panel's Show whoever opens it, and destroying this
        // object ends the watch if no panel appears.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* panel = qobject_cast<QFileDialog*>(watched);
        if (panel && event->type() == QEvent::Show) {
            // The filter is removed at the first file panel, so one answer serves one panel.
            qApp->removeEventFilter(this);
            m_beforeAccept();
            // Queued, so that the selection and accept happen after the Show event has been
            // handled. Because the panel is the context object, the call is dropped if the panel
            // is destroyed first.
            QTimer::singleShot(0, panel, [panel, path = m_path] {
                panel->selectFile(path);
                static_cast<QDialog*>(panel)->accept();
            });
        }
        // Never consumes the event, so the panel shows as usual.
        return false;
    }

private:
    QString m_path;
    std::function<void()> m_beforeAccept;
};

class Tour
{
public:
    explicit Tour(PellwickApp& program) : m_program(program) {}

    // Waits, unmeasured, until the program has settled.
    void rest()
    {
        m_meter.start();
        // documentsMade goes to the meter as the condition, together with half the tail and the
        // step limit.
        m_meter.runUntilSettled([this] { return documentsMade(); }, tailMs / 2, stepLimitMs);
        m_meter.stop();
    }

    // One step from rest until it has settled, printed under `label`.
    void measure(const QString& label, const std::function<void()>& step)
    {
        // Resting first keeps leftover work from the previous step out of this step's figures.
        rest();
        m_meter.start();
        step();
        m_meter.runUntilSettled([this] { return documentsMade(); }, tailMs, stepLimitMs);
        m_meter.stop();
        print(label);
    }

    void print(const QString& label) const
    {
        // The four figures ProgramTable expects as rowFigures: the longest gap in wall and
        // processor time, the first burst, and all busy processor time.
        std::printf("row\t%s\t%.3f\t%.3f\t%.3f\t%.3f\n", qPrintable(label), m_meter.longestWallMs, m_meter.longestCpuMs,
                    m_meter.firstBurstCpuMs, m_meter.busyCpuMs);
        std::fflush(stdout);
    }

    static void value(const QString& label, double number)
    {
        std::printf("value\t%s\t%.3f\n", qPrintable(label), number);
        std::fflush(stdout);
    }

    StallMeter& meter() { return m_meter; }

    MainView& mainView() const { return *m_program.mainWindow().mainView(); }
    template <class View>
    View* screen() const
    {
        // nullptr when the main view shows another kind of screen.
        return qobject_cast<View*>(mainView().screen());
    }
    TimerService& timer() const { return m_program.timer(); }
    MenuBarPanel& panel() const { return *m_program.menuBarExtra()->panel(); }

    // The invoice pane, when shown, has its newest document.
    bool documentsMade() const
    {
        const auto* invoices = screen<InvoicesView>();
        const InvoiceDetailView* pane = invoices ? invoices->detailView() : nullptr;
        // True whenever the Invoices screen or its pane is not shown, so other screens never wait
        // on documents.
        return !pane || !pane->isMakingDocument();
    }

    void switchTo(SidebarItem section, const QString& label)
    {
        const auto go = [this, section] { m_program.screenEnvironment().navigate(section); };
        // An empty label makes the switch unmeasured, with only a rest after it.
        if (label.isEmpty()) {
            go();
            rest();
        } else {
            measure(label, go);
        }
    }

    void hideWindow()
    {
        m_program.mainWindow().close();
        rest();
    }

    void showWindow()
    {
        m_program.showMainWindow();
        rest();
    }

    // The tray panel as a click on the tray item opens it; showing the main window closes it.
    void openPanel()
    {
        MenuBarWindow* window = m_program.menuBarExtra()->panelWindow();
        // Opens the panel at a one-pixel rectangle; a panel that is already open is left alone.
        if (!window->isVisible())
            window->open(QRect(QPoint(1000, 0), QSize(1, 1)));
    }

    // Start, switch, stop, continue and stop again in the open panel, ProgramTour::clickRounds
    // times, a minute apart.
    void clicks(const QString& state)
    {
        openPanel();
        rest();
        // The two most recent projects: start uses the first and switch uses the second.
        const std::vector<ProjectPtr> projects = timer().recentProjects(2);
        const auto click = [this, &state](const QString& name, const std::function<void()>& action) {
            TourClock::skipped += 60;
            measure(state + QStringLiteral(": ") + name, action);
        };
        for (int round = 0; round < ProgramTour::clickRounds; ++round) {
            // A timer still running, as after the first click after launch, is stopped unmeasured,
            // so each round starts idle.
            if (timer().running()) {
                TourClock::skipped += 60;
                panel().runningCard()->stopFromCard();
                rest();
            }
            click(QStringLiteral("start"), [&] { panel().startProject(projects[0]); });
            click(QStringLiteral("switch"), [&] { panel().startProject(projects[1]); });
            // stop comes twice per round under the same label, so it collects twice the samples.
            click(QStringLiteral("stop"), [&] { panel().runningCard()->stopFromCard(); });
            click(QStringLiteral("continue"), [&] { panel().continueLastEntry(); });
            click(QStringLiteral("stop"), [&] { panel().runningCard()->stopFromCard(); });
        }
    }

    void range(const QString& label, DateRangePreset preset, std::optional<Instant> from = std::nullopt)
    {
        // Needs the Timesheet screen to be shown.
        TimesheetModel& model = screen<TimesheetView>()->model();
        const auto choose = [&model, preset, from] {
            model.setPresetSelection(preset);
            if (from)
                model.setCustomFrom(*from);
        };
        if (label.isEmpty()) {
            choose();
            rest();
            return;
        }
        // Custom days are picked after "Custom": only the day picked is measured, unless it was
        // picked before and choosing "Custom" shows it again.
        if (from && model.customFrom() != *from) {
            // Before "all time (again)" the From is already firstStart, so choosing Custom is
            // measured together with it. Before the first all-time step the From differs, so
            // Custom is chosen and rested first.
            model.setPresetSelection(preset);
            rest();
        }
        measure(label, choose);
    }

    // A file panel answered with `path`; the step until the panel and the step after it are
    // measured apart (the panel's own making is Qt's, not the program's).
    void measureAroundPanel(const QString& before, const QString& after, const QString& path,
                            const std::function<void()>& step)
    {
        rest();
        m_meter.start();
        // The answer lives for this step only, so it answers no panel opened later.
        FilePanelAnswer answer(path, [this, &before] {
            // The gap going on now is the panel being made: the figures end at the last tick.
            if (!before.isEmpty())
                print(before);
            // The meter restarts as the panel shows, so the "after" figures begin there.
            m_meter.start();
        });
        step();
        m_meter.runUntilSettled([this] { return documentsMade(); }, tailMs, stepLimitMs);
        m_meter.stop();
        // If no panel shows, the "before" row is never printed, and "after" covers the whole step.
        print(after);
    }

    // A file panel answered with `path`, unmeasured.
    void answerPanel(const QString& path, const std::function<void()>& step)
    {
        FilePanelAnswer answer(path, [] {});
        step();
        rest();
    }

    PellwickApp& program() const { return m_program; }

private:
    PellwickApp& m_program;
    StallMeter m_meter;
};

SettingsView* settingsWindow(PellwickApp& program)
{
    // Shows the settings window, then finds it among the top-level widgets; nullptr when none of
    // them is a SettingsView.
    program.showSettings(SettingsTab::lastShown);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* settings = qobject_cast<SettingsView*>(window))
            return settings;
    }
    return nullptr;
}

ProjectPtr projectNamed(ModelContext& context, const QString& name)
{
    FetchDescriptor<Project> descriptor;
    descriptor.predicate = [&name](const Project& project) { return project.name() == name; };
    const auto found = context.fetch(descriptor);
    // The first project with that name, or nullptr when there is none.
    return found.empty() ? nullptr : found.front();
}

void reportExit()
{
    // The line whose figure ProgramTable subtracts the quitting figure from.
    std::printf("exited %.3f\n", processCpuMs());
    std::fflush(stdout);
}

int runTour(int entries, const QString& backupPath)
{
    // Installed before start-up, at 600 s past libraryEnd, so the program's clock follows the tour
    // from its first reading.
    TourClock::install(LibraryGenerator::libraryEnd(entries) + 600);
    // Registered so the processor time is printed at the normal exit, after the quit and the
    // teardown.
    std::atexit(reportExit);
    const std::unique_ptr<PellwickApp> started = ProgramChild::startProgram();
    PellwickApp& program = *started;
    // The same mainWindow line as in ProgramRun; the parent adds the arrival time.
    ProgramChild::report("mainWindow", processCpuMs());
    Tour::value(QStringLiteral("peak memory after start, MB"), ProgramChild::peakResidentMB());

    Tour tour(program);
    ModelContext& context = program.sharedModelContainer().mainContext();
    tour.measure(QStringLiteral("automatic snapshot (the first check)"), [&program] {
        AutoBackup* backup = program.autoBackup();
        QEventLoop checked;
        QObject::connect(backup, &AutoBackup::checkFinished, &checked, &QEventLoop::quit);
        backup->runAutoBackupCheck();
        checked.exec();
    });
    tour.measure(QStringLiteral("open the tray panel"), [&tour] { tour.openPanel(); });
    const std::vector<ProjectPtr> recent = tour.timer().recentProjects(1);
    // A minute on, as before every click.
    TourClock::skipped += 60;
    tour.measure(QStringLiteral("first click after launch (start; Timesheet, This Week)"),
                 [&] { tour.panel().startProject(recent.front()); });
    tour.clicks(QStringLiteral("click, Timesheet This Week"));

    // now is read once, so the From of the last-365-days step is fixed from this point.
    const Instant now = SystemClock::now();
    tour.range(QStringLiteral("range: This Year"), DateRangePreset::thisYear);
    tour.range(QStringLiteral("range: last 365 days (custom From)"), DateRangePreset::custom, now - 365 * 86400.0);
    tour.range(QStringLiteral("range: all time (custom From, first time)"), DateRangePreset::custom,
               LibraryGenerator::firstStart);
    tour.range(QStringLiteral("range: This Week"), DateRangePreset::thisWeek);
    tour.range(QStringLiteral("range: all time (again)"), DateRangePreset::custom, LibraryGenerator::firstStart);
    // The search field of the Timesheet's filter bar; the letter is typed while the all-time range
    // is shown.
    SearchPill* search = tour.screen<TimesheetView>()->filterBar()->searchPill();
    tour.measure(QStringLiteral("search: one letter (all time)"),
                 [search] { search->field()->insert(QStringLiteral("a")); });
    tour.measure(QStringLiteral("search: cleared (all time)"), [search] { search->field()->clear(); });
    tour.clicks(QStringLiteral("click, Timesheet all time"));
    tour.hideWindow();
    tour.clicks(QStringLiteral("click, window hidden (Timesheet all time)"));
    tour.measure(QStringLiteral("show the window (Timesheet all time)"), [&program] { program.showMainWindow(); });
    // Back to This Week, unmeasured, before the next clicks with the window hidden.
    tour.range(QString(), DateRangePreset::thisWeek);
    tour.hideWindow();
    tour.clicks(QStringLiteral("click, window hidden (Timesheet This Week)"));
    tour.showWindow();

    tour.switchTo(SidebarItem::clients, QStringLiteral("switch to Clients"));
    tour.clicks(QStringLiteral("click, Clients"));
    tour.switchTo(SidebarItem::projects, QStringLiteral("switch to Projects"));
    tour.clicks(QStringLiteral("click, Projects"));
    tour.switchTo(SidebarItem::invoices, QStringLiteral("switch to Invoices (large invoice selected)"));
    tour.clicks(QStringLiteral("click, Invoices (large invoice in the pane)"));

    InvoicesView* invoices = tour.screen<InvoicesView>();
    const std::vector<InvoicePtr> listed = invoices->filteredInvoices();
    // The tour takes the first listed invoice as the large sent one, which the generator creates
    // last, and the second as a small one; at throws when fewer are listed.
    const InvoicePtr large = listed.at(0);
    const InvoicePtr small = listed.at(1);
    tour.measure(QStringLiteral("invoice pane: select a small invoice"),
                 [&] { invoices->setSelection(small->persistentModelID()); });
    tour.measure(QStringLiteral("invoice pane: select the large sent invoice"),
                 [&] { invoices->setSelection(large->persistentModelID()); });
    tour.measure(QStringLiteral("invoice pane: type a letter into its notes"),
                 [&] { invoices->detailView()->notes()->field()->insertPlainText(QStringLiteral("a")); });
    // The PDF is written beside the backup in the parent's temporary folder and removed after the
    // step.
    const QString pdf = QFileInfo(backupPath).absolutePath() + QStringLiteral("/large-invoice.pdf");
    // No "before" label, so only the writing after the panel is printed.
    tour.measureAroundPanel(QString(), QStringLiteral("invoice pane: export the large invoice's PDF"), pdf,
                            [&] { invoices->detailView()->exportPDF(); });
    QFile::remove(pdf);
    tour.hideWindow();
    tour.clicks(QStringLiteral("click, window hidden (Invoices)"));
    tour.showWindow();

    tour.switchTo(SidebarItem::timesheet, QStringLiteral("switch to Timesheet (This Week)"));
    // The entry the last stop ended; it is deleted through the Timesheet's commands.
    const TimeEntryPtr stopped = tour.timer().lastStoppedEntry();
    tour.measure(QStringLiteral("delete one entry (Timesheet)"),
                 [&] { tour.screen<TimesheetView>()->commands().deleteEntries({stopped->persistentModelID()}); });
    tour.switchTo(SidebarItem::projects, QString());
    const ProjectPtr largeProject = projectNamed(context, QStringLiteral("Large Project"));
    // Counted before the deletion, while the project still has its entries.
    Tour::value(QStringLiteral("entries of the project deleted"), double(largeProject->entries().size()));
    auto* projects = tour.screen<ProjectsView>();
    // confirmDelete opens the confirmation unmeasured; the measured step is the click on its
    // action button.
    projects->confirmDelete(largeProject);
    tour.measure(QStringLiteral("delete the large project (Projects)"),
                 [projects] { projects->openConfirmation()->actionButton()->click(); });

    SettingsView* settings = settingsWindow(program);
    tour.rest();
    // Two rows: the time until the save panel shows, and the writing after the panel is answered
    // with the backup path.
    tour.measureAroundPanel(QStringLiteral("backup export: until the save panel"),
                            QStringLiteral("backup export: writing the file"), backupPath,
                            [settings] { settings->generalSettings()->exportBackup(); });
    settings->close();

    tour.switchTo(SidebarItem::timesheet, QString());
    // Back to all time, unmeasured, so the memory figures below include the largest range.
    tour.range(QString(), DateRangePreset::custom, LibraryGenerator::firstStart);
    Tour::value(QStringLiteral("peak memory before the quit, MB"), ProgramChild::peakResidentMB());
    Tour::value(QStringLiteral("resident memory before the quit, MB"), ProgramChild::residentMB());
    // As the tray menu's Quit does; the save at quit and the teardown follow.
    ProgramChild::report("quitting", processCpuMs());
    // Queued, so quit runs only once exec has started the event loop; exec then returns the exit
    // code.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}

int runRestore(const QString& backupPath)
{
    const std::unique_ptr<PellwickApp> started = ProgramChild::startProgram();
    PellwickApp& program = *started;
    Tour tour(program);
    SettingsView* settings = settingsWindow(program);
    tour.rest();
    tour.measureAroundPanel(QString(), QStringLiteral("restore the backup into an empty library"), backupPath,
                            [settings] { settings->generalSettings()->restoreBackup(); });
    // The number of entries in the library after the restore.
    Tour::value(QStringLiteral("entries restored"),
                double(program.sharedModelContainer().mainContext().fetchCount<TimeEntry>()));

    // Real use after the restore: the large invoice shown, then a backup written.
    settings->close();
    tour.switchTo(SidebarItem::invoices, QString());
    InvoicesView* invoices = tour.screen<InvoicesView>();
    // Selects the first listed invoice, taken to be the large one, without measuring.
    invoices->setSelection(invoices->filteredInvoices().at(0)->persistentModelID());
    tour.rest();
    settings = settingsWindow(program);
    tour.rest();
    // again.json is written beside the backup; the panel is answered without measuring.
    tour.answerPanel(QFileInfo(backupPath).absolutePath() + QStringLiteral("/again.json"),
                     [settings] { settings->generalSettings()->exportBackup(); });
    settings->close();
    tour.rest();
    const QString after = QStringLiteral(" after restore, large invoice, backup, MB");
    Tour::value(QStringLiteral("resident") + after, ProgramChild::residentMB());
    Tour::value(QStringLiteral("peak") + after, ProgramChild::peakResidentMB());
    return 0;
}

} // namespace

int ProgramTour::runChild(const QStringList& arguments)
{
    // The tour takes the entry count and the backup path; any other first argument runs the
    // restore, with the backup path as the second argument.
    if (arguments.value(0) == QLatin1String(tourArgument))
        return runTour(arguments.value(1).toInt(), arguments.value(2));
    return runRestore(arguments.value(1));
}
