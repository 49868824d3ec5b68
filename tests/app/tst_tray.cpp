// The tray item and its popup: the icon legible on any panel, the menu beside the
// click, and the popup window that follows the panel's height and stays inside the screen.

#include "ContrastRatio.h"
#include "QueuedWork.h"
#include "ScreenFixture.h"

#include "app/MenuBarExtra.h"
#include "app/MenuBarWindow.h"
#include "menubar/ContinueRow.h"
#include "menubar/MenuBarPanel.h"
#include "menubar/ProjectStartRow.h"
#include "menubar/RunningCard.h"
#include "menubar/SearchField.h"
#include "menubar/TodayChip.h"
#include "model/Client.h"
#include "model/Project.h"
#include "ui/Appearance.h"
#include "ui/Typography.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

namespace {

// The pixels inside the disc that fills the square `image`, in 3:1 contrast with `color`.
int contrastingCount(const QImage& image, const QColor& color)
{
    const double centre = image.width() / 2.0;
    const double inside = centre - 1.0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) < inside)
                count += contrastRatio(image.pixelColor(x, y), color) >= 3.0;
    return count;
}

} // namespace

class TrayTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> fixture;
    QList<ProjectPtr> projects;

    void addProjects(int count)
    {
        auto client = fixture->client(QStringLiteral("Acme"));
        for (int i = 0; i < count; ++i)
            projects << fixture->project(QStringLiteral("Project %1").arg(i + 1), client);
        fixture->context().save();
    }

    // The height a popup opened afresh in the current state takes.
    int freshHeight()
    {
        MenuBarExtra other(fixture->environment());
        other.togglePanel();
        [] { QVERIFY(runQueuedWork()); }();
        const int height = other.panelWindow()->frameRect().height();
        other.togglePanel();
        return height;
    }

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static int contentHeight(const MenuBarPanel* panel)
    {
        return panel->hasHeightForWidth() ? panel->heightForWidth(panel->width()) : panel->sizeHint().height();
    }

    // The window hugs the panel, the panel hugs its content, and all of it is on the screen.
    static void verifyFitted(MenuBarWindow* window)
    {
        MenuBarPanel* panel = window->panel();
        const int content = contentHeight(panel);
        QCOMPARE(panel->height(), content);
        QVERIFY(!window->scrolls());
        QCOMPARE(window->frameRect().height(), content + 2);
        QVERIFY(available().contains(window->frameRect()));
        // No empty band under the footer: its buttons end at the panel's bottom padding.
        const QPushButton* open = panel->openButton();
        QCOMPARE(open->mapTo(panel, QPoint(0, open->height())).y() + 14, panel->height());
    }

