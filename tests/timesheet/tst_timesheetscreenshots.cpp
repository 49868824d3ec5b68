// Renders the timesheet's chart, entry editor and screen on the sample library, in the light and
// the dark appearance, to PNG files under PELLWICK_TEST_OUTPUT/timesheet/ for review by eye.

#include "Screenshot.h"
#include "TimesheetFixture.h"

#include "common/RunningNotesField.h"
#include "exchange/SampleData.h"
#include "timesheet/DailyChart.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/NowTrackingBanner.h"
#include "timesheet/TimesheetModel.h"
#include "timesheet/TimesheetView.h"
#include "ui/AppBackground.h"
#include "ui/Appearance.h"
#include "ui/DatePicker.h"
#include "ui/PageScaffold.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The sample library in an appearance, and the timesheet's state over it.
struct Sample : TimesheetFixture
{
    // Built last in the constructor, after the sample data and running entry exist.
    std::unique_ptr<TimesheetModel> model;

    // Order matters. The appearance comes first, then sample data is seeded at now0. The timer
    // then picks up the sample's running entry, and the model is built over that state. Processing
    // events lets queued updates land before any test reads the model.
    explicit Sample(const QString& appearance)
    {
        applyAppearance(appearance);
        seedSampleData(context(), now0, calendar);
        timer.restoreRunning();
        // The calendar callback captures this and returns the fixture's calendar on each call; the
        // model is a member, so it never outlives the fixture.
        model = std::make_unique<TimesheetModel>(timer, preferences, clock.clock(), [this] { return calendar; });
        QCoreApplication::processEvents();
    }
};

// The screen filling a shown window `width` points wide and 1400 high.
TimesheetView* showScreen(AppBackground& window, TimesheetFixture& f, int width)
{
    // The layout belongs to the window and takes ownership of the view, so the caller owns only
    // the window.
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new TimesheetView(f.environment());
    layout->addWidget(view);
    window.resize(width, 1400);
    window.show();
    return view;
}

} // namespace

class TimesheetScreenshotsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chart_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QString>("range");
        // Rows are named range then appearance, such as "This Week-light".
        for (const char* appearance : {"light", "dark"}) {
            for (const char* range : {"This Week", "This Month"})
                QTest::addRow("%s-%s", range, appearance)
                    << QString::fromLatin1(appearance) << QString::fromLatin1(range);
        }
    }

    void chart()
    {
        QFETCH(QString, appearance);
        QFETCH(QString, range);
        Sample f(appearance);
        TimesheetModel& model = *f.model;
        // The row's range text goes to the model as a raw preset, and dateRange then gives the
        // dates it stands for.
        model.setPresetRaw(range);
        const DateInterval dates = model.dateRange();
        AppBackground window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(28, 20, 28, 20);
        auto* chart = new DailyChart;
        // The chart gets the model's filtered entries for that range, in the system locale.
        chart->setSeries(DailyChartSeries(model.filteredEntries(), dates, f.now0, f.calendar, QLocale()));
        layout->addWidget(chart);
        // Uses the window's height for a 900 wide layout when it reports one, else falls back to
        // 320.
        window.resize(900, window.heightForWidth(900) > 0 ? window.heightForWidth(900) : 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // For example "This Month" in dark becomes "chart-this-month-dark".
        const QString name = QStringLiteral("chart-") + range.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) +
                             QLatin1Char('-') + appearance;
        QVERIFY(saveScreenshot(window, QStringLiteral("timesheet"), name));
    }

    // Two projects named Ops (no client) in two colours share one label, one colour and one
    // legend entry; eleven days get a mark every third day.
    void chartSharedLabel()
    {
        TimesheetFixture f;
        applyAppearance(QStringLiteral("light"));
        const ProjectPtr first = f.project(QStringLiteral("Ops"));
        first->setColorHex(QStringLiteral("#FF6B8B"));
        const ProjectPtr second = f.project(QStringLiteral("Ops"));
        second->setColorHex(QStringLiteral("#34C98E"));
        const ProjectPtr site = f.project(QStringLiteral("Site"));
        site->setColorHex(QStringLiteral("#4F7CFF"));
        std::vector<TimeEntryPtr> entries;
        // Days 2 through 12 make eleven days. Site ends at 14 + day % 3, so its length cycles: day
        // 2 ends 16:00 (3 h), day 3 14:00 (1 h), day 4 15:00 (2 h).
        for (int day = 2; day <= 12; ++day) {
            entries.push_back(f.finished(f.at(2025, 6, day, 8), f.at(2025, 6, day, 10), first));
            entries.push_back(f.finished(f.at(2025, 6, day, 10), f.at(2025, 6, day, 11, 30), second));
            entries.push_back(f.finished(f.at(2025, 6, day, 13), f.at(2025, 6, day, 14 + day % 3), site));
        }
        AppBackground window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(28, 20, 28, 20);
        auto* chart = new DailyChart;
        chart->setSeries(
            DailyChartSeries(entries, {f.at(2025, 6, 2), f.at(2025, 6, 13)}, f.now0, f.calendar, QLocale()));
        layout->addWidget(chart);
        window.resize(900, window.heightForWidth(900) > 0 ? window.heightForWidth(900) : 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(saveScreenshot(window, QStringLiteral("timesheet"), QStringLiteral("chart-shared-label-light")));
    }

    void editor_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QString>("mode");
        for (const char* appearance : {"light", "dark"}) {
            // Rows are named mode then appearance, such as "billed-dark".
            for (const char* mode : {"new", "edit", "billed", "running", "invalid"})
                QTest::newRow(QByteArray(QByteArray(mode) + '-' + appearance).constData())
                    << QString::fromLatin1(appearance) << QString::fromLatin1(mode);
        }
    }

    void editor()
    {
        QFETCH(QString, appearance);
        QFETCH(QString, mode);
        Sample f(appearance);
        TimesheetModel& model = *f.model;
        TimeEntryPtr entry;
        // Takes the first entry that fits the mode. "billed" wants one with an invoice. "edit" and
        // "invalid" want an unbilled, finished entry with notes, so the editor shows filled rows.
        for (const TimeEntryPtr& candidate : f.entries()) {
            const bool billed = candidate->invoice() != nullptr;
            if ((mode == QLatin1String("billed") && billed) ||
                ((mode == QLatin1String("edit") || mode == QLatin1String("invalid")) && !billed &&
                 !candidate->isRunning() && !candidate->notes().isEmpty())) {
                entry = candidate;
                break;
            }
        }
        // "running" ignores the loop's pick and edits the timer's running entry.
        if (mode == QLatin1String("running"))
            entry = f.timer.running();
        // Only "new" may go on without an entry; the others fail here if the sample has none that
        // fits.
        QVERIFY(mode == QLatin1String("new") || entry);
        EntryEditor editor(model, entry, std::nullopt);
        // Setting the end to the start makes the range empty. Emitting valueEdited by hand makes
        // the editor react as to a user's edit, so it shows its invalid state.
        if (mode == QLatin1String("invalid")) {
            editor.endPicker()->setValue(entry->start());
            Q_EMIT editor.endPicker()->valueEdited(entry->start());
        }
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The rows take their final widths on later turns of the event loop.
        settledGrab(editor);
        QVERIFY(saveScreenshot(editor, QStringLiteral("timesheet"),
                               QStringLiteral("editor-") + mode + QLatin1Char('-') + appearance));
    }

    void screen_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<int>("width");
        // Per appearance: both ranges on the sample at 1000 wide, an empty library at 1000, and
        // the sample's week at 420 wide.
        for (const char* appearance : {"light", "dark"}) {
            for (const char* range : {"This Week", "This Month"})
                QTest::addRow("%s-%s", range, appearance)
                    << QString::fromLatin1(appearance) << QString::fromLatin1(range) << true << 1000;
            QTest::addRow("empty-%s", appearance)
                << QString::fromLatin1(appearance) << QStringLiteral("This Week") << false << 1000;
            // What is left beside the sidebar at scale 2 on a 1280 by 800 screen.
            QTest::addRow("narrow-%s", appearance)
                << QString::fromLatin1(appearance) << QStringLiteral("This Week") << true << 420;
        }
    }

    void screen()
    {
        QFETCH(QString, appearance);
        QFETCH(QString, range);
        QFETCH(bool, sample);
        QFETCH(int, width);
        TimesheetFixture f;
        applyAppearance(appearance);
        if (sample) {
            seedSampleData(f.context(), f.now0, f.calendar);
            f.timer.restoreRunning();
        }
        // The view reads its range from preferences when it is built, so this must come before
        // showScreen.
        f.preferences.setValue(PreferenceKey::timesheetRange, range);
        // The empty library is a first start: it shows the getting-started card.
        f.preferences.setValue(PreferenceKey::hideGettingStarted, sample);
        AppBackground window;
        TimesheetView* view = showScreen(window, f, width);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Lets layouts settle before sizes are compared.
        QCoreApplication::processEvents();
        // Nothing is cut on the right: the page takes no more than the window's width.
        QVERIFY(view->scrollArea()->widget()->minimumSizeHint().width() <= view->width());
        // The width decides first, so the narrow rows are named "narrow" even though they hold
        // sample data.
        const QString name = width < 1000 ? QStringLiteral("narrow")
                             : sample     ? range.toLower().replace(QLatin1Char(' '), QLatin1Char('-'))
                                          : QStringLiteral("empty");
        QVERIFY(saveScreenshot(window, QStringLiteral("timesheet"),
                               QStringLiteral("screen-") + name + QLatin1Char('-') + appearance));
    }

    // The now-tracking banner with the focus in its notes, outlined as the other fields.
    void bannerNotesFocused_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    void bannerNotesFocused()
    {
        QFETCH(QString, appearance);
        Sample f(appearance);
        QVERIFY(f.timer.running());
        AppBackground window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(24, 24, 24, 24);
        auto* banner = new NowTrackingBanner(f.environment(), f.timer.running());
        layout->addWidget(banner);
        // The 48 covers the 24 margin above and below the banner.
        window.resize(760, banner->sizeHint().height() + 48);
        window.show();
        // Focus is given only to an active window, so this waits for activation rather than just
        // exposure.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        banner->notesField()->setFocus();
        // Focus arrives through events, so the check retries until it lands.
        QTRY_VERIFY(banner->notesField()->hasFocus());
        QVERIFY(
            saveScreenshot(window, QStringLiteral("timesheet"), QStringLiteral("banner-notes-focused-") + appearance));
    }

    // A newcomer's short week in a window whose day list begins below the fold: two entries today,
    // then one added on yesterday through the entry sheet, scrolled to the end.
    void shortListAfterAddingYesterday_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    void shortListAfterAddingYesterday()
    {
        QFETCH(QString, appearance);
        TimesheetFixture f;
        applyAppearance(appearance);
        // Two entries on June 4, one with notes, saved so the view starts from a stored library.
        const ProjectPtr website = f.project(QStringLiteral("Website"), f.client(QStringLiteral("Acme")));
        f.finished(f.at(2025, 6, 4, 9), f.at(2025, 6, 4, 10, 30), website, QStringLiteral("Kick-off call"));
        f.finished(f.at(2025, 6, 4, 11), f.at(2025, 6, 4, 12), website);
        f.context().save();
        AppBackground window;
        TimesheetView* view = showScreen(window, f, 1000);
        // Shrunk after showing to 760 high, so the day list begins below the visible area.
        window.resize(1000, 760);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // Opens the entry sheet for June 3 and saves it as it stands, then waits until the view
        // has taken in the new entry.
        view->addEntryOnDayAction(f.at(2025, 6, 3));
        view->editor()->saveEntry();
        QTRY_VERIFY(view->isUpToDate());
        // The page's length follows the list's over a few turns of the event loop.
        QScrollBar* bar = view->scrollArea()->verticalScrollBar();
        // Settling first lets the scroll bar's maximum reflect the longer page before scrolling to
        // it.
        settledGrab(window);
        bar->setValue(bar->maximum());
        settledGrab(window);
        QVERIFY(saveScreenshot(window, QStringLiteral("timesheet"),
                               QStringLiteral("screen-short-added-yesterday-") + appearance));
    }

    // A year of days scrolled half-way down with the scroll bar: the cards and rows built on the
    // way lie in place.
    void yearScrolled_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    void yearScrolled()
    {
        QFETCH(QString, appearance);
        TimesheetFixture f;
        applyAppearance(appearance);
        seedSampleData(f.context(), f.now0, f.calendar);
        f.timer.restoreRunning();
        const std::vector<ProjectPtr> projects = f.context().fetch(FetchDescriptor<Project>());
        QVERIFY(!projects.empty());
        int made = 0;
        // Adds January 1 through May 31 on top of the sample. Each day gets entries at 9, 11 and
        // 14 o'clock, each 5400 seconds (1.5 h) long.
        for (Instant day = f.at(2025, 1, 1); day < f.at(2025, 6, 1); day = f.calendar.addingDays(day, 1).value()) {
            for (int hour : {9, 11, 14}) {
                const TimeEntryPtr entry =
                    TimeEntry::make(day + hour * 3600, projects[size_t(made++) % projects.size()]);
                entry->setEnd(entry->start() + 5400);
                entry->setNotes(QStringLiteral("Review and follow-up"));
                f.context().insert(entry);
            }
        }
        f.context().save();
        f.preferences.setValue(PreferenceKey::timesheetRange, QStringLiteral("This Year"));
        f.preferences.setValue(PreferenceKey::hideGettingStarted, true);
        AppBackground window;
        TimesheetView* view = showScreen(window, f, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar* bar = view->scrollArea()->verticalScrollBar();
        // Rows are built as the view scrolls, so the maximum grows. Setting half of the new
        // maximum over four rounds lands near the middle of the final page.
        for (int round = 0; round < 4; ++round) {
            bar->setValue(bar->maximum() / 2);
            QCoreApplication::processEvents();
        }
        // Confirms the page really scrolled rather than staying at the top.
        QVERIFY(bar->value() > 0);
        QVERIFY(saveScreenshot(window, QStringLiteral("timesheet"),
                               QStringLiteral("screen-this-year-scrolled-") + appearance));
    }
};

QTEST_MAIN(TimesheetScreenshotsTest)
#include "tst_timesheetscreenshots.moc"
