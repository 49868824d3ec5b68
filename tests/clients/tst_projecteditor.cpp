/*
 * Tests ProjectEditor, opened through the fixture's openEditor. It returns a QPointer that turns
 * null once the editor closes, so tests wait for closing with QTRY_VERIFY. Each test seeds clients
 * and projects, then drives the editor's name, budget and rate fields, override and archive
 * switches, client picker and colour swatches. It then checks Save's enabled state,
 * canSaveProject, or the stored Project. init makes a fresh fixture per test, and cleanup drops
 * it.
 */
#include "LibraryFixture.h"

#include "clients/ColorSwatch.h"
#include "clients/ProjectEditor.h"
#include "model/ProjectPalette.h"
#include "ui/ChoicePicker.h"
#include "ui/ColorHelpers.h"
#include "ui/FormRow.h"
#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/SheetScaffold.h"
#include "ui/ToggleSwitch.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class ProjectEditorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LibraryFixture> f;

    // A null project opens the editor for a new project.
    QPointer<ProjectEditor> open(const ProjectPtr& project = nullptr) { return f->openEditor<ProjectEditor>(project); }

    // Lists checked swatches in the editor's order. It is empty when the project's colour is not
    // one of the swatches.
    static QStringList checkedSwatches(const ProjectEditor& editor)
    {
        QStringList hexes;
        for (const ColorSwatch* swatch : editor.swatches()) {
            if (swatch->isChecked())
                hexes << swatch->hex();
        }
        return hexes;
    }

    // Reads Save's state from the editor's default button.
    static bool saveEnabled(const ProjectEditor& editor) { return editor.defaultButton()->isEnabled(); }

