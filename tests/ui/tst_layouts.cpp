/*
 * Checks geometry for two layouts: a PageScaffold column that is centred up to maximumColumnWidth,
 * keeps fixed insets around its items and scrolls tall content with its padding counted, and a
 * ListDetailLayout whose detail pane can be swapped. Each test shows its widgets, waits for the
 * window to be exposed, then compares positions and sizes.
 */
#include "ui/AppBackground.h"
#include "ui/ListDetailLayout.h"
#include "ui/PageScaffold.h"

#include <QPointer>
#include <QScrollBar>
#include <QtTest>

class LayoutsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The column fills a narrow window and stops at 1100 points in a wide one, centred.
    void pageColumnIsCentredUpToItsWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("narrow") << 700;
        QTest::newRow("exactly") << 1100;
        QTest::newRow("wide") << 1500;
    }

    void pageColumnIsCentredUpToItsWidth()
    {
        QFETCH(int, windowWidth);
        AppBackground window;
        auto* page = new PageScaffold(&window);
        auto* item = new QWidget;
        item->setMinimumHeight(40);
        page->addItem(item);
        // Adding the scroll bar's hinted width aims the viewport at windowWidth, but the checks
        // below read the real viewport width.
        window.resize(windowWidth + page->verticalScrollBar()->sizeHint().width(), 600);
        page->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int viewport = page->viewport()->width();
        // For example, a 1500-wide viewport gives a 1100 column at x (1500 - 1100) / 2 = 200, and
        // a 700-wide one gives a 700 column at x 0.
        const int expected = std::min(viewport, PageScaffold::maximumColumnWidth);
        QCOMPARE(page->column()->width(), expected);
        QCOMPARE(page->column()->x(), (viewport - expected) / 2);
        // The insets: 28 at the sides, 2 at the top.
        QCOMPARE(item->geometry(), QRect(28, 2, expected - 56, item->height()));
    }

    void pageScrollsItsColumn()
    {
        PageScaffold page;
        page.resize(500, 300);
        auto* tall = new QWidget;
        tall->setMinimumHeight(1000);
        page.addItem(tall);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // 2 above, 22 below the item.
        QTRY_COMPARE(page.verticalScrollBar()->maximum(), 1000 + 2 + 22 - page.viewport()->height());
    }

    void listBesideDetail()
    {
        auto* list = new QWidget;
        QPointer<QWidget> first = new QWidget;
        ListDetailLayout split(list, first);
        split.resize(1000, 600);
        split.show();
        QVERIFY(QTest::qWaitForWindowExposed(&split));
        // The list is 340 wide, then a 1-point gap, then the detail at x 341 with 1000 - 341 =
        // 659.
        QCOMPARE(list->geometry(), QRect(0, 0, 340, 600));
        QCOMPARE(first->geometry(), QRect(341, 0, 659, 600));

        // Replacing the pane from inside one of its own handlers is safe: it goes later.
        auto* second = new QWidget;
        // The old pane is hidden at once and deleted later, so the QPointer stays set until
        // QTRY_VERIFY runs the event loop.
        split.setDetail(second);
        QVERIFY(first);
        QVERIFY(first->isHidden());
        QCOMPARE(split.detail(), second);
        QTRY_VERIFY(!first);
        QTRY_COMPARE(second->geometry(), QRect(341, 0, 659, 600));
    }
};

QTEST_MAIN(LayoutsTest)
#include "tst_layouts.moc"
