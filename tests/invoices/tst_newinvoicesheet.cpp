/*
 * Drives NewInvoiceSheet, the widget shown for a new invoice, through its own controls. It finds
 * children by object name, types into the tax field, clicks buttons and reads the visible texts.
 * Each test opens a sheet on the fixture's environment with a callback that collects the invoices
 * it creates. It then checks what is shown, whether the default button is enabled, and what
 * creating did to the entries and the profile's numbering. A sheet is deleted by its test unless
 * it closes and deletes itself after creating.
 */
#include "InvoiceFixture.h"
#include "invoices/NewInvoiceSheet.h"
#include "model/Formatting.h"
#include "ui/ChoicePicker.h"
#include "ui/KitText.h"
#include "ui/LinkButton.h"
#include "ui/SheetScaffold.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The sheet as the user sees it; what it works out is tested on NewInvoiceForm. Today is
// Wednesday 12 March 2025: last week is 3-9 March.
class NewInvoiceSheetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<InvoiceFixture> f;
    // Every invoice the sheet reports through its creation callback, in order; cleared in init.
    QList<InvoicePtr> created;

    // Shown, as the presenter shows it, so the defaults are prepared.
    QPointer<NewInvoiceSheet> open(const ClientPtr& initial = nullptr)
    {
        // The sheet has no parent, so the test owns it until deleting it. After a successful
        // create the sheet deletes itself, and the returned QPointer then turns null.
        auto* sheet =
            new NewInvoiceSheet(f->environment(), initial, [this](const InvoicePtr& invoice) { created << invoice; });
        sheet->open();
        return sheet;
    }

    static QStringList texts(QWidget* parent)
    {
        QStringList list;
        // Only texts that are visible within the sheet and not empty count, so hidden rows and
        // blank captions are never matched.
        for (const KitText* text : parent->findChildren<KitText*>())
            if (text->isVisibleTo(parent) && !text->text().isEmpty())
                list << text->text();
        return list;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<InvoiceFixture>();
        created.clear();
    }

    void emptyLibrary()
    {
        const auto sheet = open();
        QCOMPARE(sheet->scaffold()->title(), QStringLiteral("New Invoice"));
        // With no number used yet, the subtitle shows the first one, 001, in today's year.
        QCOMPARE(sheet->scaffold()->subtitle(), QStringLiteral("Next number INV-2025-001"));
        QCOMPARE(sheet->findChild<ChoicePicker*>(QStringLiteral("client"))->currentText(), QStringLiteral("Choose…"));
        QVERIFY(texts(sheet).contains(QStringLiteral("No unbilled, finished entries for this client in this period.")));
        // With nothing to bill, the default button, Create, stays disabled.
        QVERIFY(!sheet->defaultButton()->isEnabled());
        delete sheet;
    }

    // The worked example: 3730.4 s and 1200.5 s of Design at $90.00, 6-minute rounding, 8.25 % tax.
    void pricesLiveAndCreates()
    {
        f->setProfile([](BusinessProfile& p) {
            p.name = QStringLiteral("Jane Doe Studio");
            p.nextInvoiceNumber = 7;
        });
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const ProjectPtr design = f->project(QStringLiteral("Design"), harbor);
        design->setRateOverrideCents(9000);
        const TimeEntryPtr one = f->entry(f->at(2025, 3, 4, 9), 3730.4, design);
        const TimeEntryPtr two = f->entry(f->at(2025, 3, 5, 9), 1200.5, design);
        f->context().save();

        const auto sheet = open();
        QCOMPARE(sheet->scaffold()->subtitle(), QStringLiteral("Next number INV-2025-007"));
        auto* tax = sheet->findChild<QLineEdit*>(QStringLiteral("tax"));
        // Cleared first so that the typed text replaces the prefilled rate instead of adding to
        // it.
        tax->clear();
        QTest::keyClicks(tax, QStringLiteral("8.25"));
        // New line rows show on the next turn of the event loop.
        QTRY_VERIFY(texts(sheet).contains(QStringLiteral("Design")));
        const QStringList shown = texts(sheet);
        // Money is formatted the way the region formats it, so the expected texts hold in any
        // locale.
        auto money = [](qint64 cents) {
            return formatMoney(cents, QStringLiteral("USD"), RegionSettings::current().money);
        };
        for (const QString& text :
             QStringList{QStringLiteral("1.50 h × ") + money(9000), money(13500), QStringLiteral("Subtotal"),
                         QStringLiteral("Tax"), money(1114), QStringLiteral("Total"), QStringLiteral("2 entries"),
                         money(14614), QStringLiteral("Each entry up to 6 min")})
            QVERIFY2(shown.contains(text), qPrintable(text));
        // The profile has a business name, so no warning is shown.
        QVERIFY(!sheet->findChild<QWidget*>(QStringLiteral("businessNameWarning"))->isVisibleTo(sheet));

        // An unreadable rate disables Create, without a caption.
        tax->setText(QStringLiteral("abc"));
        // setText does not emit textEdited, so the signal is sent by hand to make the sheet react
        // as it does to typing.
        Q_EMIT tax->textEdited(tax->text());
        QVERIFY(!sheet->defaultButton()->isEnabled());
        QVERIFY(!sheet->findChild<KitText*>(QStringLiteral("error"))->isVisibleTo(sheet));
        // A comma is read as the decimal mark as well.
        tax->setText(QStringLiteral("8,25"));
        Q_EMIT tax->textEdited(tax->text());
        QVERIFY(sheet->defaultButton()->isEnabled());

        // Return triggers the enabled default button, which creates the invoice.
        QTest::keyClick(sheet, Qt::Key_Return);
        QCOMPARE(created.size(), 1);
        const InvoicePtr invoice = created.first();
        QCOMPARE(invoice->number(), QStringLiteral("INV-2025-007"));
        QCOMPARE(invoice->taxRateBasisPoints(), 825);
        QCOMPARE(one->invoice(), invoice);
        QCOMPARE(two->invoice(), invoice);
        QCOMPARE(f->profiles.profile().nextInvoiceNumber, 8);
        // A successful create closes the sheet.
        QVERIFY(!sheet->isVisible());
        QTRY_VERIFY(sheet.isNull()); // deletes itself once closed
    }

    void buildErrorShownAndSheetStays_data()
    {
        // Two ways createInvoice can fail after the preview; in both the error is shown and the
        // sheet stays open.
        QTest::addColumn<bool>("failSave");
        QTest::newRow("entries billed elsewhere") << false;
        QTest::newRow("failed save") << true;
    }

    void buildErrorShownAndSheetStays()
    {
        QFETCH(bool, failSave);
        f->setProfile([](BusinessProfile& p) { p.nextInvoiceNumber = 7; });
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        const TimeEntryPtr entry = f->entry(f->at(2025, 3, 4, 9), 3600, f->project(QStringLiteral("Web"), harbor));
        f->context().save();
        const auto sheet = open();
        QVERIFY(sheet->defaultButton()->isEnabled());
        if (failSave) {
            f->context().faults().save = true;
        } else {
            // Billed by someone else between the preview and the click: the button is still live.
            entry->setInvoice(f->invoice(QStringLiteral("X"), harbor, QStringLiteral("draft"), f->at(2025, 3, 1),
                                         f->at(2025, 3, 15)));
        }
        sheet->defaultButton()->click();
        // Saving is allowed again right after the click, so the checks below are not affected.
        f->context().faults().save = false;
        auto* error = sheet->findChild<KitText*>(QStringLiteral("error"));
        QVERIFY(error->isVisibleTo(sheet));
        if (!failSave)
            QCOMPARE(error->text(),
                     QStringLiteral("There are no unbilled, finished entries for this client and range."));
        else
            QVERIFY(!error->text().isEmpty());
        QVERIFY(created.isEmpty());
        QVERIFY(sheet->isVisible());
        // Neither failure spends the number.
        QCOMPARE(f->profiles.profile().nextInvoiceNumber, 7);
        if (failSave) {
            QCOMPARE(f->context().fetchCount<Invoice>(), 0);
            QCOMPARE(entry->invoice(), nullptr);
        }
        delete sheet;
    }

    void businessNameWarningOpensSettings()
    {
        // A name of only blanks counts as missing, so the warning shows.
        f->setProfile([](BusinessProfile& p) { p.name = QStringLiteral(" \t "); });
        const auto sheet = open();
        auto* warning = sheet->findChild<QWidget*>(QStringLiteral("businessNameWarning"));
        QVERIFY(warning->isVisibleTo(sheet));
        // The link opens the settings through the fixture, which counts the openings and records
        // the tab.
        warning->findChild<LinkButton*>()->click();
        QCOMPARE(f->settingsOpenings, 1);
        // The Business tab, where the name is entered, whichever tab was shown last.
        QCOMPARE(f->settingsTab, SettingsTab::business);
        f->setProfile([](BusinessProfile& p) { p.name = QStringLiteral("Studio"); });
        // The warning hides as soon as the profile gains a name, without the sheet being reopened.
        QVERIFY(!warning->isVisibleTo(sheet));
        delete sheet;
    }

    void clientDeletedWhileOpen()
    {
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        f->entry(f->at(2025, 3, 4, 9), 3600, f->project(QStringLiteral("Web"), harbor));
        f->context().save();
        const auto sheet = open(harbor);
        QVERIFY(sheet->defaultButton()->isEnabled());
        f->context().deleteRecord(harbor);
        f->context().save();
        // The sheet takes in the saved deletion by itself, possibly on a later turn of the event
        // loop, hence the retrying check; its client picker goes back to its prompt.
        QTRY_VERIFY(!sheet->defaultButton()->isEnabled());
        QCOMPARE(sheet->findChild<ChoicePicker*>(QStringLiteral("client"))->currentText(), QStringLiteral("Choose…"));
        // A click on the disabled button creates nothing.
        sheet->defaultButton()->click();
        QVERIFY(created.isEmpty());
        delete sheet;
    }
};

QTEST_MAIN(NewInvoiceSheetTest)
#include "tst_newinvoicesheet.moc"