private Q_SLOTS:
    void init() { f = std::make_unique<LibraryFixture>(); }
    void cleanup() { f.reset(); }

    void newProjectStartsWithTheFirstClientAndAPaletteColour()
    {
        f->client(QStringLiteral("Beta"));
        // Beta is created first, yet Alpha is preselected. 12050 cents shows as "$120.50".
        const ClientPtr alpha = f->client(QStringLiteral("Alpha"), 12050);
        const auto editor = open();
        QCOMPARE(editor->chosenClient(), alpha);
        QCOMPARE(editor->scaffold()->title(), QStringLiteral("New Project"));
        QCOMPARE(editor->scaffold()->subtitle(), std::optional<QString>(QStringLiteral("for Alpha")));
        // The new project's colour is taken from projectPalette, and exactly that swatch is
        // checked.
        QVERIFY(std::find(projectPalette.begin(), projectPalette.end(), editor->colorHex()) != projectPalette.end());
        QCOMPARE(checkedSwatches(*editor), QStringList{editor->colorHex()});
        // Without an override the client's rate is shown.
        QVERIFY(!editor->rateRow()->isVisibleTo(editor));
        QCOMPARE(editor->clientRateValue()->text(), QStringLiteral("$120.50"));
        // Save starts disabled because the name is empty.
        QVERIFY(!saveEnabled(*editor));
    }

    // The override is in the client's currency: its code stands beside the field and follows
    // the choice of client.
    void theOverrideRateNamesTheClientsCurrency()
    {
        const ClientPtr alpha = f->client(QStringLiteral("Alpha"));
        alpha->setCurrencyCode(QStringLiteral("EUR"));
        f->client(QStringLiteral("Beta"));
        const auto editor = open();
        editor->overrideSwitch()->setChecked(true);
        QVERIFY(editor->rateRow()->isVisibleTo(editor));
        QVERIFY(editor->rateCurrency()->isVisibleTo(editor));
        QCOMPARE(editor->rateCurrency()->text(), QStringLiteral("EUR"));
        editor->clientPicker()->setCurrentText(QStringLiteral("Beta"));
        // Beta has no currency set and shows USD. Choosing "Choose…" clears the client and hides
        // the code.
        QCOMPARE(editor->rateCurrency()->text(), QStringLiteral("USD"));
        editor->clientPicker()->setCurrentText(QStringLiteral("Choose…"));
        QVERIFY(!editor->rateCurrency()->isVisibleTo(editor));
    }

    void withoutClientsNothingCanBeSaved()
    {
        const auto editor = open();
        editor->nameField()->setText(QStringLiteral("Website"));
        // With no clients the picker rests on "Choose…" and the client-rate row is hidden. Save
        // stays off even with a name.
        QCOMPARE(editor->clientPicker()->currentText(), QStringLiteral("Choose…"));
        QVERIFY(!editor->clientRateRow()->isVisibleTo(editor));
        QVERIFY(!saveEnabled(*editor));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("budget");
        QTest::addColumn<bool>("override");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("name alone") << "Website"
                                    << "" << false << "" << true;
        QTest::newRow("blank name") << " \t "
                                    << "" << false << "" << false;
        // A budget of only spaces counts as no budget. "0.4" passes, while a typed "0", a negative
        // value, "inf" and a value overflowing to infinity are refused.
        QTest::newRow("budget of blanks counts as none") << "Website"
                                                         << "  " << false << "" << true;
        QTest::newRow("budget 0.4") << "Website"
                                    << "0.4" << false << "" << true;
        QTest::newRow("budget 0") << "Website"
                                  << "0" << false << "" << false;
        QTest::newRow("budget -1") << "Website"
                                   << "-1" << false << "" << false;
        QTest::newRow("budget inf") << "Website"
                                    << "inf" << false << "" << false;
        QTest::newRow("budget 1e999") << "Website"
                                      << "1e999" << false << "" << false;
        QTest::newRow("override without rate") << "Website"
                                               << "" << true << "" << false;
        QTest::newRow("override with letters") << "Website"
                                               << "" << true << "abc" << false;
        // Rates too large for the money type are refused, as are letters and an empty field while
        // the override is on.
        QTest::newRow("override beyond the money limit")
            << "Website"
            << "" << true << "1234567890123456789012345678901234567890" << false;
        QTest::newRow("override with a rate") << "Website"
                                              << "40" << true << "120.50" << true;
    }

    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, budget);
        QFETCH(bool, override);
        QFETCH(QString, rate);
        QFETCH(bool, canSave);
        f->client(QStringLiteral("Harbor"));
        const auto editor = open();
        editor->nameField()->setText(name);
        editor->budgetField()->setText(budget);
        editor->overrideSwitch()->setChecked(override);
        // The rate is typed even when the override is off. It must not affect Save while its row
        // is hidden.
        editor->rateField()->setText(rate);
        QCOMPARE(editor->rateRow()->isVisibleTo(editor), override);
        QCOMPARE(saveEnabled(*editor), canSave);
        // The button state and canSaveProject must agree for every row.
        QCOMPARE(editor->canSaveProject(), canSave);
    }

    void createStoresNothingBeforeSave()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        f->save();
        auto editor = open();
        editor->nameField()->setText(QStringLiteral("  Website \t"));
        editor->budgetField()->setText(QStringLiteral("0.4"));
        editor->overrideSwitch()->setChecked(true);
        // The comma here is taken as a decimal separator, so "99,5" is stored as 9950 cents.
        editor->rateField()->setText(QStringLiteral("99,5"));
        // Nothing is added to the store while the editor is open.
        QCOMPARE(f->context().fetchCount<Project>(), qsizetype(0));
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);

        const auto projects = f->context().fetch<Project>();
        QCOMPARE(projects.size(), size_t(1));
        const ProjectPtr& project = projects.front();
        // The name is stored trimmed of its spaces and tab. "0.4" is stored as a budget of 0
        // hours.
        QCOMPARE(project->name(), QStringLiteral("Website"));
        QCOMPARE(project->client(), harbor);
        QCOMPARE(project->budgetHours(), std::optional<qint64>(0));
        QCOMPARE(project->rateOverrideCents(), std::optional<qint64>(9950));
        QVERIFY(std::find(projectPalette.begin(), projectPalette.end(), project->colorHex()) != projectPalette.end());
        // hasChanges being false shows the new project was saved, not just added.
        QVERIFY(!f->context().hasChanges());
    }

    void cancelStoresNothing()
    {
        f->client(QStringLiteral("Harbor"));
        f->save();
        auto editor = open();
        editor->nameField()->setText(QStringLiteral("Website"));
        editor->reject();
        QTRY_VERIFY(!editor);
        QCOMPARE(f->context().fetchCount<Project>(), qsizetype(0));
        QVERIFY(!f->context().hasChanges());
    }

    void editLoadsTheProjectAndRemovesAnOverride()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor, true);
        site->setRateOverrideCents(9950);
        site->setBudgetHours(40);
        site->setColorHex(projectPalette[3]);
        f->save();
        auto editor = open(site);
        QCOMPARE(editor->scaffold()->title(), QStringLiteral("Edit Project"));
        QCOMPARE(editor->nameField()->text(), QStringLiteral("Website"));
        QVERIFY(editor->overrideSwitch()->isChecked());
        // 9950 cents loads as "99.50".
        QCOMPARE(editor->rateField()->text(), QStringLiteral("99.50"));
        QCOMPARE(editor->budgetField()->text(), QStringLiteral("40"));
        QVERIFY(editor->archivedSwitch()->isChecked());
        QCOMPARE(checkedSwatches(*editor), QStringList{projectPalette[3]});
        // The picker stays enabled, since this project has no invoiced time.
        QVERIFY(editor->clientPicker()->isEnabled());

        editor->overrideSwitch()->setChecked(false);
        editor->budgetField()->clear();
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        // Switching the override off and clearing the budget stores both as empty. The archived
        // flag is kept.
        QCOMPARE(site->rateOverrideCents(), std::nullopt);
        QCOMPARE(site->budgetHours(), std::nullopt);
        QVERIFY(site->isArchived());
    }

    // A budget of 0 (typed as "0.4", or read from a backup) loads as "0", which reads as no
    // number; it must not keep Save disabled for a rename, and stays as stored.
    void aStoredBudgetBelowOneHourKeepsSaveEnabled()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        site->setBudgetHours(0);
        f->save();
        auto editor = open(site);
        QCOMPARE(editor->budgetField()->text(), QStringLiteral("0"));
        QVERIFY(saveEnabled(*editor));
        editor->budgetField()->setText(QStringLiteral("00"));
        // "00" is refused. Only text equal to the loaded "0" is accepted, and typing "0" again
        // makes the rename savable.
        QVERIFY(!saveEnabled(*editor));
        editor->budgetField()->setText(QStringLiteral("0"));
        editor->nameField()->setText(QStringLiteral("Web site"));
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        QCOMPARE(site->name(), QStringLiteral("Web site"));
        QCOMPARE(site->budgetHours(), std::optional<qint64>(0));
    }

    void invoicedTimeLocksTheClient()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ClientPtr acme = f->client(QStringLiteral("Acme"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor);
        f->bill(f->entry(site, 600), f->invoice(harbor, QStringLiteral("INV-1")));
        f->save();
        auto editor = open(site);
        // An entry billed on an invoice locks the picker to Harbor and explains why in the
        // tooltip.
        QVERIFY(!editor->clientPicker()->isEnabled());
        QCOMPARE(editor->clientPicker()->toolTip(),
                 QStringLiteral("Projects with invoiced time stay with their client."));
        QCOMPARE(editor->chosenClient(), harbor);
        // A new project's picker is never locked.
        auto fresh = open();
        QVERIFY(fresh->clientPicker()->isEnabled());
        fresh->reject();
        // Acme is there only so the locked picker has another client it could switch to.
        Q_UNUSED(acme);
    }

    void swatchesFollowTheChoice()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr site = f->project(QStringLiteral("Website"), harbor); // the model's default #4F7CFF
        auto editor = open(site);
        QVERIFY(checkedSwatches(*editor).isEmpty());
        // Index 6 is the pink swatch; its accessible name gives the hex.
        ColorSwatch* pink = editor->swatches()[6];
        QCOMPARE(pink->accessibleName(), QStringLiteral("Color #FF6B8B"));
        QCOMPARE(pink->ringWidth(), 0.0);
        pink->click();
        QCOMPARE(checkedSwatches(*editor), QStringList{QStringLiteral("#FF6B8B")});
        // The ring widens from 0 to 2.5 once checked, and the header badge takes the chosen
        // colour.
        QCOMPARE(pink->ringWidth(), 2.5);
        QCOMPARE(editor->scaffold()->badge()->color(), colorFromHex(QStringLiteral("#FF6B8B")));
        editor->defaultButton()->click();
        // The colour is checked right after the click, with no wait.
        QCOMPARE(site->colorHex(), QStringLiteral("#FF6B8B"));
    }

    void saveRechecksTheRunningEntry()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        const TimeEntryPtr live = f->running(site);
        f->save();
        // Ended elsewhere without telling the timer.
        live->setEnd(LibraryFixture::now0);
        auto editor = open(site);
        editor->defaultButton()->click();
        // Saving makes the timer re-read its entry. The entry's end was set directly on the
        // record, so the timer then reports nothing running.
        QCOMPARE(f->timer.running(), TimeEntryPtr());
    }

    void aProjectDeletedElsewhereClosesItsEditor()
    {
        const ProjectPtr site = f->project(QStringLiteral("Website"), f->client(QStringLiteral("Harbor")));
        f->save();
        auto editor = open(site);
        editor->nameField()->setText(QStringLiteral("Renamed"));
        f->context().deleteRecord(site);
        f->save();
        // A deletion saved elsewhere closes the editor. The unsaved rename is dropped and no
        // project remains.
        QTRY_VERIFY(!editor);
        QCOMPARE(f->context().fetchCount<Project>(), qsizetype(0));
    }

    void aClientDeletedElsewhereLeavesThePicker()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        f->save();
        auto editor = open();
        editor->nameField()->setText(QStringLiteral("Website"));
        QVERIFY(saveEnabled(*editor));
        f->context().deleteRecord(harbor);
        f->save();
        // A deleted client is cleared from the picker, and Save turns off even though the name is
        // still valid.
        QTRY_COMPARE(editor->chosenClient(), ClientPtr());
        QVERIFY(!saveEnabled(*editor));
    }
};

QTEST_MAIN(ProjectEditorTest)
#include "tst_projecteditor.moc"
