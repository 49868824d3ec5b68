// The timesheet's filter bar: the range menu and the custom days, the client and project menus,
// the unbilled switch, the search and "Clear", each writing the screen's filters.

#include "TimesheetFixture.h"

#include "common/PromptButton.h"
#include "timesheet/CapsuleToggle.h"
#include "timesheet/FilterBar.h"
#include "timesheet/TimesheetModel.h"
#include "ui/CapsuleMenuButton.h"
#include "ui/DatePicker.h"
#include "ui/SearchPill.h"

#include <QLineEdit>
#include <QMenu>
#include <QtTest>

namespace {

// A checked item is prefixed with ✓, so one list comparison checks both the order of the items and
// which one is checked.
QStringList itemsOf(CapsuleMenuButton* button)
{
    QStringList items;
    for (QAction* action : button->menu()->actions())
        items << (action->isChecked() ? QStringLiteral("✓") : QString()) + action->text();
    return items;
}

// This triggers the item as a click would; a text that matches no item fails the test.
void choose(CapsuleMenuButton* button, const QString& text)
{
    for (QAction* action : button->menu()->actions()) {
        if (action->text() == text)
            return action->trigger();
    }
    QFAIL(qPrintable(QStringLiteral("no item ") + text));
}

// Bare is a client with no projects, Old is an archived project of Acme, and Loose has no client.
struct Bar : TimesheetFixture
{
    ClientPtr acme = client(QStringLiteral("Acme"));
    ClientPtr empty = client(QStringLiteral("Bare"));
    ProjectPtr site = project(QStringLiteral("Site"), acme);
    ProjectPtr old = project(QStringLiteral("Old"), acme);
    ProjectPtr loose = project(QStringLiteral("Loose"));
    std::unique_ptr<TimesheetModel> model;
    std::unique_ptr<FilterBar> bar;

    explicit Bar(const QString& storedRange = QString())
    {
        old->setArchived(true);
        // A stored range is written before the model is built, so the model reads it when it is
        // constructed.
        if (!storedRange.isEmpty())
            preferences.setValue(PreferenceKey::timesheetRange, storedRange);
        context().save();
        model = std::make_unique<TimesheetModel>(timer, preferences, clock.clock(), [this] { return calendar; });
        bar = std::make_unique<FilterBar>(*model);
        bar->show();
    }
};

} // namespace

class FilterBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rangeMenu()
    {
        Bar f(QStringLiteral("Fortnight"));
        // "Fortnight" is not one of the presets, so the bar falls back to This Week and checks it.
        QCOMPARE(f.bar->rangeMenu()->text(), QStringLiteral("This Week"));
        QCOMPARE(itemsOf(f.bar->rangeMenu()), (QStringList{"Today", "Yesterday", "✓This Week", "Last Week",
                                                           "This Month", "Last Month", "This Year", "Custom"}));
        // The day pickers are only created once Custom is chosen.
        QVERIFY(!f.bar->fromPicker());

        choose(f.bar->rangeMenu(), QStringLiteral("Custom"));
        QCOMPARE(f.preferences.stringValue(PreferenceKey::timesheetRange), QStringLiteral("Custom"));
        QVERIFY(f.bar->fromPicker()->isVisibleTo(f.bar.get()));
        QVERIFY(f.bar->toPicker()->isVisibleTo(f.bar.get()));
        const Instant from = f.at(2025, 5, 20, 9);
        f.bar->fromPicker()->setValue(from);
        Q_EMIT f.bar->fromPicker()->valueEdited(from);
        // An edited From day goes straight into the model's custom start.
        QCOMPARE(f.model->customFrom(), from);

        // Another preset hides the days and keeps them for next time.
        choose(f.bar->rangeMenu(), QStringLiteral("Last Month"));
        QCOMPARE(f.preferences.stringValue(PreferenceKey::timesheetRange), QStringLiteral("Last Month"));
        QCOMPARE(f.bar->rangeMenu()->text(), QStringLiteral("Last Month"));
        QVERIFY(!f.bar->fromPicker()->isVisibleTo(f.bar.get()));
        QCOMPARE(f.model->customFrom(), from);
    }

    void clientAndProjectMenus()
    {
        Bar f;
        // Each menu starts with its "All" item, followed by the names in alphabetical order. With
        // no client chosen, the archived project Old is listed too.
        QCOMPARE(itemsOf(f.bar->clientMenu()), (QStringList{"✓All Clients", "Acme", "Bare"}));
        QCOMPARE(itemsOf(f.bar->projectMenu()), (QStringList{"✓All Projects", "Loose", "Old", "Site"}));

        // Choosing a project sets the model's project filter and the capsule's caption.
        choose(f.bar->projectMenu(), QStringLiteral("Loose"));
        QCOMPARE(f.model->projectFilter(), f.loose);
        QCOMPARE(f.bar->projectMenu()->text(), QStringLiteral("Loose"));

        // A client shows its own projects, archived ones too, and resets the project.
        choose(f.bar->clientMenu(), QStringLiteral("Acme"));
        QCOMPARE(f.model->clientFilter(), f.acme);
        QVERIFY(!f.model->projectFilter());
        QCOMPARE(f.bar->clientMenu()->text(), QStringLiteral("Acme"));
        QCOMPARE(itemsOf(f.bar->projectMenu()), (QStringList{"✓All Projects", "Old", "Site"}));
        choose(f.bar->clientMenu(), QStringLiteral("Bare"));
        // A client with no projects leaves only "All Projects" in the project menu.
        QCOMPARE(itemsOf(f.bar->projectMenu()), (QStringList{"✓All Projects"}));
        // A client filter makes Clear visible. Clear resets the client and its caption, and then
        // Clear hides itself.
        QVERIFY(!f.bar->clearButton()->isHidden());
        f.bar->clearButton()->click();
        QVERIFY(!f.model->clientFilter());
        QCOMPARE(f.bar->clientMenu()->text(), QStringLiteral("All Clients"));
        QVERIFY(f.bar->clearButton()->isHidden());
    }

    // Space on a capsule opens its menu on the checked row, so Up and Down move from there.
    void keyboardOpensOnTheCheckedRow()
    {
        Bar f;
        choose(f.bar->clientMenu(), QStringLiteral("Acme"));
        // The bar must be the active window before its capsules can take focus.
        QVERIFY(QTest::qWaitForWindowActive(f.bar.get()));
        // Each capsule is paired with the item its menu should highlight when it opens: the stored
        // range, the chosen client, and "All Projects" after the client reset the project.
        const QList<std::pair<CapsuleMenuButton*, QString>> menus{{f.bar->rangeMenu(), QStringLiteral("This Week")},
                                                                  {f.bar->clientMenu(), QStringLiteral("Acme")},
                                                                  {f.bar->projectMenu(),
                                                                   QStringLiteral("All Projects")}};
        for (const auto& [menu, checked] : menus) {
            menu->setFocus();
            QTRY_VERIFY(menu->hasFocus());
            QTest::keyClick(menu, Qt::Key_Space);
            QTRY_VERIFY(menu->menu()->isVisible());
            QVERIFY(menu->menu()->activeAction());
            QCOMPARE(menu->menu()->activeAction()->text(), checked);
            // The menu is hidden before the next capsule is tried.
            menu->menu()->hide();
        }
    }

    void unbilledAndClear()
    {
        Bar f;
        QVERIFY(f.bar->clearButton()->isHidden());
        // The switch sets the model's filter and stores it in the preferences, so it lasts.
        f.bar->unbilledToggle()->click();
        QVERIFY(f.model->unbilledOnly());
        QVERIFY(f.preferences.boolValue(PreferenceKey::timesheetUnbilledOnly));
        QCOMPARE(f.bar->unbilledToggle()->toolTip(), QStringLiteral("Show only time that isn't on an invoice yet"));
        choose(f.bar->rangeMenu(), QStringLiteral("Today"));
        // Only the range or the switch differ: nothing to clear.
        QVERIFY(f.bar->clearButton()->isHidden());

        // Blanks in the search count as text for "Clear", not for the filter.
        QTest::keyClicks(f.bar->searchPill()->field(), QStringLiteral("   "));
        // The model keeps the spaces exactly as typed.
        QCOMPARE(f.model->search(), QStringLiteral("   "));
        QVERIFY(!f.bar->clearButton()->isHidden());
        // Clear empties the search but keeps the unbilled switch and the Today range.
        f.bar->clearButton()->click();
        QCOMPARE(f.bar->searchPill()->text(), QString());
        QVERIFY(f.model->unbilledOnly());
        QCOMPARE(f.model->presetRaw(), QStringLiteral("Today"));
    }
};

QTEST_MAIN(FilterBarTest)
#include "tst_filterbar.moc"
