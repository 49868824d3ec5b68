// Renders the panel idle, running and with the away prompt, in the light and the dark appearance,
// to PNG files under PELLWICK_TEST_OUTPUT/menubar/ for review by eye.

#include "PanelFixture.h"
#include "Screenshot.h"

#include "menubar/MenuBarPanel.h"
#include "menubar/RunningCard.h"
#include "menubar/SearchField.h"
#include "ui/Appearance.h"

#include <QLineEdit>
#include <QtTest>

using TestCalendars::at;

class MenuBarScreenshotsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void render_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("appearance");
        for (const char* appearance : {"light", "dark"}) {
            for (const char* state : {"empty", "idle", "search", "running", "notes", "away", "long"})
                QTest::addRow("%s-%s", state, appearance)
                    << QString::fromLatin1(state) << QString::fromLatin1(appearance);
        }
    }

    void render()
    {
        QFETCH(QString, state);
        QFETCH(QString, appearance);
        PanelFixture f;
        f.preferences.setValue(PreferenceKey::appearance, appearance);
        f.preferences.setValue(PreferenceKey::weeklyGoalHours, 40);
        // The "empty" state leaves the store without any projects or entries, so the panel renders
        // with no data.
        if (state != QLatin1String("empty")) {
            const ProjectPtr site =
                f.project(QStringLiteral("Harbor Site Redesign"), QStringLiteral("Acme Corporation"));
            site->setColorHex(QStringLiteral("#FF9A3C"));
            site->setBudgetHours(12);
            const ProjectPtr docs = f.project(QStringLiteral("Documentation"), QStringLiteral("Northwind"));
            docs->setColorHex(QStringLiteral("#34C98E"));
            const ProjectPtr app = f.project(QStringLiteral("Mobile App"));
            app->setColorHex(QStringLiteral("#7C6CFF"));
            f.project(QStringLiteral("Internal"));
            // June 2, 2025 at 08:00. Site gets six hours three days earlier, Documentation gets
            // 8:00 to 9:00, and Mobile App gets 9:00 to 9:30.
            const Instant monday8 = at(f.calendar, 2025, 6, 2, 8);
            f.finished(monday8 - 3 * 86400, monday8 - 3 * 86400 + 6 * 3600, site);
            f.finished(monday8, monday8 + 3600, docs, QStringLiteral("API reference"));
            f.finished(monday8 + 3600, monday8 + 5400, app);
            // Every state except "idle" also gets a running Site entry. That includes "search",
            // "notes" and "away".
            if (state != QLatin1String("idle")) {
                // "long" starts 10.5 hours before f.monday10. The other states start 2 h and 754 s
                // earlier, which is 2:12:34.
                const Instant start =
                    state == QLatin1String("long") ? f.monday10 - 10.5 * 3600 : f.monday10 - 2 * 3600 - 754;
                f.running(start, site)->setNotes(QStringLiteral("Header layout"));
            }
            if (state == QLatin1String("away")) {
                // A single away interval: it starts an hour before f.monday10 and lasts 65
                // minutes, so it overlaps the running entry.
                f.timer.setAwayIntervals({{f.monday10 - 3600, f.monday10 - 3600 + 65 * 60}});
            }
            // The panel is built only after this save, so it loads the records from the store.
            f.context().save();
        }

        MenuBarPanel panel(f.environment());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Lets queued updates reach the widgets before the appearance check and the capture.
        QCoreApplication::processEvents();
        QCOMPARE(Appearance::shared().isDark(), appearance == QLatin1String("dark"));
        if (state == QLatin1String("search")) {
            panel.searchField()->setText(QStringLiteral("quay"));
            QCoreApplication::processEvents();
        }
        if (state == QLatin1String("notes")) {
            // The notes field with the focus, outlined as the other fields.
            QVERIFY(QTest::qWaitForWindowActive(&panel));
            panel.runningCard()->notesField()->setFocus();
            QTRY_VERIFY(panel.runningCard()->notesField()->hasFocus());
        }

        QVERIFY(saveScreenshot(panel, QStringLiteral("menubar"),
                               QStringLiteral("panel-") + state + QLatin1Char('-') + appearance));
        // The width is checked after the file is written, so the screenshot is kept even when this
        // comparison fails.
        QCOMPARE(panel.width(), 312);
    }
};

QTEST_MAIN(MenuBarScreenshotsTest)
#include "tst_menubarscreenshots.moc"
