#include "QueuedWork.h"
#include "model/ChangeCursor.h"
#include "model/Client.h"
#include "model/ModelContainer.h"
#include "model/ModelContext.h"
#include "ui/AdaptiveGrid.h"
#include "ui/AppBackground.h"
#include "ui/Appearance.h"
#include "ui/LazyList.h"
#include "ui/ListRow.h"
#include "ui/PageScaffold.h"
#include "ui/Palette.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Records a screen would list, and a row factory over them that counts what it builds.
struct FakeSource
{
    QHash<qint64, int> heights; // by record id; 40 when not given
    int builds = 0;
    bool listRows = false;

    LazyList::RowFactory factory()
    {
        return [this](const RowKey& key) -> QWidget* {
            ++builds;
            QWidget* row = listRows ? new ListRow(10) : new QWidget;
            row->setFixedHeight(heights.value(key.id, 40));
            row->setObjectName(QString::number(key.id));
            return row;
        };
    }
};

QList<RowKey> keys(int count, qint64 first = 0)
{
    QList<RowKey> list;
    for (qint64 i = 0; i < count; ++i)
        list.append({0, first + i});
    return list;
}

// A screen's page: a header above the list, in a scroll area of a given viewport size.
struct Page
{
    Page(LazyList* list, QSize viewport)
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new QWidget;
        header->setFixedHeight(100);
        column->addWidget(header);
        column->addWidget(list);
        column->addStretch(1);
        area.setWidget(content);
        area.resize(viewport + QSize(area.verticalScrollBar()->sizeHint().width(), 0));
        this->list = list;
    }

    bool show()
    {
        area.show();
        return QTest::qWaitForWindowExposed(&area);
    }

    void scrollTo(int value)
    {
        area.verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
    }

    // Where a row shows in the viewport.
    int viewportY(const RowKey& key) const { return list->rowWidget(key)->mapTo(area.viewport(), QPoint(0, 0)).y(); }

    QScrollArea area;
    LazyList* list;
};

// The same in a screen's page, where the list is virtual: a 100-point header above it and a
// 50-point footer below.
struct VirtualPage
{
    VirtualPage(LazyList* list, QSize viewport) : list(list)
    {
        page.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        page.columnLayout()->setContentsMargins({});
        page.columnLayout()->setSpacing(0);
        header->setFixedHeight(100);
        footer->setFixedHeight(50);
        page.addItem(header);
        page.addItem(list);
        page.addItem(footer);
        page.resize(viewport + QSize(page.verticalScrollBar()->sizeHint().width(), 0));
    }

    bool show()
    {
        page.show();
        return QTest::qWaitForWindowExposed(&page);
    }

    QScrollBar* bar() const { return page.verticalScrollBar(); }

    void scrollTo(int value)
    {
        bar()->setValue(value);
        QCoreApplication::processEvents();
    }

    // Where a widget of the page shows in the viewport.
    int viewportY(const QWidget* widget) const { return widget->mapTo(page.viewport(), QPoint(0, 0)).y(); }
    int viewportY(const RowKey& key) const { return viewportY(list->rowWidget(key)); }

    PageScaffold page;
    LazyList* list;
    QWidget* header = new QWidget;
    QWidget* footer = new QWidget;
};

} // namespace

class LazyListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { applyAppearance(QStringLiteral("light")); }

    void adaptiveGridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("nothing") << 0 << 1;
        QTest::newRow("narrower than one column") << 200 << 1;
        QTest::newRow("one column") << 270 << 1;
        QTest::newRow("just short of two") << 553 << 1;
        QTest::newRow("two") << 554 << 2;
        QTest::newRow("three") << 838 << 3;
        QTest::newRow("the widest page column") << 1100 - 56 << 3;
        QTest::newRow("four") << 1122 << 4;
    }

    void adaptiveGridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(AdaptiveGrid::columnsFor(width), columns);
    }

    void onlyRowsNearTheViewportExist()
    {
        FakeSource source;
        auto* list = new LazyList(source.factory());
        list->setSpacing(4);
        list->setKeys(keys(1000));
        Page page(list, QSize(400, 500));
        QVERIFY(page.show());
        QCOMPARE(list->height(), 1000 * 40 + 999 * 4);
        QVERIFY(list->builtRowCount() > 5);
        QVERIFY(list->builtRowCount() < 30);
        QVERIFY(list->rowWidget({0, 0}));
        QVERIFY(!list->rowWidget({0, 999}));

        page.scrollTo(page.area.verticalScrollBar()->maximum());
        QVERIFY(list->rowWidget({0, 999}));
        QVERIFY(!list->rowWidget({0, 0}));
        QVERIFY(list->builtRowCount() < 40);
        // Every built row lies within two screens of the viewport.
        const QRect visible(list->mapFrom(page.area.viewport(), QPoint(0, 0)), page.area.viewport()->size());
        for (const RowKey& key : list->keys()) {
            if (QWidget* row = list->rowWidget(key)) {
                QVERIFY(row->geometry().bottom() >= visible.top() - 2 * visible.height());
                QVERIFY(row->geometry().top() <= visible.bottom() + 2 * visible.height());
            }
        }
        QVERIFY(source.builds < 80);
    }

    // Shown, the list builds the rows in view alone; once the view scrolls, those within half a
    // viewport of it come too, so the next steps find them built.
    void rowsAheadComeOnceTheViewScrolls()
    {
        FakeSource source;
        auto* list = new LazyList(source.factory());
        list->setSpacing(4);
        list->setKeys(keys(1000));
        Page page(list, QSize(400, 500));
        QVERIFY(page.show());
        // 400 points of list under the 100-point header: rows 0 to 9.
        QCOMPARE(list->builtRowCount(), 10);
        QVERIFY(list->rowWidget({0, 9}));
        QVERIFY(!list->rowWidget({0, 10}));

        page.scrollTo(40);
        // In view down to 440 (row 10), and 250 points beyond it (to row 15).
        QVERIFY(list->rowWidget({0, 15}));
        QVERIFY(!list->rowWidget({0, 17}));
        // A change of the keys builds what is in view and keeps the rows built ahead.
        list->setKeys(keys(1000));
        QVERIFY(list->rowWidget({0, 15}));
    }

    void oneChangeRebuildsOneRow()
    {
        FakeSource source;
        auto* list = new LazyList(source.factory());
        list->setSpacing(4);
        list->setKeys(keys(20));
        Page page(list, QSize(400, 1200));
        QVERIFY(page.show());
        QCOMPARE(source.builds, 20);
        QHash<qint64, QPointer<QWidget>> before;
        for (const RowKey& key : list->keys())
            before.insert(key.id, list->rowWidget(key));

        // One record changed: its row alone is built again.
        list->updateRow({0, 7});
        QCOMPARE(source.builds, 21);
        QVERIFY(list->rowWidget({0, 7}) != before.value(7));
        for (const RowKey& key : list->keys()) {
            if (key.id != 7)
                QCOMPARE(list->rowWidget(key), before.value(key.id).data());
        }
        // One record inserted, one deleted: one row built, none rebuilt.
        QList<RowKey> changed = list->keys();
        changed.insert(3, {0, 100});
        changed.removeOne({0, 12});
        list->setKeys(changed);
        QCOMPARE(source.builds, 22);
        QCOMPARE(list->rowWidget({0, 100})->y(), 3 * 44);
        QCOMPARE(list->rowWidget({0, 13})->y(), 13 * 44);
        QVERIFY(!list->rowWidget({0, 12}));
        QTRY_VERIFY(!before.value(12));
        QCOMPARE(list->rowWidget({0, 19}), before.value(19).data());
        // A key nobody shows changes nothing; a change of everything rebuilds every built row.
        list->updateRow({0, 555});
        QCOMPARE(source.builds, 22);
        list->updateAllRows();
        QCOMPARE(source.builds, 22 + list->builtRowCount());

        // Keys added at the end, as a long list comes in pieces: the rows there stay as they are.
        QList<QWidget*> built;
        for (const RowKey& key : list->keys())
            built.append(list->rowWidget(key));
        list->setKeys(list->keys() + keys(50, 200));
        for (qsizetype i = 0; i < built.size(); ++i)
            QCOMPARE(list->rowWidget(list->keys()[i]), built[i]);
        QCOMPARE(list->rowGeometry({0, 249}).bottom() + 1, 69 * 44 + 40);
    }

    // The way a screen follows the store: the rows of the records a change set names as updated
    // are built again, and only those.
    void aStoreChangeRebuildsOneRow()
    {
        std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
        ModelContext& context = container->mainContext();
        std::vector<ClientPtr> clients;
        QList<RowKey> rowKeys;
        for (int i = 0; i < 30; ++i) {
            clients.push_back(Client::make(QStringLiteral("Client ") + QString::number(i)));
            context.insert(clients.back());
            rowKeys.append(RowKey::of(clients.back()->persistentModelID()));
        }
        QHash<RowKey, ClientPtr> byKey;
        for (const ClientPtr& client : clients)
            byKey.insert(RowKey::of(client->persistentModelID()), client);
        int builds = 0;
        auto* grid = new AdaptiveGrid([&](const RowKey& key) -> QWidget* {
            ++builds;
            auto* card = new QLabel(byKey.value(key)->name());
            card->setFixedHeight(80);
            return card;
        });
        grid->setKeys(rowKeys);
        Page page(grid, QSize(900, 1200));
        QVERIFY(page.show());
        QCOMPARE(builds, 30);

        ChangeCursor cursor(context);
        connect(&context, &ModelContext::changed, grid, [&] {
            const ChangeSet changes = cursor.take();
            for (const RecordPtr& record : changes.updated)
                grid->updateRow(RowKey::of(record->persistentModelID()));
        });
        const RowKey renamed = RowKey::of(clients[11]->persistentModelID());
        QWidget* before = grid->rowWidget(renamed);
        clients[11]->setName(QStringLiteral("Harbor"));
        QTRY_COMPARE(builds, 31);
        QCOMPARE(qobject_cast<QLabel*>(grid->rowWidget(renamed))->text(), QStringLiteral("Harbor"));
        QVERIFY(grid->rowWidget(renamed) != before);
        QVERIFY(runQueuedWork());
        QCOMPARE(builds, 31);
    }

    void rowsOfManyHeightsAddUp()
    {
        FakeSource source;
        for (qint64 id = 0; id < 200; ++id)
            source.heights.insert(id, id % 2 ? 90 : 30);
        auto* list = new LazyList(source.factory());
        list->setKeys(keys(200));
        Page page(list, QSize(400, 500));
        QVERIFY(page.show());
        QScrollBar* bar = page.area.verticalScrollBar();
        for (int value = 0; value < bar->maximum(); value += 400)
            page.scrollTo(value);
        page.scrollTo(bar->maximum());
        // Once every row has been seen, the list is exactly as tall as its rows.
        QCOMPARE(list->height(), 100 * 30 + 100 * 90);
        QCOMPARE(list->rowGeometry({0, 199}).bottom() + 1, 12000);
        QCOMPARE(page.viewportY({0, 199}) + 90, page.area.viewport()->height());
    }

    void changesAboveKeepTheRowsInView()
    {
        FakeSource source;
        auto* list = new LazyList(source.factory());
        list->setSpacing(4);
        list->setKeys(keys(200));
        Page page(list, QSize(400, 500));
        QVERIFY(page.show());
        page.scrollTo(3000);
        const RowKey watched{0, 80};
        QVERIFY(list->rowWidget(watched));
        const int y = page.viewportY(watched);

        QList<RowKey> changed = list->keys();
        changed.prepend({0, 1000});
        list->setKeys(changed);
        QCOMPARE(page.viewportY(watched), y);
        QCOMPARE(page.area.verticalScrollBar()->value(), 3044);

        // A built row just above the viewport grows.
        const RowKey above{0, 60};
        QVERIFY(list->rowWidget(above));
        QVERIFY(page.viewportY(above) < 0);
        source.heights.insert(60, 140);
        list->updateRow(above);
        QCOMPARE(page.viewportY(watched), y);

        // At the top of the page new rows show where they belong.
        page.scrollTo(0);
        changed.prepend({0, 1001});
        list->setKeys(changed);
        QCOMPARE(page.area.verticalScrollBar()->value(), 0);
        QVERIFY(list->rowWidget({0, 1001}));
        QCOMPARE(page.viewportY({0, 1001}), 100);
    }

    void gridLaysCardsInColumns()
    {
        FakeSource source;
        for (qint64 id = 0; id < 1000; ++id)
            source.heights.insert(id, 100 + (id % 3) * 20);
        auto* grid = new AdaptiveGrid(source.factory());
        grid->setKeys(keys(1000));
        Page page(grid, QSize(900, 600));
        QVERIFY(page.show());
        QCOMPARE(grid->columnCount(), 3);
        const int cell = (900 - 2 * 14) / 3;
        QCOMPARE(grid->rowWidget({0, 0})->geometry(), QRect(0, 0, cell, 100));
        QCOMPARE(grid->rowWidget({0, 1})->geometry(), QRect(cell + 14, 0, cell, 120));
        QCOMPARE(grid->rowWidget({0, 2})->geometry(), QRect(2 * (cell + 14), 0, cell, 140));
        // A row of cards is as tall as its tallest; cards sit at its top.
        QCOMPARE(grid->rowWidget({0, 3})->geometry().topLeft(), QPoint(0, 140 + 14));
        QVERIFY(grid->builtRowCount() < 60);

        page.area.resize(600 + page.area.verticalScrollBar()->width(), 600);
        QTRY_COMPARE(grid->columnCount(), 2);
        QCOMPARE(grid->rowWidget({0, 2})->geometry().topLeft(), QPoint(0, 120 + 14));
    }

    // 500,000 rows of 40 points: far taller than a widget may be, every one is reached.
    void aVirtualListReachesEveryRow()
    {
        FakeSource source;
        auto* list = new LazyList(source.factory());
        list->setEstimatedRowHeight(40);
        list->setKeys(keys(500'000));
        VirtualPage page(list, QSize(400, 600));
        QVERIFY(page.show());
        QCOMPARE(list->contentHeight(), 20'000'000);
        QVERIFY(list->height() <= 600);
        QCOMPARE(page.bar()->maximum(), 100 + 20'000'000 + 50 - 600);
        QCOMPARE(page.viewportY(page.header), 0);
        QCOMPARE(page.viewportY({0, 0}), 100);

        // The middle: the row at 12,000,000 points shows at the top of the view.
        page.scrollTo(100 + 12'000'000);
        QVERIFY(list->rowWidget({0, 300'000}));
        QCOMPARE(page.viewportY({0, 300'000}), 0);
        QVERIFY(list->builtRowCount() < 40);

        // The end: the last row sits just above the footer at the bottom of the view.
        page.scrollTo(page.bar()->maximum());
        QVERIFY(list->rowWidget({0, 499'999}));
        QCOMPARE(page.viewportY({0, 499'999}), 600 - 50 - 40);
        QCOMPARE(page.viewportY(page.footer), 600 - 50);
        QVERIFY(list->builtRowCount() < 60);
        QVERIFY(source.builds < 150);

        // And back to the top.
        page.scrollTo(0);
        QCOMPARE(page.viewportY({0, 0}), 100);
        QVERIFY(!list->rowWidget({0, 499'999}));
    }

    // While the list's top is in view the page moves and the list's offset stays: rows scrolled
    // into view are built all the same, also rows added while they lay below the view.
    void rowsComeIntoViewWhileTheListsTopIsInView()
    {
        FakeSource source;
        auto* list = new LazyList(source.factory());
        list->setKeys(keys(2));
        VirtualPage page(list, QSize(400, 200));
        page.header->setFixedHeight(150);
        QVERIFY(page.show());
        list->setKeys(keys(6));
        QTRY_COMPARE(page.bar()->maximum(), 150 + 6 * 40 + 50 - 200);
        for (int value = 0; value <= page.bar()->maximum(); value += 10) {
            page.scrollTo(value);
            const int listTop = page.viewportY(list) - list->contentOffset();
            for (const RowKey& key : list->keys()) {
                const int y = listTop + list->rowGeometry(key).top();
                if (y + 40 <= 0 || y >= 200)
                    continue;
                QVERIFY2(list->rowWidget(key), qPrintable(QStringLiteral("row %1 at %2").arg(key.id).arg(value)));
                QCOMPARE(page.viewportY(key), y);
            }
        }
    }

    // Rows that leave the view show the rows that come into it: scrolling through a thousand
    // rows makes only a screen's worth of widgets, each showing its own key.
    void rowsAreRecycled()
    {
        FakeSource source;
        auto* list = new LazyList(source.factory());
        int recycled = 0;
        list->setRecycler([&recycled](QWidget* row, const RowKey& key) {
            ++recycled;
            row->setObjectName(QString::number(key.id));
            return true;
        });
        list->setKeys(keys(1000));
        VirtualPage page(list, QSize(400, 500));
        QVERIFY(page.show());
        for (int value = 0; value <= page.bar()->maximum(); value += 120) {
            page.scrollTo(value);
            for (const RowKey& key : list->keys()) {
                if (QWidget* row = list->rowWidget(key))
                    QCOMPARE(row->objectName(), QString::number(key.id));
            }
        }
        QVERIFY2(source.builds < 60, qPrintable(QString::number(source.builds)));
        QVERIFY(recycled > 900);

        // A row the recycler refuses is built afresh.
        list->setRecycler([](QWidget*, const RowKey&) { return false; });
        page.scrollTo(0);
        QVERIFY(list->rowWidget({0, 0}));
        QVERIFY(source.builds > 60);
    }

    void virtualChangesAboveKeepTheRowsInView()
    {
        FakeSource source;
        auto* list = new LazyList(source.factory());
        list->setSpacing(4);
        list->setKeys(keys(2000));
        VirtualPage page(list, QSize(400, 500));
        QVERIFY(page.show());
        page.scrollTo(30'000);
        const RowKey watched{0, 685};
        QVERIFY(list->rowWidget(watched));
        const int y = page.viewportY(watched);

        QList<RowKey> changed = list->keys();
        changed.prepend({0, 5000});
        changed.removeOne({0, 3});
        changed.prepend({0, 5001});
        list->setKeys(changed);
        QCOMPARE(page.viewportY(watched), y);
        QCOMPARE(page.bar()->value(), 30'044);

        // A row above grows, as a record's row may when it is built again.
        const RowKey above{0, 675};
        QVERIFY(list->rowWidget(above));
        QVERIFY(page.viewportY(above) < 0);
        source.heights.insert(675, 140);
        list->updateRow(above);
        QCOMPARE(page.viewportY(watched), y);

        // A row far above, not built, changes: its height is guessed again.
        source.heights.insert(10, 400);
        list->updateRow({0, 10});
        QCOMPARE(page.viewportY(watched), y);
    }

    // A day's rows in a list of days: the inner lists build the rows in view, also deep down.
    void listsInsideRowsOfAVirtualList()
    {
        FakeSource inner;
        QList<LazyList*> inners;
        auto* list = new LazyList([&](const RowKey& key) -> QWidget* {
            auto* rows = new LazyList(inner.factory());
            rows->setObjectName(QString::number(key.id));
            rows->setKeys(keys(100, key.id * 1000));
            inners.append(rows);
            return rows;
        });
        list->setSpacing(10);
        list->setEstimatedRowHeight(4000);
        list->setKeys(keys(300));
        VirtualPage page(list, QSize(400, 600));
        QVERIFY(page.show());
        QCOMPARE(list->contentHeight(), 300 * 4000 + 299 * 10);
        QVERIFY(inner.builds < 20);

        page.scrollTo(page.bar()->maximum());
        auto* last = qobject_cast<LazyList*>(list->rowWidget({0, 299}));
        QVERIFY(last);
        QVERIFY(last->rowWidget({0, 299'099}));
        QVERIFY(!last->rowWidget({0, 299'000}));
        QCOMPARE(page.viewportY(last->rowWidget({0, 299'099})), 600 - 50 - 40);
        QVERIFY2(inner.builds < 60, qPrintable(QString::number(inner.builds)));
    }

    // Tab moves the focus from row to row and the page follows it; the focused row stays built
    // while the view is scrolled away from it.
    void keyboardFocusMovesThroughTheRows()
    {
        auto* list = new LazyList([](const RowKey& key) -> QWidget* {
            auto* row = new QWidget;
            row->setFocusPolicy(Qt::StrongFocus);
            row->setFixedHeight(40);
            row->setObjectName(QString::number(key.id));
            return row;
        });
        list->setKeys(keys(1000));
        VirtualPage page(list, QSize(400, 500));
        QVERIFY(page.show());
        page.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page.page));
        page.scrollTo(4000);
        QWidget* row = list->rowWidget({0, 110});
        QVERIFY(row);
        row->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 14; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused, list->rowWidget({0, 124}));
        QVERIFY(page.viewportY(focused) >= 0);
        QVERIFY(page.viewportY(focused) + 40 <= 500);

        page.scrollTo(0);
        QCOMPARE(list->rowWidget({0, 124}), focused);
        QVERIFY(focused->hasFocus());
        page.page.ensureWidgetVisible(focused);
        QVERIFY(page.viewportY(focused) >= 0);
        QVERIFY(page.viewportY(focused) + 40 <= 500);
    }

    void rowsReportClicksDoubleClicksAndMenus()
    {
        ListRow row(10);
        row.resize(300, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QSignalSpy clicked(&row, &HoverCard::clicked);
        QSignalSpy doubled(&row, &HoverCard::doubleClicked);
        QSignalSpy menu(&row, &HoverCard::contextMenuRequested);
        QTest::mouseClick(&row, Qt::LeftButton, Qt::ControlModifier, QPoint(150, 20));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ControlModifier));
        QTest::mouseDClick(&row, Qt::LeftButton, {}, QPoint(150, 20));
        QCOMPARE(doubled.count(), 1);
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(150, 20), row.mapToGlobal(QPoint(150, 20)));
        QCoreApplication::sendEvent(&row, &request);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu.first().first().toPoint(), row.mapToGlobal(QPoint(150, 20)));
    }

    void listRowLooks()
    {
        AppBackground window;
        window.resize(320, 60);
        auto* row = new ListRow(10, false, false, &window);
        row->setGeometry(10, 10, 300, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto centre = [&window] { return window.grab().toImage().pixelColor(160, 30); };
        const auto edge = [&window] { return window.grab().toImage().pixelColor(160, 10); };
        const QColor canvas = centre();
        QVERIFY(canvas != Palette::surface().light());
        QMouseEvent move(QEvent::MouseMove, QPointF(150, 20), row->mapToGlobal(QPointF(150, 20)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(row, &move);
        // Without animation the hover look is there at once.
        QCOMPARE(centre(), Palette::surface().light());
        row->setSelected(true);
        QCOMPARE(centre(), Palette::surfaceRaised().light());
        QCOMPARE(edge(), Palette::hairlineStrong().light());
    }

    void aRebuiltRowUnderThePointerIsHovered()
    {
        FakeSource source;
        source.listRows = true;
        auto* list = new LazyList(source.factory());
        list->setKeys(keys(5));
        Page page(list, QSize(400, 500));
        QVERIFY(page.show());
        QWidget* row = list->rowWidget({0, 2});
        const QPoint over = row->mapToGlobal(QPoint(200, 20));
        QCursor::setPos(over);
        if (QCursor::pos() != over)
            QSKIP("This platform does not move the pointer");
        list->updateRow({0, 2});
        auto* rebuilt = qobject_cast<ListRow*>(list->rowWidget({0, 2}));
        QVERIFY(rebuilt && rebuilt != row);
        QTRY_VERIFY(rebuilt->isHovering());
        QVERIFY(!qobject_cast<ListRow*>(list->rowWidget({0, 0}))->isHovering());
    }
};

QTEST_MAIN(LazyListTest)
#include "tst_lazylist.moc"
