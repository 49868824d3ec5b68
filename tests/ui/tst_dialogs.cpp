/*
 * Drives the app's dialogs with synthetic keys and clicks: window-modal sheets with a header, a
 * scrolling body and a footer, confirmations, and alerts. SheetFixture builds a shown host window
 * and a sheet holding a grouped form with a one-line and a multi-line field, plus a cancel button
 * and a default Save button whose click counts a save and accepts. The tests check modality, which
 * key reaches which widget, focus rings, geometry while content changes, and self-deletion, which
 * QPointer members reveal by turning null. Most checks use QTRY because closing, deleting and
 * placing happen later in the event loop.
 */
#include "ui/AlertDialog.h"
#include "ui/ChoicePicker.h"
#include "ui/ConfirmationDialog.h"
#include "ui/FittingScrollArea.h"
#include "ui/FormSection.h"
#include "ui/GroupedForm.h"
#include "ui/GrowingTextEdit.h"
#include "ui/IconBadge.h"
#include "ui/KitPainter.h"
#include "ui/ScreenRoom.h"
#include "ui/SheetDialog.h"
#include "ui/SheetScaffold.h"
#include "ui/Typography.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A sheet over a host window, like an editor over its screen, with one field of each kind.
struct SheetFixture
{
    // The host is sized and shown before the sheet exists, so the sheet opens over a visible
    // window whose geometry the placement tests can compare against.
    SheetFixture()
    {
        host->resize(600, 400);
        host->show();
        auto* form = new GroupedForm;
        section = form->addSection();
        field = new QLineEdit;
        notes = new GrowingTextEdit(2, 4);
        section->addRow(QStringLiteral("Name"), field);
        section->addRow(QStringLiteral("Notes"), notes);
        sheet = new SheetDialog(QStringLiteral("clock.fill"), Palette::violetBlue(), QStringLiteral("New Entry"),
                                QStringLiteral("1:30"), 460, form, host);
        cancel = sheet->addCancelButton();
        save = sheet->addDefaultButton(QStringLiteral("Save"));
        // Save is the only path that bumps saves, so every test can tell a key reaching Save from
        // one that closed or cancelled the sheet; accept() then closes the sheet.
        QObject::connect(save, &QPushButton::clicked, sheet, [this] {
            ++saves;
            sheet->accept();
        });
    }

    // Returns whether the sheet became the active window; the tests wrap this in QVERIFY because
    // key events must go to the active window to be seen.
    bool open()
    {
        sheet->open();
        return QTest::qWaitForWindowActive(sheet);
    }

    // Only the host is deleted; when the host has already gone, as in actionMayOutliveItsHost, the
    // QPointer is null and the delete does nothing.
    ~SheetFixture() { delete host; }

    // Being QPointers, host and sheet become null once their widgets are deleted, which is how the
    // tests observe deferred deletion.
    QPointer<QWidget> host = new QWidget;
    QPointer<SheetDialog> sheet;
    FormSection* section;
    QLineEdit* field;
    GrowingTextEdit* notes;
    QPushButton* cancel;
    QPushButton* save;
    // Counts Save clicks through the lambda connected in the constructor.
    int saves = 0;
};

