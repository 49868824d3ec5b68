// Renders the timesheet's chart, entry editor and screen on the sample library, in the light and
// the dark appearance, to PNG files under PELLWICK_TEST_OUTPUT/timesheet/ for review by eye.

#include "TimesheetFixture.h"

#include "exchange/SampleData.h"
#include "timesheet/DailyChart.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/TimesheetModel.h"
#include "timesheet/TimesheetView.h"
#include "ui/AppBackground.h"
#include "ui/Appearance.h"
#include "ui/DatePicker.h"

#include <QDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

void save(QWidget& widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(PELLWICK_TEST_OUTPUT "/timesheet"));
    QImage doubled(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    doubled.setDevicePixelRatio(2);
    doubled.fill(Qt::transparent);
    widget.render(&doubled);
    QVERIFY(doubled.save(QStringLiteral(PELLWICK_TEST_OUTPUT "/timesheet/") + name + QStringLiteral(".png")));
}

// The sample library in an appearance, and the timesheet's state over it.
struct Sample : TimesheetFixture
{
    std::unique_ptr<TimesheetModel> model;

    explicit Sample(const QString& appearance)
    {
        applyAppearance(appearance);
        seedSampleData(context(), now0, calendar);
        timer.restoreRunning();
        model = std::make_unique<TimesheetModel>(timer, preferences, clock.clock(), [this] { return calendar; });
        QCoreApplication::processEvents();
    }
};

} // namespace

class TimesheetScreenshotsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chart_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QString>("range");
        for (const char* appearance : {"light", "dark"}) {
            for (const char* range : {"This Week", "This Month"})
                QTest::addRow("%s-%s", range, appearance) << QString::fromLatin1(appearance) << QString::fromLatin1(range);
        }
    }

    void chart()
    {
        QFETCH(QString, appearance);
        QFETCH(QString, range);
        Sample f(appearance);
        TimesheetModel& model = *f.model;
        model.setPresetRaw(range);
        const DateInterval dates = model.dateRange();
        AppBackground window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(28, 20, 28, 20);
        auto* chart = new DailyChart;
        chart->setSeries(DailyChartSeries(model.filteredEntries(), dates, f.now0, f.calendar, QLocale()));
        layout->addWidget(chart);
        window.resize(900, window.heightForWidth(900) > 0 ? window.heightForWidth(900) : 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        save(window, QStringLiteral("chart-") + range.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) +
                         QLatin1Char('-') + appearance);
    }

    void editor_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QString>("mode");
        for (const char* appearance : {"light", "dark"}) {
            for (const char* mode : {"new", "edit", "billed", "running", "invalid"})
                QTest::addRow("%s-%s", mode, appearance) << QString::fromLatin1(appearance) << QString::fromLatin1(mode);
        }
    }

    void editor()
    {
        QFETCH(QString, appearance);
        QFETCH(QString, mode);
        Sample f(appearance);
        TimesheetModel& model = *f.model;
        TimeEntryPtr entry;
        for (const TimeEntryPtr& candidate : model.entries()) {
            const bool billed = candidate->invoice() != nullptr;
            if ((mode == QLatin1String("billed") && billed) ||
                ((mode == QLatin1String("edit") || mode == QLatin1String("invalid")) && !billed &&
                 !candidate->isRunning() && !candidate->notes().isEmpty())) {
                entry = candidate;
                break;
            }
        }
        if (mode == QLatin1String("running"))
            entry = f.timer.running();
        QVERIFY(mode == QLatin1String("new") || entry);
        EntryEditor editor(model, entry, std::nullopt);
        if (mode == QLatin1String("invalid")) {
            editor.endPicker()->setValue(entry->start());
            Q_EMIT editor.endPicker()->valueEdited(entry->start());
        }
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        save(editor, QStringLiteral("editor-") + mode + QLatin1Char('-') + appearance);
    }

    void screen_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("sample");
        for (const char* appearance : {"light", "dark"}) {
            for (const char* range : {"This Week", "This Month"})
                QTest::addRow("%s-%s", range, appearance) << QString::fromLatin1(appearance) << QString::fromLatin1(range)
                                                          << true;
            QTest::addRow("empty-%s", appearance) << QString::fromLatin1(appearance) << QStringLiteral("This Week")
                                                  << false;
        }
    }

    void screen()
    {
        QFETCH(QString, appearance);
        QFETCH(QString, range);
        QFETCH(bool, sample);
        TimesheetFixture f;
        applyAppearance(appearance);
        if (sample) {
            seedSampleData(f.context(), f.now0, f.calendar);
            f.timer.restoreRunning();
        }
        f.preferences.setValue(PreferenceKey::timesheetRange, range);
        f.preferences.setValue(PreferenceKey::hideGettingStarted, true);
        AppBackground window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new TimesheetView(f.environment());
        layout->addWidget(view);
        window.resize(1000, 1400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        save(window, QStringLiteral("screen-") +
                         (sample ? range.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) : QStringLiteral("empty")) +
                         QLatin1Char('-') + appearance);
    }
};

QTEST_MAIN(TimesheetScreenshotsTest)
#include "tst_timesheetscreenshots.moc"
