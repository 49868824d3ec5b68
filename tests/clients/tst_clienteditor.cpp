/*
 * Tests the client editor sheet, each test on a fresh LibraryFixture. A test opens an editor over
 * the fixture's host window, types into its fields, and then either clicks the default button or
 * rejects the sheet. It then reads the stored Client back from the fixture's context. Closing is
 * observed through a QPointer, which turns null once the sheet is deleted, so QTRY_VERIFY(!editor)
 * waits for that deletion before the store is checked. Rate cases are table-driven. Profile
 * defaults are changed through the fixture's profiles before an editor opens.
 */
#include "LibraryFixture.h"

#include "clients/ClientEditor.h"
#include "ui/CurrencyPicker.h"
#include "ui/FormRow.h"
#include "ui/FormStepper.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KitText.h"
#include "ui/SheetScaffold.h"
#include "ui/ToggleSwitch.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class ClientEditorTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so each test function starts with its own clock,
    // context, profiles and host window.
    std::unique_ptr<LibraryFixture> f;

    // A null client opens the sheet for a new client ("New Client"), while a given client opens it
    // for editing ("Edit Client").
    QPointer<ClientEditor> open(const ClientPtr& client = nullptr) { return f->openEditor<ClientEditor>(client); }

    static bool captionShown(const ClientEditor& editor)
    {
        // Reads the visibility of the caption's parent relative to the editor, so the answer does
        // not depend on whether the editor window itself is on screen.
        return editor.rateCaption()->parentWidget()->isVisibleTo(&editor);
    }

    ClientPtr onlyClient()
    {
        // Returns null when the store holds zero or several clients, so a test expecting exactly
        // one new client never reads one of many by chance.
        const auto clients = f->context().fetch<Client>();
        return clients.size() == 1 ? clients.front() : nullptr;
    }

