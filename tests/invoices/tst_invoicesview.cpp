/*
 * Drives the whole Invoices screen through its widgets on a fixture library. SystemClock is
 * overridden with the fixture's clock in init, so "today", overdue status and new numbers follow
 * the fixture. Each test fills the store, builds the view with makeView, and reads what shows
 * through rows(), the header subtitle and the summary. It acts through clicks, keys,
 * assistive-technology actions and store saves. The order matters: data is saved before makeView,
 * since appear performs the first selection, and cleanup destroys the view before init replaces
 * the fixture it reads.
 */
#include "InvoiceFixture.h"
#include "invoices/InvoiceDetailView.h"
#include "invoices/InvoiceRow.h"
#include "invoices/InvoiceSummary.h"
#include "invoices/InvoiceTotalCache.h"
#include "invoices/InvoicesView.h"
#include "invoices/NewInvoiceSheet.h"
#include "model/DateFormatter.h"
#include "model/Formatting.h"
#include "model/SystemClock.h"
#include "ui/Chip.h"
#include "ui/EmptyHero.h"
#include "ui/InitialTile.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/PageHeader.h"
#include "ui/SegmentedPicker.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using InvoiceList::StatusFilter;

// The Invoices section on a library of five invoices, today Wednesday 12 March 2025 in Berlin:
// A sent and due yesterday, B sent in euros and due tomorrow, C paid, D a draft due last month,
// E with the unknown status "Sent". Issue dates run from A (newest) to E.
class InvoicesViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<InvoiceFixture> f;
    // The view is held so that cleanup can destroy it while the fixture it was built from still
    // exists.
    std::unique_ptr<InvoicesView> view;

    InvoicePtr billed(const QString& number, const ClientPtr& client, const QString& status, Instant issued,
                      Instant due, double hours)
    {
        const ProjectPtr project = f->project(number + QStringLiteral(" work"), client);
        return f->invoice(number, client, status, issued, due, {f->entry(issued - 86400, hours * 3600, project)});
    }

    void fillLibrary()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"), QStringLiteral("USD"), 10000);
        const ClientPtr kiel = f->client(QStringLiteral("Kiel"), QStringLiteral("EUR"), 5000);
        billed(QStringLiteral("A"), harbor, QStringLiteral("sent"), f->at(2025, 3, 10), f->at(2025, 3, 11, 23, 59), 10);
        billed(QStringLiteral("B"), kiel, QStringLiteral("sent"), f->at(2025, 3, 9), f->at(2025, 3, 13), 1);
        billed(QStringLiteral("C"), harbor, QStringLiteral("paid"), f->at(2025, 3, 8), f->at(2025, 1, 1), 3);
        billed(QStringLiteral("D"), harbor, QStringLiteral("draft"), f->at(2025, 3, 7), f->at(2025, 2, 1), 0.2);
        billed(QStringLiteral("E"), harbor, QStringLiteral("Sent"), f->at(2025, 3, 6), f->at(2025, 2, 1), 0.1);
        f->context().save();
    }

    void makeView()
    {
        // The view is built after fillLibrary has saved, so the first appear already sees all five
        // invoices.
        view = std::make_unique<InvoicesView>(f->environment());
        view->resize(1100, 800);
        view->show();
        view->activateWindow();
        // The focus and key tests need an active window; without one, setFocus and focusWidget do
        // not take effect.
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        view->appear();
    }

    // Hidden rows, such as those the filter removed, are left out. Sorting by y gives the
    // on-screen order, whatever order findChildren returns.
    QList<InvoiceRow*> rows() const
    {
        // Rows added to a shown list appear on the next turn of the event loop.
        QCoreApplication::processEvents();
        QList<InvoiceRow*> shown;
        for (InvoiceRow* row : view->findChildren<InvoiceRow*>())
            if (row->isVisibleTo(view.get()))
                shown << row;
        std::sort(shown.begin(), shown.end(), [](InvoiceRow* a, InvoiceRow* b) { return a->y() < b->y(); });
        return shown;
    }

    QString rowNumbers() const
    {
        QStringList numbers;
        for (InvoiceRow* row : rows())
            numbers << row->invoice()->number();
        return numbers.join(QLatin1Char(' '));
    }

    // The subtitle, such as "5 total", is taken to be the header's last KitText.
    QString subtitle() const { return view->header()->findChildren<KitText*>().last()->text(); }

    static QString textOf(QWidget* parent, const char* name)
    {
        // Finds the text by object name, such as "total" or "caption"; a row without that child
        // would give a null pointer here.
        return parent->findChild<KitText*>(QLatin1String(name))->text();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<InvoiceFixture>();
        // Setting the override makes the view's own reads of the clock agree with the fixture's
        // today.
        SystemClock::setOverride(f->clock.clock());
    }

    void cleanup()
    {
        view.reset();
        // Clearing the override after each test leaves no fixed clock behind for code running
        // later.
        SystemClock::setOverride({});
    }

    void emptyLibrary()
    {
        makeView();
        QCOMPARE(subtitle(), QStringLiteral("0 total"));
        QVERIFY(!view->summary()->isVisibleTo(view.get()));
        QVERIFY(!view->filterPicker()->isVisibleTo(view.get()));
        QVERIFY(rows().isEmpty());
        QCOMPARE(view->detailView(), nullptr);
        QStringList buttons;
        for (QPushButton* button : view->findChildren<QPushButton*>())
            if (button->isVisibleTo(view.get()))
                buttons << button->text();
        // The header's "New" and the empty hero's "New Invoice…" are the only visible buttons.
        QCOMPARE(buttons, QStringList({"New", "New Invoice…"}));
        QVERIFY(view->findChild<EmptyHero*>()->isVisibleTo(view.get()));
    }

    void listSummaryAndFilter()
    {
        fillLibrary();
        makeView();
        QCOMPARE(subtitle(), QStringLiteral("5 total"));
        QCOMPARE(rowNumbers(), QStringLiteral("A B C D E"));
        QStringList badges;
        for (InvoiceRow* row : rows())
            badges << row->findChild<Chip*>()->text();
        // E's unknown status "Sent" shows as "Draft", and A, sent and past due, shows as
        // "Overdue".
        QCOMPARE(badges, QStringList({"Overdue", "Sent", "Paid", "Draft", "Draft"}));
        QCOMPARE(textOf(rows().first(), "total"), QStringLiteral("$1,000.00"));
        QCOMPARE(textOf(rows().first(), "caption"),
                 QStringLiteral("Harbor · ") + monthDayFormatter().string(f->at(2025, 3, 10)));

        QCOMPARE(view->summary()->outstandingText(), QStringLiteral("€50.00 · $1,000.00"));
        QCOMPARE(view->summary()->overdueText(), QStringLiteral("$1,000.00"));

        // The newest is selected when the screen comes into view.
        QCOMPARE(view->detailView()->invoice()->number(), QStringLiteral("A"));

        const QStringList expected = {"A B C D E", "A B D E", "A", "C"};
        // The filters are visited in the order Open, Overdue, Paid, All, so the loop ends back on
        // the full list. Each filter is chosen by clicking the segment whose text matches its
        // label.
        for (int index : {1, 2, 3, 0}) {
            for (QAbstractButton* segment : view->filterPicker()->findChildren<QAbstractButton*>())
                if (segment->text() == InvoiceList::statusFilterText(InvoiceList::allStatusFilters().at(index)))
                    segment->click();
            QCOMPARE(view->filter(), InvoiceList::allStatusFilters().at(index));
            QCOMPARE(rowNumbers(), expected.at(index));
            // The summary and the selection stay, whatever the filter keeps.
            QVERIFY(view->summary()->isVisibleTo(view.get()));
            QCOMPARE(view->detailView()->invoice()->number(), QStringLiteral("A"));
        }
    }

    // Picking another row must build a new detail pane object rather than reuse the old one, as
    // the check at 687 shows.
    void rowsSelectAndBuildAFreshPane()
    {
        fillLibrary();
        makeView();
        InvoiceDetailView* first = view->detailView();
        QTest::mouseClick(rows().at(2), Qt::LeftButton);
        QCOMPARE(view->detailView()->invoice()->number(), QStringLiteral("C"));
        QVERIFY(view->detailView() != first);
        QVERIFY(rows().at(2)->isSelected());
        QVERIFY(!rows().at(0)->isSelected());
        // Selected again, the screen keeps the choice.
        view->appear();
        QCOMPARE(view->detailView()->invoice()->number(), QStringLiteral("C"));
    }

    // The selected row is a selected button named by its texts to assistive technology, which
    // can press a row to select it.
    void selectedRowIsReportedToAssistiveTechnology()
    {
        fillLibrary();
        makeView();
        const QList<InvoiceRow*> shown = rows();
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(shown.at(0));
        QCOMPARE(first->role(), QAccessible::Button);
        // The accessible name joins the number, the caption, the total and the badge with ", ".
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("A, Harbor · ") +
                                                     monthDayFormatter().string(f->at(2025, 3, 10)) +
                                                     QStringLiteral(", $1,000.00, Overdue"));
        const auto selected = [&shown] {
            QList<bool> states;
            for (InvoiceRow* row : shown) {
                const QAccessible::State state = QAccessible::queryAccessibleInterface(row)->state();
                // An empty list is returned when any row is not selectable, so the comparison
                // fails instead of reading a meaningless selected flag.
                if (!state.selectable)
                    return QList<bool>();
                states << bool(state.selected);
            }
            return states;
        };
        QCOMPARE(selected(), QList<bool>({true, false, false, false, false}));

        // Pressing a row opens its invoice in the pane, where it is edited; there is nothing to
        // double-click.
        QAccessibleActionInterface* press = QAccessible::queryAccessibleInterface(shown.at(2))->actionInterface();
        QVERIFY(press);
        QCOMPARE(press->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                    QAccessibleActionInterface::setFocusAction()}));
        // The press action selects the row as a click would, moving the selected state from the
        // first row to the third.
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(view->detailView()->invoice()->number(), QStringLiteral("C"));
        QCOMPARE(selected(), QList<bool>({false, false, true, false, false}));
    }

    // The list is one Tab stop, the selected row; the arrows move the selection and the focus,
    // whose ring shows.
    void arrowsMoveTheSelectionAndTheFocus()
    {
        fillLibrary();
        makeView();
        const auto tabStops = [this] {
            QStringList stops;
            for (InvoiceRow* row : rows())
                if (row->focusPolicy() & Qt::TabFocus)
                    stops << row->invoice()->number();
            return stops.join(QLatin1Char(' '));
        };
        QCOMPARE(tabStops(), QStringLiteral("A"));
        rows().at(0)->setFocus(Qt::TabFocusReason);
        const QStringList steps = {"B", "C", "D", "E", "E", "D"};
        for (const QString& expected : steps) {
            // Every step but the last is Down. From A, four Downs reach E, a fifth Down stays on E
            // at the bottom, and the final Up returns to D.
            const int key = &expected == &steps.last() ? Qt::Key_Up : Qt::Key_Down;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QCOMPARE(view->detailView()->invoice()->number(), expected);
            auto* focused = qobject_cast<InvoiceRow*>(QApplication::focusWidget());
            QVERIFY(focused && focused->isSelected());
            QCOMPARE(focused->invoice()->number(), expected);
            // Only the selected row remains a Tab stop, so the single stop moves along with the
            // selection.
            QCOMPARE(tabStops(), expected);
            QVERIFY(KitPainter::showsFocus(focused));
        }
        // Tab leaves the list for the next control, never for a scroll area that shows nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // Backtab returns to D, the fourth row, which is the row that was selected last.
        QCOMPARE(QApplication::focusWidget(), rows().at(3));

        // The ring is drawn: the row looks different once a click hides it.
        InvoiceRow* focused = rows().at(3);
        const QImage ringed = focused->grab().toImage();
        // Clearing this attribute is how the row's focus ring is hidden, as after a mouse click,
        // so the grab must change.
        view->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        QVERIFY(focused->grab().toImage() != ringed);

        // The selection filtered out, the first row is the Tab stop and the first key selects it.
        view->setFilter(StatusFilter::paid);
        QCOMPARE(tabStops(), QStringLiteral("C"));
        rows().at(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rows().at(0), Qt::Key_Down);
        QCOMPARE(view->detailView()->invoice()->number(), QStringLiteral("C"));
    }

    // A step to a row far below the built ones scrolls it into view, built and focused.
    void arrowsReachRowsNotBuiltYet()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        // The loop makes eighty drafts, N01 to N80, with issue dates a day apart. The arg call
        // zero-pads the day to two digits. Newest first, N80 heads the list, so 79 Down steps end
        // on N01, which lies far below the rows built at first.
        for (int day = 1; day <= 80; ++day)
            f->invoice(QStringLiteral("N%1").arg(day, 2, 10, QLatin1Char('0')), harbor, QStringLiteral("draft"),
                       f->at(2024, 1, 1) + day * 86400.0, f->at(2024, 6, 1));
        f->context().save();
        makeView();
        rows().at(0)->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 79; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(view->detailView()->invoice()->number(), QStringLiteral("N01"));
        auto* focused = qobject_cast<InvoiceRow*>(QApplication::focusWidget());
        QVERIFY(focused);
        QCOMPARE(focused->invoice()->number(), QStringLiteral("N01"));
        const QWidget* viewport = focused;
        // The loop climbs to the widget whose parent is the QScrollArea, that is, the viewport, so
        // the row's rectangle can be checked in the viewport's coordinates.
        while (!qobject_cast<QScrollArea*>(viewport->parentWidget()))
            viewport = viewport->parentWidget();
        const QRect shownAt(focused->mapTo(viewport, QPoint()), focused->size());
        QVERIFY2(viewport->rect().contains(shownAt), qPrintable(QStringLiteral("row at y %1").arg(shownAt.y())));
    }

    void invoiceWithoutClient()
    {
        // The invoice has a null client; the row shows "?" as the initial and "—" in place of the
        // client name.
        f->invoice(QStringLiteral("Z"), nullptr, QStringLiteral("draft"), f->at(2025, 3, 5), f->at(2025, 3, 19));
        f->context().save();
        makeView();
        InvoiceRow* row = rows().first();
        QCOMPARE(row->findChild<InitialTile*>()->initial(), QStringLiteral("?"));
        QCOMPARE(textOf(row, "caption"), QStringLiteral("— · ") + monthDayFormatter().string(f->at(2025, 3, 5)));
        QCOMPARE(view->detailView()->subtitleText().left(4), QStringLiteral("— · "));
    }

    // A draft created while the list shows only paid invoices is selected though not listed.
    void createdInvoiceIsSelected()
    {
        fillLibrary();
        const ClientPtr harbor = f->context().fetch(FetchDescriptor<Client>()).front();
        // A one-hour entry is added for Harbor on a new project before the view is built.
        f->entry(f->at(2025, 3, 4, 9), 3600, f->project(QStringLiteral("Web"), harbor));
        f->context().save();
        makeView();
        view->setFilter(StatusFilter::paid);
        // The shortcut is Ctrl+Shift+N; the sheet it opens is looked up as a child of the view,
        // and its default button is clicked.
        QTest::keyClick(view.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        auto* sheet = view->findChild<NewInvoiceSheet*>();
        QVERIFY(sheet);
        sheet->defaultButton()->click();
        // The new invoice reaches the view through the store's change, so the test polls until the
        // subtitle counts six.
        QTRY_COMPARE(subtitle(), QStringLiteral("6 total"));
        QCOMPARE(view->detailView()->invoice()->number(), QStringLiteral("INV-2025-001"));
        // The new draft is selected in the pane, while the paid filter still lists only C.
        QCOMPARE(rowNumbers(), QStringLiteral("C"));
    }

    void followsTheStore()
    {
        fillLibrary();
        makeView();
        const InvoicePtr b = view->filteredInvoices().at(1);
        // B is marked paid and saved, which leaves only A's dollars outstanding. B keeps its place
        // in the list because the order follows issue dates.
        b->setStatus(InvoiceStatus::paid, f->clock.now());
        f->context().save();
        QTRY_COMPARE(view->summary()->outstandingText(), QStringLiteral("$1,000.00"));
        QCOMPARE(rows().at(1)->findChild<Chip*>()->text(), QStringLiteral("Paid"));

        // Deleted while selected: the pane says "Select an invoice", nothing dangles.
        const InvoicePtr a = view->detailView()->invoice();
        f->context().deleteRecord(a);
        f->context().save();
        // Once the selected invoice is deleted, the pane is removed and the hero, found at any
        // depth, takes its place.
        QTRY_COMPARE(view->detailView(), nullptr);
        QCOMPARE(rowNumbers(), QStringLiteral("B C D E"));
        QVERIFY(view->findChild<EmptyHero*>(QString(), Qt::FindChildrenRecursively));
    }

    // A change builds anew only the rows it touches and prices only the invoices it touches: a
    // tray click rebuilds no row and prices nothing. While the screen is hidden nothing is done.
    void followsTheStoreRowByRow()
    {
        fillLibrary();
        makeView();
        const InvoiceTotalCache& totals = InvoiceTotalCache::of(f->context());
        // QPointer turns null when a row is deleted, so rebuilt() marks a rebuilt row with "x" and
        // a kept row with "-".
        QList<QPointer<InvoiceRow>> built;
        for (InvoiceRow* row : rows())
            built << row;
        const InvoicePtr a = built.at(0)->invoice();
        const InvoicePtr b = built.at(1)->invoice();
        const auto rebuilt = [&] {
            QString marks;
            for (const QPointer<InvoiceRow>& row : built)
                marks += row ? QLatin1Char('-') : QLatin1Char('x');
            return marks;
        };
        const qint64 priced = totals.pricings();

        // Running the timer for 600 seconds on A's project and then stopping it saves a change
        // that touches no invoice's entries. The two processEvents rounds let any queued refresh
        // run before the counts are read.
        f->timer.startTracking(a->entries().front()->project());
        f->clock.advance(600);
        f->timer.stopTracking();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(rebuilt(), QStringLiteral("-----"));
        QCOMPARE(totals.pricings(), priced);

        const TimeEntryPtr entryOfB = b->entries().front();
        // B's entry grows to two hours, and at 5000 per hour that gives €100.00. Only B's row is
        // rebuilt, and exactly one invoice is priced again.
        entryOfB->setEnd(*entryOfB->end() + 3600);
        f->context().save();
        QTRY_COMPARE(view->summary()->outstandingText(), QStringLiteral("€100.00 · $1,000.00"));
        QCOMPARE(textOf(rows().at(1), "total"), QStringLiteral("€100.00"));
        QCOMPARE(rebuilt(), QStringLiteral("-x---"));
        QCOMPARE(totals.pricings(), priced + 1);

        // While the view is hidden, A's extra hour must leave the rows, the summary and the
        // pricing count untouched.
        view->hide();
        const TimeEntryPtr entryOfA = a->entries().front();
        entryOfA->setEnd(*entryOfA->end() + 3600);
        f->context().save();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(rebuilt(), QStringLiteral("-x---"));
        QCOMPARE(view->summary()->outstandingText(), QStringLiteral("€100.00 · $1,000.00"));
        QCOMPARE(totals.pricings(), priced + 1);
        view->show();
        // After the view is shown again, the deferred change is applied: A's 11 hours give
        // $1,100.00, A's row is rebuilt, and one more pricing happens.
        QTRY_COMPARE(view->summary()->outstandingText(), QStringLiteral("€100.00 · $1,100.00"));
        QCOMPARE(textOf(rows().at(0), "total"), QStringLiteral("$1,100.00"));
        QCOMPARE(rebuilt(), QStringLiteral("xx---"));
        QCOMPARE(totals.pricings(), priced + 2);
    }
};

QTEST_MAIN(InvoicesViewTest)
#include "tst_invoicesview.moc"
