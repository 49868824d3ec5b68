// The main window at its minimum size: the invoice pane's header and actions all in sight, none
// cut. CMake runs it once more at a scale of 1.25.

#include "ScreenFixture.h"
#include "Screenshot.h"

#include "app/MainView.h"
#include "app/Sidebar.h"
#include "common/StatusBadge.h"
#include "invoices/InvoiceDetailView.h"
#include "invoices/InvoicesView.h"
#include "ui/CapsuleMenuButton.h"
#include "ui/KitText.h"
#include "ui/SystemImageLabel.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QtTest>

class MinimumWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> fixture;

    // `widget` is on screen whole: inside the window and inside every parent that clips it.
    static bool wholeInSight(const QWidget* widget)
    {
        return widget->isVisible() && widget->visibleRegion() == QRegion(widget->rect());
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<ScreenFixture>();
        fixture->preferences.setValue(PreferenceKey::didOnboard, true);
        fixture->preferences.setValue(PreferenceKey::mainSection, QStringLiteral("Invoices"));
    }

    void cleanup() { fixture.reset(); }

    void invoicePaneFits_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("sidebarWidth");
        for (const char* status : {"draft", "sent", "paid"}) {
            QTest::addRow("%s", status) << QString::fromLatin1(status) << 214;
            // The user may widen the sidebar to its maximum.
            QTest::addRow("%s, wide sidebar", status) << QString::fromLatin1(status) << 260;
        }
    }
    void invoicePaneFits()
    {
        QFETCH(QString, status);
        QFETCH(int, sidebarWidth);
        const ClientPtr client =
            fixture->client(QStringLiteral("Northwind Harbour Logistics & Maritime Shipping International"));
        const ProjectPtr project = fixture->project(QStringLiteral("Quarterly infrastructure review"), client);
        const TimeEntryPtr entry = fixture->finished(fixture->clock.now() - 7200, fixture->clock.now() - 3600, project);
        const InvoicePtr invoice = fixture->invoice(QStringLiteral("INV-2026-000123456"), client, fixture->clock.now(),
                                                    fixture->clock.now() + 14 * 86400);
        invoice->setStatusRaw(status);
        fixture->bill({entry}, invoice);
        fixture->context().save();

        MainView view(fixture->environment());
        view.resize(view.minimumSize());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // At the scale CMake asks for: 1, or 1.25 in the second run.
        QCOMPARE(view.devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        view.splitter()->setSizes({sidebarWidth, view.width() - sidebarWidth});
        QCOMPARE(view.sidebar()->width(), sidebarWidth);
        InvoicesView* screen = nullptr;
        QTRY_VERIFY((screen = view.findChild<InvoicesView*>()));
        QTRY_VERIFY(screen->detailView());
        InvoiceDetailView* pane = screen->detailView();
        QCOMPARE(pane->invoice(), invoice);
        // The mark that follows a copy takes room in the actions row too.
        pane->copyEmailText();
        QTRY_VERIFY(pane->isEmailCopiedShown());
        QCoreApplication::processEvents();

        // Nothing in the pane is wider than the pane.
        QCOMPARE(pane->horizontalScrollBar()->maximum(), 0);
        QVERIFY(pane->widget()->width() <= pane->viewport()->width());

        QList<QWidget*> actions{pane->statusMenu(), pane->exportButton(), pane->moreMenu(),
                                pane->findChild<StatusBadge*>()};
        if (status != QLatin1String("paid"))
            actions << pane->nextStepButton();
        for (auto* copied : pane->findChildren<SystemImageLabel*>())
            if (copied->isVisible())
                actions << copied;
        for (QWidget* action : actions) {
            QVERIFY2(wholeInSight(action), action->metaObject()->className());
            // At least as wide as its text needs: "Mark as…", never "Mark a".
            QVERIFY2(action->width() >= action->sizeHint().width(), action->metaObject()->className());
        }
        // The number and the subtitle may be shortened with "…", but lie inside the pane.
        for (auto* text : {pane->findChild<KitText*>(QStringLiteral("number")),
                           pane->findChild<KitText*>(QStringLiteral("subtitle"))})
            QVERIFY(wholeInSight(text));

        QVERIFY(saveScreenshot(view, QStringLiteral("minimum-window"),
                               QStringLiteral("%1-scale-%2")
                                   .arg(QString::fromLatin1(QTest::currentDataTag())
                                            .replace(QLatin1String(", "), QLatin1String("-"))
                                            .replace(QLatin1Char(' '), QLatin1Char('-')))
                                   .arg(view.devicePixelRatioF())));

        // The "…" menu opens beside its button with every item.
        pane->moreMenu()->click();
        QMenu* menu = pane->moreMenu()->menu();
        QTRY_VERIFY(menu->isVisible());
        QStringList items;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            items << action->text();
            QVERIFY(menu->rect().contains(menu->actionGeometry(action)));
        }
        QStringList expected{QStringLiteral("Copy Email Text"), QStringLiteral("Reveal PDF in File Manager")};
        if (status == QLatin1String("draft"))
            expected << QStringLiteral("Rename\u2026");
        expected << QStringLiteral("Delete Invoice\u2026");
        QCOMPARE(items, expected);
        menu->hide();
    }
};

QTEST_MAIN(MinimumWindowTest)
#include "tst_minimumwindow.moc"
