// The Business and Invoices tabs driven through their widgets: every edit stores the whole
// profile at once, the next number's bounds and year stamp, the preview, the logo, the invoice
// defaults.

#include "SettingsFixture.h"
#include "app/BusinessSettings.h"
#include "app/InvoiceSettings.h"
#include "app/LogoPreview.h"
#include "invoicing/LogoStore.h"
#include "model/Calendar.h"
#include "model/SystemClock.h"
#include "ui/FormStepper.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KitText.h"
#include "ui/SegmentedPicker.h"
#include "ui/ToggleSwitch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

qint64 thisYear()
{
    return Calendar::current().date(SystemClock::now()).year();
}

QString imageFile(const SettingsFixture& fixture, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0x7C, 0x6C, 0xFF));
    const QString path = fixture.path(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

class SettingsBusinessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts from a new fixture and a shown window. The cached Business tab pointer
    // belongs to that window and is only valid until the next reopen or cleanup.
    void init()
    {
        fixture = std::make_unique<SettingsFixture>();
        view = fixture->window();
        view->show();
        // The tests check isVisible and keyboard focus, and neither is reliable until the window
        // has actually been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        business = view->businessSettings();
    }

    // The window is released before the fixture that built it, so the view never outlives the
    // stores it shows.
    void cleanup()
    {
        view.reset();
        fixture.reset();
    }

    // Each row is the objectName of one Business field; the test looks the widget up by that name,
    // so renaming a widget breaks its row.
    void eachKeystrokeStoresTheProfileOnce_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("name") << "name";
        QTest::newRow("address") << "address";
        QTest::newRow("email") << "email";
        QTest::newRow("taxID") << "taxID";
        QTest::newRow("paymentInstructions") << "paymentInstructions";
        QTest::newRow("invoicePrefix") << "invoicePrefix";
    }

    // Only QLineEdit fields are cleared first. The multi-line fields must start empty, or the
    // saved value would not equal exactly "Ab".
    void eachKeystrokeStoresTheProfileOnce()
    {
        QFETCH(QString, field);
        QWidget* widget = business->findChild<QWidget*>(field);
        QVERIFY(widget);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->clear();
        widget->setFocus();
        // Both spies start after the focus change, so they count only what the two keystrokes
        // cause.
        QSignalSpy stored(&fixture->preferences, &Preferences::changed);
        QSignalSpy changed(&fixture->profiles, &ProfileStore::profileChanged);
        QTest::keyClicks(widget, QStringLiteral("Ab"));
        // "A" and then "b" each produce one profile change and one preferences write: one store
        // per keystroke, not one per field or per batch.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(stored.count(), 2);
        // The whole profile is written under the single businessProfile key, whichever field was
        // edited.
        QCOMPARE(stored.at(0).at(0).value<PreferenceKey>(), PreferenceKey::businessProfile);

        // What reached the preferences file is the whole profile with that field.
        const BusinessProfile saved = loadBusinessProfile(Preferences(fixture->preferences.filePath()));
        // The values are read back through a fresh Preferences over the same file, so this checks
        // what reached the disk. The hash lets one comparison serve every row.
        const QHash<QString, QString> values = {
            {"name", saved.name},
            {"address", saved.address},
            {"email", saved.email},
            {"taxID", saved.taxID},
            {"paymentInstructions", saved.paymentInstructions},
            {"invoicePrefix", saved.invoicePrefix},
        };
        QCOMPARE(values.value(field), QStringLiteral("Ab"));
        // The rest of the saved profile also matches the store, so editing one field kept every
        // other field.
        QCOMPARE(saved, fixture->profiles.profile());
    }

    // The address grows with its text until a cap, which lies above four lines and is reached by
    // nine; eleven lines give the same height as nine.
    void multiLineFieldsGrowBetweenTheirLineCounts()
    {
        auto* address = business->findChild<GrowingTextEdit*>(QStringLiteral("address"));
        const int twoLines = address->height();
        address->setPlainText(QStringLiteral("1\n2\n3\n4"));
        QVERIFY(address->height() > twoLines);
        const int fourLines = address->height();
        address->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
        QVERIFY(address->height() > fourLines);
        const int capped = address->height();
        address->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11"));
        QCOMPARE(address->height(), capped);
        // setPlainText stores the address too, not only typed keys.
        QCOMPARE(fixture->profiles.profile().address, address->toPlainText());
    }

    // Every row starts from number 57 stamped in 2001. "0" and "-5" clamp to 1, and 5000000000
    // clamps to the maximum. Text that does not read as a whole number leaves both 57 and 2001
    // untouched.
    void nextNumberIsBoundedAndStampsTheYear_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("stamped");
        QTest::newRow("58") << "58" << qint64(58) << true;
        QTest::newRow("zero stores 1") << "0" << qint64(1) << true;
        QTest::newRow("negative stores 1") << "-5" << qint64(1) << true;
        // The field reads numbers as the user's locale writes them ("1,200" in en_US, "1.200" in de_DE).
        QTest::newRow("grouping accepted") << "1" + QLocale().groupSeparator() + "200" << qint64(1200) << true;
        QTest::newRow("capped") << "5000000000" << BusinessProfile::maximumNextInvoiceNumber << true;
        // Twenty-three digits is past the qint64 range, so this input counts as unreadable and
        // keeps 57 instead of clamping to the maximum.
        QTest::newRow("beyond 64 bits keeps") << "99999999999999999999999" << qint64(57) << false;
        QTest::newRow("text keeps") << "abc" << qint64(57) << false;
        QTest::newRow("empty keeps") << "" << qint64(57) << false;
        QTest::newRow("fraction keeps") << "5" + QLocale().decimalPoint() + "5" << qint64(57) << false;
    }

    // Any accepted value, including a clamped one, stamps the current year; a rejected value keeps
    // 2001.
    void nextNumberIsBoundedAndStampsTheYear()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QFETCH(bool, stamped);
        BusinessProfile profile = fixture->profiles.profile();
        profile.nextInvoiceNumber = 57;
        profile.numberingYear = 2001;
        // The profile is set while no window exists, and the reopened window reads it when built,
        // as the check for "57" confirms.
        view.reset();
        fixture->profiles.setProfile(profile);
        reopen();

        auto* field = business->findChild<QLineEdit*>(QStringLiteral("nextInvoiceNumber"));
        QCOMPARE(field->text(), QStringLiteral("57"));
        field->setFocus();
        // Selecting everything makes the typed text replace "57". Return then commits the edit.
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(fixture->profiles.profile().nextInvoiceNumber, stored);
        QCOMPARE(fixture->profiles.profile().numberingYear, stamped ? thisYear() : qint64(2001));
        // The field shows what is stored, without grouping.
        QCOMPARE(field->text(), QString::number(stored));
    }

    // With yearly reset on and the number last stamped a year ago, the preview already shows this
    // year's number as 001, although 57 is still stored. Numbers are padded to three digits.
    void previewFollowsTheYearlyReset()
    {
        const qint64 year = thisYear();
        BusinessProfile profile = fixture->profiles.profile();
        profile.resetNumberingYearly = true;
        profile.numberingYear = year - 1;
        profile.nextInvoiceNumber = 57;
        view.reset();
        fixture->profiles.setProfile(profile);
        reopen();
        auto* preview = business->findChild<KitText*>(QStringLiteral("nextInvoicePreview"));
        QCOMPARE(preview->text(), QStringLiteral("INV-%1-001").arg(year));

        auto* field = business->findChild<QLineEdit*>(QStringLiteral("nextInvoiceNumber"));
        field->setText(QStringLiteral("58"));
        // The commit is driven by editingFinished, so emitting it directly stands in for leaving
        // the field.
        Q_EMIT field->editingFinished();
        QCOMPARE(fixture->profiles.profile().numberingYear, year);
        QCOMPARE(preview->text(), QStringLiteral("INV-%1-058").arg(year));

        // A year never recorded keeps the number; an empty prefix leaves the hyphen.
        profile = fixture->profiles.profile();
        // A year of 0 counts as never recorded, so no reset applies and 058 stays. The store
        // change alone refreshes the preview.
        profile.numberingYear = 0;
        profile.invoicePrefix.clear();
        fixture->profiles.setProfile(profile);
        QCOMPARE(preview->text(), QStringLiteral("-%1-058").arg(year));
    }

    void yearlyResetSwitchStoresOnce()
    {
        // One click is one store: the switch does not write once per state it passes through.
        auto* toggle = business->findChild<ToggleSwitch*>(QStringLiteral("resetNumberingYearly"));
        QSignalSpy changed(&fixture->profiles, &ProfileStore::profileChanged);
        toggle->click();
        QCOMPARE(changed.count(), 1);
        QVERIFY(fixture->profiles.profile().resetNumberingYearly);
    }

    // The fields follow a profile set through the store, and showing it writes nothing back: the
    // stored profile equals the one that was set.
    void fieldsFollowAProfileAssignedElsewhere()
    {
        BusinessProfile profile = fixture->profiles.profile();
        profile.name = QStringLiteral("Northwind");
        profile.address = QStringLiteral("1 Main St\nSpringfield");
        fixture->profiles.setProfile(profile);
        QCOMPARE(business->findChild<QLineEdit*>(QStringLiteral("name"))->text(), QStringLiteral("Northwind"));
        QCOMPARE(business->findChild<GrowingTextEdit*>(QStringLiteral("address"))->toPlainText(), profile.address);
        QCOMPARE(fixture->profiles.profile(), profile);
    }

    void logoIsChosenChangedAndRemoved()
    {
        auto* choose = business->findChild<QPushButton*>(QStringLiteral("chooseLogo"));
        auto* remove = business->findChild<QPushButton*>(QStringLiteral("removeLogo"));
        auto* error = business->findChild<KitText*>(QStringLiteral("logoError"));
        // With no logo, the button says "Choose…" and there is no remove button.
        QCOMPARE(choose->text(), QStringLiteral("Choose\u2026"));
        QVERIFY(!remove->isVisible());

        // Cancelling changes nothing.
        choose->click();
        // The open panel is recorded by the fixture's desktop services along with its kind and
        // prompt.
        QCOMPARE(fixture->desktop.panels.size(), 1);
        QCOMPARE(fixture->desktop.panels.last().kind, TestDesktopServices::Panel::open);
        QCOMPARE(fixture->desktop.panels.last().text, QStringLiteral("Choose a logo for your invoices"));
        QVERIFY(!business->logo());

        fixture->desktop.answer = imageFile(*fixture, QStringLiteral("wide.png"), {600, 100});
        choose->click();
        QVERIFY(business->logo());
        QCOMPARE(choose->text(), QStringLiteral("Change\u2026"));
        QVERIFY(remove->isVisible());
        // The 600 by 100 image previews at 120 by 20, keeping its 6:1 ratio. The later 100 by 400
        // image gives 9 by 36. Both fit a 120 by 36 box.
        QCOMPARE(business->findChild<LogoPreview*>(QStringLiteral("logo"))->imageSize(), QSizeF(120, 20));

        // A file that is no image keeps the logo and says so in red.
        fixture->desktop.answer = QStringLiteral(PELLWICK_TEST_DATA "/logo-not-an-image.png");
        choose->click();
        QCOMPARE(business->logoError(), QStringLiteral("That image couldn't be read."));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("That image couldn't be read."));
        QVERIFY(business->logo());

        // Removing keeps the error; a good choice clears it.
        remove->click();
        QVERIFY(!business->logo());
        // Removing also deletes the stored logo, not just the one on screen.
        QVERIFY(!LogoStore::loadLogo());
        QCOMPARE(choose->text(), QStringLiteral("Choose\u2026"));
        QVERIFY(error->isVisible());
        fixture->desktop.answer = imageFile(*fixture, QStringLiteral("tall.png"), {100, 400});
        choose->click();
        QVERIFY(!business->logoError());
        QVERIFY(!error->isVisible());
        QCOMPARE(business->findChild<LogoPreview*>(QStringLiteral("logo"))->imageSize(), QSizeF(9, 36));

        // A new window reads the stored logo.
        auto again = fixture->window();
        QVERIFY(again->businessSettings()->logo());
        LogoStore::removeLogo();
    }

    void invoiceDefaultsAreStoredAtOnce()
    {
        // Index 1 is the Invoices tab.
        view->tabs()->setCurrentIndex(1);
        InvoiceSettings* invoices = view->invoiceSettings();
        auto* paper = invoices->findChild<QComboBox*>(QStringLiteral("paperSize"));
        QCOMPARE(paper->currentText(), QStringLiteral("Letter"));
        // activated is the user-choice signal, and setting the index in code would not emit it, so
        // the signal is emitted directly: index 1 is A4.
        Q_EMIT paper->activated(1);
        QCOMPARE(fixture->profiles.profile().paperSize, PaperSize::a4);

        auto* rounding = invoices->findChild<SegmentedPicker*>(QStringLiteral("roundingMinutes"));
        // The default is 6 minutes. Clicking the third segment stores 15.
        QCOMPARE(rounding->titles(), QStringList({"1 min", "6 min", "15 min"}));
        QCOMPARE(rounding->currentIndex(), 1);
        QTest::mouseClick(rounding->findChildren<QPushButton*>().at(2), Qt::LeftButton);
        QCOMPARE(fixture->profiles.profile().roundingMinutes, 15);

        auto* tax = invoices->findChild<QLineEdit*>(QStringLiteral("taxLabel"));
        QCOMPARE(tax->placeholderText(), QStringLiteral("Tax, VAT, GST\u2026"));
        tax->clear();
        // The trailing space is stored as typed; the label is not trimmed.
        QTest::keyClicks(tax, QStringLiteral("VAT "));
        QCOMPARE(fixture->profiles.profile().taxLabel, QStringLiteral("VAT "));
    }

    // From 14, twenty steps down stop and hold at 0. From 0, 130 steps up stop at 120. The spare
    // steps prove that each bound holds.
    void dueDaysStopAtTheirBounds()
    {
        auto* due = view->invoiceSettings()->findChild<FormStepper*>(QStringLiteral("defaultDueDays"));
        QCOMPARE(due->text(), QStringLiteral("Due in 14 days"));
        for (int i = 0; i < 20; ++i)
            due->stepDown();
        QCOMPARE(fixture->profiles.profile().defaultDueDays, 0);
        QCOMPARE(due->text(), QStringLiteral("Due in 0 days"));
        for (int i = 0; i < 130; ++i)
            due->stepUp();
        QCOMPARE(fixture->profiles.profile().defaultDueDays, 120);
    }

    // Tax is stored in basis points, percent times 100, so 8.25 gives 825 with either decimal
    // mark. Each listed string is typed into an emptied field in turn. 100.01 is rejected, which
    // keeps 10000 from 100.0.
    void defaultTaxStoresOnlyValidText_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("8.25") << QStringList{"8.25"} << qint64(825);
        QTest::newRow("8,25") << QStringList{"8,25"} << qint64(825);
        QTest::newRow("cleared") << QStringList{"12", ""} << qint64(0);
        QTest::newRow("above 100 keeps the last valid") << QStringList{"100.0", "100.01"} << qint64(10000);
    }

    void defaultTaxStoresOnlyValidText()
    {
        QFETCH(QStringList, typed);
        QFETCH(qint64, stored);
        view->tabs()->setCurrentIndex(1);
        auto* field = view->invoiceSettings()->findChild<QLineEdit*>(QStringLiteral("defaultTax"));
        QCOMPARE(field->text(), QStringLiteral("0"));
        QCOMPARE(field->placeholderText(), QStringLiteral("0 or 8.25"));
        for (const QString& text : typed) {
            field->selectAll();
            field->del();
            QTest::keyClicks(field, text);
        }
        QCOMPARE(fixture->profiles.profile().defaultTaxBasisPoints, stored);
        // The field keeps the last text typed even when it was rejected; it is not reverted to the
        // stored value.
        QCOMPARE(field->text(), typed.last());
    }

    // 7.5 is stored as 750. When the tab is shown again, the field is refilled from the profile
    // with two decimals.
    void defaultTaxIsReshownFromTheProfile()
    {
        view->tabs()->setCurrentIndex(1);
        auto* field = view->invoiceSettings()->findChild<QLineEdit*>(QStringLiteral("defaultTax"));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("7.5"));
        QCOMPARE(fixture->profiles.profile().defaultTaxBasisPoints, 750);
        view->tabs()->setCurrentIndex(0);
        view->tabs()->setCurrentIndex(1);
        QCOMPARE(field->text(), QStringLiteral("7.50"));
    }

private:
    // A new window over the profile as it is now (edits made elsewhere while no tab is shown).
    void reopen()
    {
        // Assigning the new window destroys any previous one, and the Business pointer is
        // refreshed to the new window's tab.
        view = fixture->window();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        business = view->businessSettings();
    }

    std::unique_ptr<SettingsFixture> fixture;
    std::unique_ptr<SettingsView> view;
    // This is not an owning pointer; it points into the view and must be refreshed whenever the
    // view is replaced.
    BusinessSettings* business = nullptr;
};

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included at the end of
// the file.
QTEST_MAIN(SettingsBusinessTest)
#include "tst_settingsbusiness.moc"