// Lists every non-empty label as its text, a slash and its text-format number, joined with bars in
// findChildren order; empty labels are skipped so layout-only labels do not change the string.
QString labelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text() + QLatin1Char('/') + QString::number(int(label->textFormat()));
    }
    return texts.join(QLatin1Char('|'));
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The interface font is applied once, before any dialog, so the widths and line counts
    // measured in alertsSizeToTheirText use it.
    void initTestCase() { Typography::applyInterfaceFont(); }

    // A zero timer queued on the host before open() would only run inside open() if it spun a
    // nested event loop.
    void sheetOpensWindowModalWithoutANestedLoop()
    {
        SheetFixture fixture;
        // A nested event loop would run this timer before open() returns.
        bool ranDuringOpen = false;
        QTimer::singleShot(0, fixture.host, [&ranDuringOpen] { ranDuringOpen = true; });
        fixture.sheet->open();
        QVERIFY(!ranDuringOpen);
        QVERIFY(fixture.sheet->isVisible());
        QCOMPARE(fixture.sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(fixture.sheet->width(), 460);
        // QTRY_VERIFY spins the loop, so the timer does run afterwards; this shows the first check
        // failed for the right reason.
        QTRY_VERIFY(ranDuringOpen);
    }

    // Escape in a field finishes the sheet exactly once with Rejected and never reaches Save.
    void escapeCancels()
    {
        SheetFixture fixture;
        QVERIFY(fixture.open());
        QSignalSpy finished(fixture.sheet.data(), &QDialog::finished);
        fixture.field->setFocus();
        QTest::keyClick(fixture.field, Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QCOMPARE(fixture.saves, 0);
        // Closed sheets delete themselves.
        QTRY_VERIFY(!fixture.sheet);
    }

    // focus names the widget that gets the key, saves is how many Save clicks are expected and
    // notes is the expected multi-line text afterwards. Shift+Return in the multi-line field
    // inserts a newline instead of saving, while a disabled Save leaves the sheet open.
    void returnPressesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QString>("notes");
        QTest::newRow("in a field") << "field" << 0 << true << 1 << "";
        QTest::newRow("on the cancel button") << "cancel" << 0 << true << 1 << "";
        QTest::newRow("save disabled") << "field" << 0 << false << 0 << "";
        QTest::newRow("in a multi-line field") << "notes" << 0 << true << 1 << "";
        QTest::newRow("multi-line, save disabled") << "notes" << 0 << false << 0 << "";
        QTest::newRow("multi-line, shift") << "notes" << int(Qt::ShiftModifier) << true << 0 << "\n";
        QTest::newRow("keypad enter, multi-line") << "notes" << int(Qt::KeypadModifier) << true << 1 << "";
    }

    void returnPressesTheDefaultButton()
    {
        QFETCH(QString, focus);
        QFETCH(int, modifiers);
        QFETCH(bool, saveEnabled);
        QFETCH(int, saves);
        QFETCH(QString, notes);
        SheetFixture fixture;
        fixture.save->setEnabled(saveEnabled);
        QVERIFY(fixture.open());
        QWidget* target = focus == QLatin1String("notes")    ? static_cast<QWidget*>(fixture.notes)
                          : focus == QLatin1String("cancel") ? static_cast<QWidget*>(fixture.cancel)
                                                             : static_cast<QWidget*>(fixture.field);
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // Rows carrying the keypad modifier send Enter; every other row sends Return.
        const Qt::Key key = modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        QTest::keyClick(target, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(fixture.saves, saves);
        // The sheet must still be visible exactly when nothing saved; it may already be deleted
        // after accept, hence the null check.
        QCOMPARE(fixture.sheet && fixture.sheet->isVisible(), saves == 0);
        // The notes field is only read while the sheet that holds it still exists.
        if (fixture.sheet)
            QCOMPARE(fixture.notes->toPlainText(), notes);
    }

    // Return and Enter in an open list pick its row and nothing else; Escape closes the list
    // alone. Outside the list Return is the sheet's again.
    void listKeepsItsKeys_data()
    {
        // chosen is the picker's text once the list closes: Return and keypad Enter commit the
        // highlighted Beta, while Escape keeps the starting Alpha.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << "Beta";
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Beta";
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "Alpha";
    }

    void listKeepsItsKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, chosen);
        SheetFixture fixture;
        auto* picker = new ChoicePicker(std::nullopt);
        picker->setRows({{QStringLiteral("Alpha"), 1}, {QStringLiteral("Beta"), 2}});
        fixture.section->addRow(QStringLiteral("Client"), picker);
        QVERIFY(fixture.open());
        picker->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), picker);
        // F4 opens the list; QTRY waits because the list's view is shown asynchronously.
        QTest::keyClick(picker, Qt::Key_F4);
        QTRY_VERIFY(picker->view()->isVisible());
        // While the list is open it holds focus, so keys go to whatever has focus; Down moves the
        // highlight from Alpha to Beta.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!picker->view()->isVisible());
        QCOMPARE(picker->currentText(), chosen);
        QCOMPARE(fixture.saves, 0);
        QVERIFY(fixture.sheet->isVisible());
        // With the list closed, focus returns to the picker and Return belongs to the sheet again,
        // giving exactly one save.
        QTRY_COMPARE(QApplication::focusWidget(), picker);
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(fixture.saves, 1);
    }

    // Each setter takes effect on an open sheet: the title also becomes the window title, the
    // badge takes the first colour of the new list, and nullopt removes the subtitle.
    void headerFollowsChangesWhileOpen()
    {
        SheetFixture fixture;
        QVERIFY(fixture.open());
        SheetScaffold* scaffold = fixture.sheet->scaffold();
        QCOMPARE(scaffold->subtitle(), std::optional<QString>(QStringLiteral("1:30")));
        fixture.sheet->setTitle(QStringLiteral("Billed Entry"));
        fixture.sheet->setHeaderColors(Palette::graphite());
        fixture.sheet->setSubtitle(std::nullopt);
        QCOMPARE(scaffold->title(), QStringLiteral("Billed Entry"));
        QCOMPARE(fixture.sheet->windowTitle(), QStringLiteral("Billed Entry"));
        QCOMPARE(scaffold->badge()->color(), Palette::graphite().first());
        QCOMPARE(scaffold->subtitle(), std::nullopt);
        fixture.sheet->setSubtitle(QStringLiteral("Running since 9:00 AM"));
        QCOMPARE(scaffold->subtitle(), std::optional<QString>(QStringLiteral("Running since 9:00 AM")));
    }

    // A sheet opens centred over its window and inside the screen. While it is open its top edge
    // stays: content that comes and goes grows and shrinks it at the bottom. Content taller than
    // the screen's available height fills it and scrolls between the header and the footer,
    // which stay. Its window moving centres it again.
    void sheetStaysOverItsWindowAndOnTheScreen()
    {
        SheetFixture fixture;
        // The host is moved off the origin before opening, so centring is checked against a real
        // offset.
        fixture.host->move(150, 60);
        auto* growing = new QWidget;
        growing->setFixedHeight(40);
        fixture.section->addRow(QStringLiteral("More"), growing);
        QVERIFY(fixture.open());
        SheetDialog* sheet = fixture.sheet;
        QScrollBar* bar = sheet->scaffold()->body()->verticalScrollBar();
        const QRect available = ScreenRoom::available(*sheet);
        // Frame centres may differ by 1 pixel on each axis, which allows for halving odd sizes.
        const auto centredOverHost = [&] {
            const QPoint offset = sheet->frameGeometry().center() - fixture.host->frameGeometry().center();
            return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
        };
        const auto onScreen = [&] { return available.contains(sheet->frameGeometry()); };
        QTRY_VERIFY(centredOverHost());
        // Rows added before it showed are all in view.
        const int natural = sheet->height();
        const int top = sheet->frameGeometry().top();
        QCOMPARE(sheet->scaffold()->body()->height(), sheet->scaffold()->body()->sizeHint().height());
        QCOMPARE(bar->maximum(), 0);

        // Going from 40 to 100 pixels must grow the sheet by exactly 60 at the bottom, with the
        // top edge fixed and no scrolling.
        growing->setFixedHeight(100);
        QTRY_COMPARE(sheet->height(), natural + 60);
        QCOMPARE(sheet->frameGeometry().top(), top);
        QCOMPARE(bar->maximum(), 0);

        // Twice the available height cannot fit, so the sheet must fill the available area from
        // top to bottom and the scroll range must exceed a screenful.
        growing->setFixedHeight(2 * available.height());
        QTRY_COMPARE(sheet->frameGeometry().bottom(), available.bottom());
        QCOMPARE(sheet->frameGeometry().top(), available.top());
        QVERIFY(bar->maximum() > available.height());
        // The footer stays in view; the end of the content scrolls into it.
        QVERIFY(sheet->rect().contains(QRect(fixture.save->mapTo(sheet, QPoint()), fixture.save->size())));
        bar->setValue(bar->maximum());
        const QWidget* viewport = sheet->scaffold()->body()->viewport();
        // After scrolling to the end, the bottom of the tall row in viewport coordinates must fall
        // inside the viewport.
        const int bottom = growing->mapTo(viewport, QPoint(0, growing->height())).y();
        QVERIFY2(bottom > 0 && bottom <= viewport->height(), qPrintable(QString::number(bottom)));

        // Shrinking back restores the natural height, the same top edge, no scroll range, and
        // centring over the host.
        growing->setFixedHeight(40);
        QTRY_COMPARE(sheet->height(), natural);
        QCOMPARE(sheet->frameGeometry().top(), top);
        QCOMPARE(bar->maximum(), 0);
        QVERIFY(centredOverHost());

        // The window manager places the window after the sheet has shown.
        fixture.host->move(40, 120);
        QTRY_VERIFY(centredOverHost());
        QVERIFY(onScreen());
    }

    // A sheet taller than the screen opens at the top of the available geometry and scrolls.
    void sheetTallerThanTheScreenScrolls()
    {
        SheetFixture fixture;
        auto* tall = new QWidget;
        // The row is sized from the host's screen before the sheet opens, so the sheet is too tall
        // from its first layout.
        tall->setFixedHeight(2 * fixture.host->screen()->availableGeometry().height());
        fixture.section->addRow(QStringLiteral("Tall"), tall);
        QVERIFY(fixture.open());
        SheetDialog* sheet = fixture.sheet;
        const QRect available = ScreenRoom::available(*sheet);
        QTRY_COMPARE(sheet->frameGeometry().top(), available.top());
        QCOMPARE(sheet->frameGeometry().bottom(), available.bottom());
        QVERIFY(sheet->scaffold()->body()->verticalScrollBar()->maximum() > 0);
    }

    void actionMayOutliveItsHost()
    {
        // The action closes the sheet and then its host goes away, as a section switch deletes
        // the screen that opened the sheet once the action has returned.
        SheetFixture fixture;
        QVERIFY(fixture.open());
        // This second connection runs after the fixture's save lambda, so the sheet accepts first
        // and the host is scheduled for deletion afterwards.
        QObject::connect(fixture.save, &QPushButton::clicked, fixture.host,
                         [&fixture] { fixture.host->deleteLater(); });
        fixture.save->click();
        QCOMPARE(fixture.saves, 1);
        // Right after the click the sheet is hidden but still alive; only the event loop deletes
        // the host and, with it, the sheet.
        QVERIFY(fixture.sheet && !fixture.sheet->isVisible());
        QTRY_VERIFY(!fixture.host);
        QVERIFY(!fixture.sheet);
    }

    // The key column is unused on the button row. Neither Escape nor Return may confirm; only a
    // click on the destructive button does.
    void confirmationConfirmsOnlyByItsButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("pressAction");
        QTest::addColumn<int>("confirmations");
        QTest::newRow("escape") << int(Qt::Key_Escape) << false << 0;
        QTest::newRow("return") << int(Qt::Key_Return) << false << 0;
        QTest::newRow("destructive button") << 0 << true << 1;
    }

    // Every row must finish the dialog exactly once and end with it deleting itself, whichever way
    // it closed.
    void confirmationConfirmsOnlyByItsButton()
    {
        QFETCH(int, key);
        QFETCH(bool, pressAction);
        QFETCH(int, confirmations);
        QWidget host;
        host.show();
        QPointer<ConfirmationDialog> dialog =
            new ConfirmationDialog(QStringLiteral("Delete Harbor?"),
                                   QStringLiteral("This also deletes its projects and all their time entries."),
                                   QStringLiteral("Delete Client"), &host);
        QSignalSpy confirmed(dialog.data(), &ConfirmationDialog::confirmed);
        QSignalSpy finished(dialog.data(), &QDialog::finished);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->title(), QStringLiteral("Delete Harbor?"));
        QCOMPARE(dialog->actionButton()->text(), QStringLiteral("Delete Client"));
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        if (pressAction)
            dialog->actionButton()->click();
        else
            QTest::keyClick(dialog, Qt::Key(key));
        QCOMPARE(confirmed.count(), confirmations);
        QCOMPARE(finished.count(), 1);
        QTRY_VERIFY(!dialog);
    }

    // Return cancels: the focus shows on "Cancel" from the start, not only after a Tab. A click
    // hides the ring again, as elsewhere.
    void confirmationShowsItsFocusedDefaultButton()
    {
        // The host lives on the stack, so the dialog is rejected at the end, closing it before the
        // host goes away.
        QWidget host;
        host.show();
        QPointer<ConfirmationDialog> dialog =
            new ConfirmationDialog(QStringLiteral("Delete this entry?"), QString(), QStringLiteral("Delete"), &host);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Focus must already sit on Cancel when the dialog opens, with its ring drawn before any
        // Tab.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cancelButton());
        QVERIFY(KitPainter::showsFocus(dialog->cancelButton()));
        // A click inside the dialog hides the focus ring on Cancel.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!KitPainter::showsFocus(dialog->cancelButton()));
        dialog->reject();
    }

    // The texts take their one-line width between the two bounds; longer ones wrap at the
    // larger, so a short alert is never a column of a word or two.
    void alertsSizeToTheirText_data()
    {
        // messageLines is the expected line count of the message; 0 means no message, and the
        // title is then the label whose width is checked.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("messageLines");
        QTest::newRow("short") << "Client has invoices"
                               << "Delete Acme Co's invoices first." << 1;
        QTest::newRow("long") << "Billed entries are read-only"
                              << "This time is on an invoice. Delete the invoice to release its entries before "
                                 "editing or deleting them."
                              << 2;
        QTest::newRow("title only") << "Delete 2 entries?"
                                    << "" << 0;
    }

    void alertsSizeToTheirText()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, messageLines);
        QWidget host;
        host.show();
        QPointer<AlertDialog> alert = new AlertDialog(title, message, &host);
        alert->open();
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        // The title and message labels are found by their object names.
        const auto* titleLabel = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const auto* messageLabel = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        // The width bounds apply to the message when there is one, otherwise to the title.
        const QLabel* column = messageLines ? messageLabel : titleLabel;
        QVERIFY(column->width() >= MessageDialog::minimumTextWidth);
        // The upper bound allows 20 pixels above the maximum text width.
        QVERIFY(column->width() <= MessageDialog::maximumTextWidth + 20);
        // Integer division of a label's height by its line spacing counts its lines; the title is
        // one line in every row.
        QCOMPARE(titleLabel->height() / titleLabel->fontMetrics().lineSpacing(), 1);
        if (messageLines)
            QCOMPARE(messageLabel->height() / messageLabel->fontMetrics().lineSpacing(), messageLines);
        alert->reject();
    }

    // The dialog is never shown; labelTexts reads the labels as constructed. Both texts must
    // appear with their tags verbatim and plain-text format, title first.
    void dialogTextsAreNeverMarkup()
    {
        ConfirmationDialog dialog(QStringLiteral("Delete <b>Acme</b>?"), QStringLiteral("<i>Its</i> entries"),
                                  QStringLiteral("Delete"));
        const QString texts = labelTexts(dialog);
        const QString plain = QString::number(int(Qt::PlainText));
        QCOMPARE(texts,
                 QStringLiteral("Delete <b>Acme</b>?/") + plain + QStringLiteral("|<i>Its</i> entries/") + plain);
    }

    void alertClosesWithOKAndClearsItself()
    {
        QWidget host;
        host.show();
        QPointer<AlertDialog> alert =
            new AlertDialog(QStringLiteral("Billed entries are read-only"),
                            QStringLiteral("This time is on an invoice. Delete the invoice to release its entries "
                                           "before editing or deleting them."),
                            &host);
        // The alert carries exactly one button, labelled OK.
        QCOMPARE(alert->okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(alert->buttons().size(), 1);
        alert->open();
        QVERIFY(QTest::qWaitForWindowActive(alert));
        QTest::keyClick(alert, Qt::Key_Return);
        // Return closes the alert at once: by now it is either hidden or already deleted, and QTRY
        // then waits for the deletion.
        QVERIFY(!alert || !alert->isVisible());
        QTRY_VERIFY(!alert);
    }
};

// QTEST_MAIN creates the application these widget tests need and runs each private slot in turn.
QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