private Q_SLOTS:
    // A new fixture for every test function, so records saved by one test never reach the next.
    void init() { f = std::make_unique<LibraryFixture>(); }
    void cleanup() { f.reset(); }

    void newClientStartsWithTheDefaults()
    {
        const auto editor = open();
        QCOMPARE(editor->scaffold()->title(), QStringLiteral("New Client"));
        QCOMPARE(editor->scaffold()->subtitle(), std::optional<QString>(QStringLiteral("Rate and billing details")));
        QCOMPARE(editor->currencyPicker()->currentCode(), QStringLiteral("USD"));
        QCOMPARE(editor->rateField()->text(), QStringLiteral("100"));
        QVERIFY(!editor->customTermsSwitch()->isChecked());
        // With custom terms off, a summary row shows the profile's terms instead of the stepper
        // and tax field. newClientDueDaysStartAtFourteen shows this text following a changed
        // profile default.
        QVERIFY(editor->defaultsRow()->isVisibleTo(editor));
        QCOMPARE(editor->defaultsValue()->text(), QStringLiteral("Due in 14 days · Tax 0%"));
        // A name is all that is missing.
        QVERIFY(!editor->defaultButton()->isEnabled());
    }

    void rate_data()
    {
        QTest::addColumn<QString>("text");
        // A cents value of -1 means the text does not parse, so saving must stay disabled.
        QTest::addColumn<qint64>("cents"); // -1: does not parse
        QTest::addColumn<bool>("caption");
        QTest::newRow("comma decimal") << "120,5" << qint64(12050) << false;
        QTest::newRow("point decimal") << "120.50" << qint64(12050) << false;
        // Three digits after a single mark are read as a thousands group, so 1.200 becomes
        // 1200.00, that is 120000 cents, not 1.20.
        QTest::newRow("three digits after the mark group") << "1.200" << qint64(120000) << false;
        // Digits from another script are parsed as well: this reads as 120, that is 12000 cents.
        QTest::newRow("other script's digits") << "١٢٠" << qint64(12000) << false;
        // The minus is dropped rather than refused: -5 stores 5.00, which is 500 cents, and no
        // caption is shown.
        QTest::newRow("a sign is dropped") << "-5" << qint64(500) << false;
        QTest::newRow("letters") << "abc" << qint64(-1) << true;
        QTest::newRow("40 digits") << "1234567890123456789012345678901234567890" << qint64(-1) << true;
        // Empty text does not parse and keeps saving off, yet unlike letters or 40 digits it shows
        // no caption.
        QTest::newRow("empty") << "" << qint64(-1) << false;
    }

    void rate()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        QFETCH(bool, caption);
        auto editor = open();
        // The name is filled first, so only the rate text decides whether the default button is
        // enabled.
        editor->nameField()->setText(QStringLiteral("Harbor"));
        editor->rateField()->setText(text);
        QCOMPARE(captionShown(*editor), caption);
        if (caption)
            QCOMPARE(editor->rateCaption()->text(), QStringLiteral("Enter a number like 120 or 120.50"));
        QCOMPARE(editor->defaultButton()->isEnabled(), cents >= 0);
        // Rows that do not parse stop here, since their default button cannot be clicked.
        if (cents < 0)
            return;
        editor->defaultButton()->click();
        // The editor deletes itself after saving. Waiting for the QPointer to clear makes sure the
        // save has run before the stored rate is read.
        QTRY_VERIFY(!editor);
        QCOMPARE(onlyClient()->hourlyRateCents(), cents);
    }

    void createTrimsTheNameOnly()
    {
        // Saving first leaves the context with no pending changes, so the final hasChanges check
        // shows that the editor's own create was saved too.
        f->save();
        auto editor = open();
        editor->nameField()->setText(QStringLiteral("  Harbor \t"));
        editor->emailField()->setText(QStringLiteral(" ap@harbor.example "));
        editor->addressField()->setPlainText(QStringLiteral(" 1 Main Street\nSpringfield "));
        editor->currencyPicker()->setCurrentCode(QStringLiteral("EUR"));
        // Typing creates nothing; the client appears only when save is clicked.
        QCOMPARE(f->context().fetchCount<Client>(), qsizetype(0));
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        const ClientPtr client = onlyClient();
        QVERIFY(client);
        QCOMPARE(client->name(), QStringLiteral("Harbor"));
        // Email and address keep their surrounding spaces and tab-free padding; only the name is
        // trimmed.
        QCOMPARE(client->email(), QStringLiteral(" ap@harbor.example "));
        QCOMPARE(client->address(), QStringLiteral(" 1 Main Street\nSpringfield "));
        QCOMPARE(client->currencyCode(), QStringLiteral("EUR"));
        // With custom terms left off, neither due days nor tax is stored on the client.
        QCOMPARE(client->dueDays(), std::nullopt);
        QCOMPARE(client->taxBasisPoints(), std::nullopt);
        QVERIFY(!f->context().hasChanges());
    }

    void namesAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        // Control characters and line breaks are stored as set, neither stripped nor refused.
        QTest::newRow("control characters") << QStringLiteral("Har\u0001bor\nCorp");
        // A name of ten thousand characters is neither cut nor refused.
        QTest::newRow("10,000 characters") << QString(10'000, QLatin1Char('W'));
    }

    void namesAreStoredAsTyped()
    {
        QFETCH(QString, name);
        auto editor = open();
        editor->nameField()->setText(name);
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        QCOMPARE(onlyClient()->name(), name);
    }

    // A library that cannot be written keeps the client in memory and says so as the lasting
    // save failure; the sheet closes as after any save.
    void aFailedSaveKeepsTheClientAndIsTheNoticesState()
    {
        auto editor = open();
        editor->nameField()->setText(QStringLiteral("Harbor"));
        // The fault is switched on only after the editor has opened, so only the save triggered by
        // the click fails.
        f->context().faults().save = true;
        // ignoreMessage both silences this warning and requires it: the test fails if the exact
        // text is never logged.
        QTest::ignoreMessage(QtWarningMsg, "Pellwick: save failed: The save failed (injected fault).");
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        QCOMPARE(onlyClient()->name(), QStringLiteral("Harbor"));
        // The client stays in the context unsaved, and the error text remains readable through
        // saveError.
        QVERIFY(f->context().hasChanges());
        QCOMPARE(f->context().saveError(), QStringLiteral("The save failed (injected fault)."));
    }

    void blankNameKeepsSaveDisabled()
    {
        auto editor = open();
        // A name of spaces only counts as no name.
        editor->nameField()->setText(QStringLiteral("   "));
        QVERIFY(!editor->defaultButton()->isEnabled());
    }

    void customTerms()
    {
        auto editor = open();
        editor->nameField()->setText(QStringLiteral("Harbor"));
        editor->customTermsSwitch()->setChecked(true);
        // Turning custom terms on hides the defaults summary and starts the stepper at 14 days.
        QVERIFY(!editor->defaultsRow()->isVisibleTo(editor));
        QCOMPARE(editor->dueDaysStepper()->text(), QStringLiteral("Due in 14 days"));
        // Unparseable tax blocks saving. An emptied tax field is allowed and is stored as 0 basis
        // points further down.
        editor->taxField()->setText(QStringLiteral("abc"));
        QVERIFY(!editor->defaultButton()->isEnabled());
        editor->taxField()->clear();
        QVERIFY(editor->defaultButton()->isEnabled());
        // The stepper is clamped: 200 steps up stop at 120 days, and 200 steps down stop at 0.
        for (int i = 0; i < 200; ++i)
            editor->dueDaysStepper()->stepUp();
        QCOMPARE(editor->dueDaysStepper()->value(), qint64(120));
        for (int i = 0; i < 200; ++i)
            editor->dueDaysStepper()->stepDown();
        QCOMPARE(editor->dueDaysStepper()->value(), qint64(0));
        // One step up from 0 gives 1 day, which is the value stored.
        editor->dueDaysStepper()->stepUp();
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        QCOMPARE(onlyClient()->dueDays(), std::optional<qint64>(1));
        QCOMPARE(onlyClient()->taxBasisPoints(), std::optional<qint64>(0));
    }

    // A new client's stepper starts at 14 days, not at the profile's default.
    void newClientDueDaysStartAtFourteen()
    {
        BusinessProfile profile = f->profiles.profile();
        profile.defaultDueDays = 30;
        f->profiles.setProfile(profile);
        auto editor = open();
        // The summary follows the profile's 30 days, but switching custom terms on below starts
        // the stepper at 14, and 14 is what gets saved.
        QCOMPARE(editor->defaultsValue()->text(), QStringLiteral("Due in 30 days · Tax 0%"));
        editor->nameField()->setText(QStringLiteral("Harbor"));
        editor->customTermsSwitch()->setChecked(true);
        QCOMPARE(editor->dueDaysStepper()->text(), QStringLiteral("Due in 14 days"));
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        QCOMPARE(onlyClient()->dueDays(), std::optional<qint64>(14));
    }

    void termsOffStoreNone()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        harbor->setDueDays(30);
        harbor->setTaxBasisPoints(825);
        f->save();
        auto editor = open(harbor);
        // Stored terms open the editor with custom terms on: 825 basis points shows as 8.25 and
        // the due days as 30.
        QVERIFY(editor->customTermsSwitch()->isChecked());
        QCOMPARE(editor->taxField()->text(), QStringLiteral("8.25"));
        QCOMPARE(editor->dueDaysStepper()->value(), qint64(30));
        // Switching terms off and saving clears both stored values instead of keeping them.
        editor->customTermsSwitch()->setChecked(false);
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        QCOMPARE(harbor->dueDays(), std::nullopt);
        QCOMPARE(harbor->taxBasisPoints(), std::nullopt);
    }

    void aTaxOfItsOwnTakesTheDefaultDueDays()
    {
        BusinessProfile profile = f->profiles.profile();
        profile.defaultDueDays = 21;
        profile.taxLabel = QStringLiteral("VAT");
        profile.defaultTaxBasisPoints = 2000;
        f->profiles.setProfile(profile);
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"), 12050);
        harbor->setTaxBasisPoints(825);
        f->save();
        auto editor = open(harbor);
        QCOMPARE(editor->scaffold()->title(), QStringLiteral("Edit Client"));
        // A rate of 12050 cents shows as 120.50.
        QCOMPARE(editor->rateField()->text(), QStringLiteral("120.50"));
        QVERIFY(editor->customTermsSwitch()->isChecked());
        // The client has its own tax but no due days, so the stepper takes the profile's 21 days
        // rather than 14.
        QCOMPARE(editor->dueDaysStepper()->value(), qint64(21));
        editor->customTermsSwitch()->setChecked(false);
        // With terms off, the summary uses the profile's label and rate: 2000 basis points reads
        // as VAT 20%.
        QCOMPARE(editor->defaultsValue()->text(), QStringLiteral("Due in 21 days · VAT 20%"));
        editor->customTermsSwitch()->setChecked(true);
        // Switching terms back on and saving stores the 21 days shown, together with the client's
        // own 825 basis points.
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        QCOMPARE(harbor->dueDays(), std::optional<qint64>(21));
        QCOMPARE(harbor->taxBasisPoints(), std::optional<qint64>(825));
        QCOMPARE(harbor->hourlyRateCents(), qint64(12050));
    }

    void cancelChangesNothing()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        f->save();
        auto editor = open(harbor);
        editor->nameField()->setText(QStringLiteral("Renamed"));
        // reject closes the sheet without saving: the rename never reaches the existing client.
        editor->reject();
        QTRY_VERIFY(!editor);
        QCOMPARE(harbor->name(), QStringLiteral("Harbor"));
        auto fresh = open();
        fresh->nameField()->setText(QStringLiteral("Acme"));
        fresh->reject();
        QTRY_VERIFY(!fresh);
        // The second, new-client editor was rejected too, so only Harbor exists and nothing is
        // pending.
        QCOMPARE(f->context().fetchCount<Client>(), qsizetype(1));
        QVERIFY(!f->context().hasChanges());
    }

    void anUnlistedCurrencyIsKept()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        harbor->setCurrencyCode(QStringLiteral("XTS"));
        f->save();
        auto editor = open(harbor);
        // Saving without touching the picker keeps the unlisted XTS code rather than replacing it.
        editor->defaultButton()->click();
        QTRY_VERIFY(!editor);
        QCOMPARE(harbor->currencyCode(), QStringLiteral("XTS"));
    }

    void aClientDeletedElsewhereClosesItsEditor()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        f->save();
        auto editor = open(harbor);
        // Deleting and saving the client from outside, while its editor is open, makes the editor
        // close on its own.
        f->context().deleteRecord(harbor);
        f->save();
        QTRY_VERIFY(!editor);
        QCOMPARE(f->context().fetchCount<Client>(), qsizetype(0));
    }
};

QTEST_MAIN(ClientEditorTest)
#include "tst_clienteditor.moc"