private Q_SLOTS:
    void initTestCase() { Typography::applyInterfaceFont(); }

    void init() { fixture = std::make_unique<ScreenFixture>(); }

    void cleanup()
    {
        projects.clear();
        fixture.reset();
    }

    // The tray's colour is unknown (stock GNOME pairs a light scheme with a dark bar): the mark
    // keeps 3:1 against light and dark panels, and its white symbol 3:1 against the mark.
    void markStandsOutOnLightAndDarkPanels_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QColor>("panel");
        for (const auto& [symbol, running] :
             {std::pair{QStringLiteral("clock"), false}, std::pair{QStringLiteral("record.circle"), true}}) {
            for (const QColor& panel :
                 {QColor(0xDC, 0xDA, 0xD5), QColor(Qt::white), QColor(0x20, 0x20, 0x20), QColor(Qt::black)})
                QTest::addRow("%s on %s", qPrintable(symbol), qPrintable(panel.name())) << symbol << running << panel;
        }
    }
    void markStandsOutOnLightAndDarkPanels()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, running);
        QFETCH(QColor, panel);
        const QColor disc = MenuBarExtra::markColor(running);
        const QIcon icon = MenuBarExtra::markIcon(symbol, disc);
        // Plain pixmaps: a tray that looks names up in the icon theme finds none to replace them.
        QVERIFY(icon.name().isEmpty());
        QVERIFY(contrastRatio(disc, panel) >= 3.0);
        QVERIFY(contrastRatio(disc, Qt::white) >= 3.0);
        for (int size : {16, 22, 24, 48}) {
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            QImage shown(size, size, QImage::Format_RGB32);
            shown.fill(panel);
            QPainter painter(&shown);
            painter.drawPixmap(0, 0, icon.pixmap(size));
            painter.end();
            // The disc fills the square but its corners, and the symbol stands out inside it.
            QCOMPARE(shown.pixel(0, 0), panel.rgb());
            QCOMPARE(shown.pixel(size / 2, 1), disc.rgb());
            QVERIFY2(contrastingCount(shown, disc) >= size, qPrintable(QString::number(size)));
        }
    }

    void iconFollowsTheTimerNotTheScheme()
    {
        MenuBarExtra extra(fixture->environment());
        const QImage idle =
            MenuBarExtra::markIcon(QStringLiteral("clock"), MenuBarExtra::markColor(false)).pixmap(22).toImage();
        for (AppearanceSetting setting :
             {AppearanceSetting::dark, AppearanceSetting::light, AppearanceSetting::system}) {
            Appearance::shared().setSetting(setting);
            QCOMPARE(extra.icon().pixmap(22).toImage(), idle);
        }

        // A start redraws it with the recording symbol on the running colour.
        addProjects(1);
        fixture->timer.startTracking(projects.first());
        QCOMPARE(extra.icon().pixmap(22).toImage(),
                 MenuBarExtra::markIcon(QStringLiteral("record.circle"), MenuBarExtra::markColor(true))
                     .pixmap(22)
                     .toImage());
        QVERIFY(MenuBarExtra::markColor(true) != MenuBarExtra::markColor(false));
        fixture->timer.stopTracking();
        QCOMPARE(extra.icon().pixmap(22).toImage(), idle);
    }

    void menuReachesTheWindowsAndQuit()
    {
        MenuBarExtra extra(fixture->environment());
        const QList<QAction*> actions = extra.contextMenu()->actions();
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Open Pellwick"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Settings\u2026"));
        QVERIFY(actions.at(2)->isSeparator());
        QCOMPARE(actions.at(3)->text(), QStringLiteral("Quit Pellwick"));

        actions.at(0)->trigger();
        QCOMPARE(fixture->mainWindowOpenings, 1);
        QCOMPARE(fixture->settingsOpenings, 0);
        actions.at(1)->trigger();
        QCOMPARE(fixture->settingsOpenings, 1);
        // Opening the windows from the menu leaves the stored section alone.
        QVERIFY(!fixture->preferences.contains(PreferenceKey::mainSection));
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        const QSize panel(314, 600);
        // A 1440 by 900 screen; trays 28 points thick keep their strip free of windows.
        QTest::newRow("top") << QRect(1404, 0, 24, 28) << QRect(0, 28, 1440, 872) << panel << QRect(1126, 32, 314, 600);
        QTest::newRow("bottom") << QRect(1404, 872, 24, 28) << QRect(0, 0, 1440, 872) << panel
                                << QRect(1126, 268, 314, 600);
        QTest::newRow("left") << QRect(0, 400, 28, 24) << QRect(28, 0, 1412, 900) << panel << QRect(32, 111, 314, 600);
        QTest::newRow("right") << QRect(1412, 400, 28, 24) << QRect(0, 0, 1412, 900) << panel
                               << QRect(1094, 111, 314, 600);
        QTest::newRow("bottom, left end")
            << QRect(4, 872, 24, 28) << QRect(0, 0, 1440, 872) << panel << QRect(0, 268, 314, 600);
        // A tray that keeps no strip: the nearest edge, horizontal trays first in a corner.
        QTest::newRow("top corner, no strip")
            << QRect(1416, 0, 24, 28) << QRect(0, 0, 1440, 900) << panel << QRect(1126, 32, 314, 600);
        QTest::newRow("pointer near the bottom")
            << QRect(700, 880, 1, 1) << QRect(0, 0, 1440, 900) << panel << QRect(543, 276, 314, 600);
        // Taller than the screen (a large scale): cut to the room beside the tray item, never over it.
        QTest::newRow("too tall, bottom")
            << QRect(1404, 872, 24, 28) << QRect(0, 0, 1440, 872) << QSize(314, 1216) << QRect(1126, 0, 314, 868);
        QTest::newRow("too tall, top") << QRect(1404, 0, 24, 28) << QRect(0, 28, 1440, 872) << QSize(314, 1216)
                                       << QRect(1126, 32, 314, 868);
        QTest::newRow("too tall, top, no strip")
            << QRect(1416, 0, 24, 28) << QRect(0, 0, 1440, 900) << QSize(314, 1216) << QRect(1126, 32, 314, 868);
        QTest::newRow("too tall, bottom, no strip")
            << QRect(1416, 872, 24, 28) << QRect(0, 0, 1440, 900) << QSize(314, 1216) << QRect(1126, 0, 314, 868);
        QTest::newRow("too wide, right") << QRect(1412, 400, 28, 24) << QRect(0, 0, 1440, 900) << QSize(1600, 600)
                                         << QRect(0, 111, 1408, 600);
    }
    void placement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        const QRect frame = MenuBarWindow::placement(size, anchor, QRect(0, 0, 1440, 900), available);
        QCOMPARE(frame, expected);
        QVERIFY(available.contains(frame));
        QVERIFY(!frame.intersects(anchor));
        QVERIFY(MenuBarWindow::room(anchor, QRect(0, 0, 1440, 900), available).contains(frame));
    }

    void windowFollowsThePanelAfterEveryChange()
    {
        addProjects(3);
        MenuBarExtra extra(fixture->environment());
        extra.togglePanel();
        MenuBarWindow* window = extra.panelWindow();
        MenuBarPanel* panel = extra.panel();
        QVERIFY(window->isVisible());
        verifyFitted(window);

        // After each change the window hugs the panel; with no search typed, it is exactly as tall
        // as a window opened afresh in the same state.
        const auto check = [&](const char* step) {
            // The panel follows a click at the end of the click's turn of the event loop, and
            // nested layouts pass the change up over a few more.
            QVERIFY(runQueuedWork());
            QCOMPARE(panel->height(), contentHeight(panel));
            verifyFitted(window);
            if (panel->searchField()->text().isEmpty())
                QVERIFY2(window->frameRect().height() == freshHeight(), step);
        };
        QTest::mouseClick(panel->rows().at(0), Qt::LeftButton);
        check("start");
        QVERIFY(panel->runningCard());
        fixture->clock.advance(60);
        QTest::mouseClick(panel->rows().at(0), Qt::LeftButton);
        check("switch");
        fixture->clock.advance(60);
        panel->runningCard()->stopButton()->click();
        check("stop");
        QVERIFY(panel->continueRow());
        fixture->clock.advance(60);
        QTest::mouseClick(panel->continueRow(), Qt::LeftButton);
        check("continue");
        panel->searchField()->setText(QStringLiteral("nothing like it"));
        check("search without results");
        panel->searchField()->setText(QStringLiteral("Project 3"));
        check("search");
        QTest::mouseClick(panel->rows().at(0), Qt::LeftButton);
        check("start from the results");
    }

    // Tab goes from control to control, each of which shows the focus; never to a scroll area,
    // which would show nothing.
    void tabVisitsOnlyControls()
    {
        addProjects(3);
        fixture->timer.startTracking(projects.first());
        MenuBarExtra extra(fixture->environment());
        extra.togglePanel();
        MenuBarWindow* window = extra.panelWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        extra.panel()->openButton()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visited;
        for (int step = 0; step < 20 && !visited.contains(QApplication::focusWidget()); ++step) {
            visited << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY(visited.size() > 3);
        for (QWidget* stop : visited)
            QVERIFY2(!qobject_cast<QAbstractScrollArea*>(stop), stop->metaObject()->className());
    }

    // A card and rows made while the panel is open still come before the footer.
    void tabFollowsThePanelAfterAStart()
    {
        addProjects(3);
        MenuBarExtra extra(fixture->environment());
        extra.togglePanel();
        MenuBarWindow* window = extra.panelWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        MenuBarPanel* panel = extra.panel();
        QTest::mouseClick(panel->rows().at(0), Qt::LeftButton);
        QTRY_VERIFY(panel->runningCard());
        panel->runningCard()->stopButton()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visited;
        for (int step = 0; step < 20 && !visited.contains(QApplication::focusWidget()); ++step) {
            visited << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const qsizetype open = visited.indexOf(panel->openButton());
        QVERIFY(open > 0);
        for (QWidget* row : panel->rows()) {
            const qsizetype at = visited.indexOf(row->focusProxy() ? row->focusProxy() : row);
            QVERIFY2(at > 0 && at < open, qPrintable(QString::number(at)));
        }
    }

    // Where the screen is short (a large scale), the project list gives up rows; the header, the
    // running card and the footer stay in sight, and the panel stays off the tray item.
    void aShortRoomShortensOnlyTheList()
    {
        addProjects(9);
        // Six recent projects to list under the running card, the goal bar and the search field.
        for (const ProjectPtr& project : projects) {
            fixture->timer.startTracking(project);
            fixture->clock.advance(600);
        }
        fixture->preferences.setValue(PreferenceKey::weeklyGoalHours, 40);
        MenuBarExtra extra(fixture->environment());
        extra.togglePanel();
        MenuBarWindow* window = extra.panelWindow();
        MenuBarPanel* panel = extra.panel();
        verifyFitted(window);
        const int fullList = panel->projectList()->height();
        const int oneRow = panel->rows().front()->height();

        // Both banners come up while the panel is open: the list alone makes room for them.
        const Instant start = fixture->timer.running()->start();
        fixture->clock.advance(11 * 3600);
        fixture->timer.tick();
        fixture->timer.setAwayIntervals({DateInterval{start + 600, start + 3000}});
        // Nested layouts pass the change up over a few turns of the event loop: measured once
        // they all have run.
        QVERIFY(runQueuedWork());
        QCOMPARE(panel->height(), contentHeight(panel));
        QVERIFY(panel->projectList()->height() < fullList);
        verifyFitted(window);
        QVERIFY(panel->projectList()->height() >= oneRow / 2);
        const QRect frame = window->frameRect();
        for (QWidget* part : {static_cast<QWidget*>(panel->todayChip()), static_cast<QWidget*>(panel->runningCard()),
                              static_cast<QWidget*>(panel->openButton())})
            QVERIFY(frame.contains(QRect(part->mapToGlobal(QPoint()), part->size())));

        // Stopped, the list takes its rows back.
        panel->runningCard()->stopButton()->click();
        QVERIFY(runQueuedWork());
        QVERIFY(panel->continueRow());
        QCOMPARE(panel->height(), contentHeight(panel));
        verifyFitted(window);
        QCOMPARE(panel->projectList()->height(),
                 std::min(fullList, panel->projectList()->widget()->sizeHint().height()));

        // A room too short even for half a row keeps that much (the window then scrolls the whole
        // panel).
        panel->fitToHeight(100);
        QCOMPARE(panel->projectList()->height(), oneRow / 2);
    }
};

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
