/*
 * Drives the invoice pane, InvoiceDetailView, the way a user does, by clicking its buttons, typing
 * into its fields and choosing from its menus. It then checks the invoice, what the pane shows and
 * paints, and what it hands to the desktop. Each test starts from a fresh fixture with a saved
 * draft and mostly builds the pane with makeView, whose delete callback counts into deletions;
 * cleanup destroys the pane before clearing the clock override and the stored logo. Save panels,
 * opened and revealed files and copied texts go through the fixture's desktop records, which tests
 * steer with its answer, opensFiles and fileManagerAnswers. Long documents are made away from this
 * thread, so tests wait with QTRY and runQueuedWork and compare against a render model, preview or
 * email text built here.
 */
#include "InvoiceFixture.h"
#include "PopplerTools.h"
#include "ProgressWatch.h"
#include "QueuedWork.h"
#include "invoices/EmailText.h"
#include "invoices/InvoiceDetail.h"
#include "invoices/InvoiceDetailView.h"
#include "invoices/InvoiceDetailsSection.h"
#include "invoices/InvoiceDocumentMaker.h"
#include "invoices/InvoiceNotesSection.h"
#include "invoices/InvoicePreview.h"
#include "invoices/InvoiceStatisticsRow.h"
#include "invoicing/InvoicePDFRenderer.h"
#include "invoicing/InvoicePage.h"
#include "invoicing/LogoStore.h"
#include "model/DateFormatter.h"
#include "model/Formatting.h"
#include "model/SystemClock.h"
#include "ui/CapsuleMenuButton.h"
#include "ui/Chip.h"
#include "ui/ConfirmationDialog.h"
#include "ui/DatePicker.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/ProgressDialog.h"
#include "ui/StatCard.h"
#include "ui/ToggleSwitch.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The pane of one invoice: a draft INV-2025-001 for Harbor of 1.5 hours of Design at $100.00,
// issued 10 March and due 24 March 2025; today is 12 March.
class InvoiceDetailViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<InvoiceFixture> f;
    // Owned here so cleanup can destroy the pane before the state it reads is cleared.
    std::unique_ptr<InvoiceDetailView> view;
    InvoicePtr invoice;
    TimeEntryPtr entry;
    // Counts calls of the pane's delete callback; init puts it back to 0.
    int deletions = 0;

    void makeView()
    {
        // The callback only counts, so a test can tell whether the pane asked to be removed.
        view = std::make_unique<InvoiceDetailView>(f->environment(), invoice, [this] { ++deletions; });
        view->resize(760, 900);
        view->show();
        // Shortcuts need the window to be the active one.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
    }

    // The first Chip under the pane is taken as the status badge.
    QString badge() const { return view->findChild<Chip*>()->text(); }
    // The pixels the window holds where `widget` lies, as painted so far (not painted anew).
    static QImage windowPixels(QWidget* widget)
    {
        QWidget* window = widget->window();
        // grabWindow reads the pixels the window system holds, so an area the pane failed to
        // repaint shows its old content, where grab() would paint it anew.
        const QImage all = window->screen()->grabWindow(window->winId()).toImage();
        const qreal ratio = all.devicePixelRatio();
        // mapTo gives logical coordinates, which the device pixel ratio scales to the grabbed
        // image's pixels: at ratio 2 a widget at (10, 20) sized 100 × 30 becomes the rectangle at
        // (20, 40) sized 200 × 60.
        const QRect area(widget->mapTo(window, QPoint()) * ratio, widget->size() * ratio);
        return all.copy(area);
    }
    // Bills `count` one-minute steps more.
    void billSteps(int count)
    {
        // The existing entry heads the list, so it is billed along with the new steps.
        std::vector<TimeEntryPtr> entries{entry};
        // Step i starts at 5 March 08:00 plus i minutes and lasts 60, with the note Step i; the
        // save after billing leaves no change pending.
        for (int i = 0; i < count; ++i)
            entries.push_back(
                f->entry(f->at(2025, 3, 5, 8) + 60 * i, 60, entry->project(), QStringLiteral("Step %1").arg(i)));
        f->bill(entries, invoice);
        f->context().save();
    }
    // The text of the message line as shown, and whether it shows in the error colour.
    QString errorLine() const
    {
        KitText* line = view->messageLine();
        // isVisibleTo asks about visibility relative to the pane only, and a hidden line counts as
        // no message.
        return line->isVisibleTo(view.get()) ? line->text() : QString();
    }
    // Whether the message line's text is drawn in a strong colour (the error's red) rather than a
    // grey.
    bool messageInColour() const
    {
        // grab() paints the line anew, so the colour test doesn't depend on what the screen holds.
        const QImage drawn = view->messageLine()->grab().toImage();
        int strongest = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                strongest = std::max(strongest, drawn.pixelColor(x, y).hsvSaturation());
        // Qt's saturation runs from 0 to 255; greys stay near 0, while red text goes well past 100
        // even with antialiased edges.
        return strongest > 100;
    }
    QStringList statusMenuChoices() const
    {
        QStringList checked;
        // Only checked actions count, so the list shows which status the menu marks as current.
        for (QAction* action : view->statusMenu()->menu()->actions())
            if (action->isChecked())
                checked << action->text();
        return checked;
    }
    void chooseStatus(const QString& title)
    {
        // Triggers every action with that title, as a click in the menu would.
        for (QAction* action : view->statusMenu()->menu()->actions())
            if (action->text() == title)
                action->trigger();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<InvoiceFixture>();
        // The pane and the helpers read the fixture's clock through this override.
        SystemClock::setOverride(f->clock.clock());
        BusinessProfile profile;
        profile.name = QStringLiteral("Jane Doe Studio");
        f->profiles.setProfile(profile);
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        // 5400 on 4 March, printed as 1.50 hours and, at Design's $100.00, as $150.00.
        entry = f->entry(f->at(2025, 3, 4, 9), 5400, f->project(QStringLiteral("Design"), harbor));
        invoice = f->invoice(QStringLiteral("INV-2025-001"), harbor, QStringLiteral("draft"), f->at(2025, 3, 10, 9),
                             f->at(2025, 3, 24, 9), {entry});
        // Saved before the pane is built, so hasChanges() later reports only what the pane did.
        f->context().save();
        deletions = 0;
    }

    void cleanup()
    {
        // The pane is destroyed first, while the clock override and the logo it reads still exist.
        view.reset();
        SystemClock::setOverride({});
        // The logo is kept outside the fixture, so it is removed for the next test.
        LogoStore::removeLogo();
    }

    void statusStepsStampAndLock()
    {
        makeView();
        // The number label is found by its object name.
        QCOMPARE(view->findChild<KitText*>(QStringLiteral("number"))->text(), QStringLiteral("INV-2025-001"));
        QCOMPARE(badge(), QStringLiteral("Draft"));
        QCOMPARE(view->nextStepButton()->text(), QStringLiteral("Mark Sent"));
        QVERIFY(view->renameAction()->isVisible());
        QVERIFY(view->details()->issuedPicker()->isEnabled());
        // Editable dates carry no tooltip; the lock's tooltip is set on the picker's parent.
        QCOMPARE(view->details()->issuedPicker()->parentWidget()->toolTip(), QString());
        // Only the current status is checked in the menu.
        QCOMPARE(statusMenuChoices(), QStringList{"Draft"});

        // Mark Sent saves at once, as hasChanges() below shows.
        view->nextStepButton()->click();
        QCOMPARE(invoice->statusRaw(), QStringLiteral("sent"));
        QVERIFY(!f->context().hasChanges());
        QCOMPARE(badge(), QStringLiteral("Sent"));
        QCOMPARE(view->nextStepButton()->text(), QStringLiteral("Mark Paid"));
        QVERIFY(!view->renameAction()->isVisible());
        QVERIFY(!view->details()->issuedPicker()->isEnabled());
        QVERIFY(!view->details()->duePicker()->isEnabled());
        QCOMPARE(view->details()->issuedPicker()->parentWidget()->toolTip(),
                 QStringLiteral("Dates are locked once an invoice is sent"));
        // Once sent, the dates lock but entry details and notes stay editable.
        QVERIFY(view->details()->entryDetailsSwitch()->isEnabled());
        QVERIFY(view->notes()->field()->isEnabled());
        QCOMPARE(statusMenuChoices(), QStringList{"Sent"});

        // An hour later, so the paid stamp is seen to be taken at the click, not earlier.
        f->clock.advance(3600);
        view->nextStepButton()->click();
        QCOMPARE(invoice->statusRaw(), QStringLiteral("paid"));
        QCOMPARE(invoice->paidAt(), f->clock.now());
        // Paid has no next step, so the button is hidden.
        QVERIFY(!view->nextStepButton()->isVisibleTo(view.get()));
        // The Due card's last text turns into Paid with the month and day of the payment.
        QCOMPARE(view->statistics()->dueCard()->findChildren<KitText*>().last()->text(),
                 QStringLiteral("Paid ") + monthDayFormatter().string(f->clock.now()));

        // Going back to sent through the menu clears the stamp, and back to draft unlocks the
        // dates.
        chooseStatus(QStringLiteral("Sent"));
        QCOMPARE(invoice->statusRaw(), QStringLiteral("sent"));
        QCOMPARE(invoice->paidAt(), std::nullopt);
        chooseStatus(QStringLiteral("Draft"));
        QVERIFY(view->details()->issuedPicker()->isEnabled());
    }

    // The payment date comes from the pane's clock, not from the system's.
    void paymentDateComesFromThePanesClock()
    {
        // SystemClock now reads 0, so a paidAt equal to the fixture's clock can only come from the
        // environment the pane was given.
        SystemClock::setOverride([] { return 0.0; });
        makeView();
        // Two clicks: draft to sent, then sent to paid.
        view->nextStepButton()->click();
        view->nextStepButton()->click();
        QCOMPARE(invoice->statusRaw(), QStringLiteral("paid"));
        QCOMPARE(invoice->paidAt(), f->clock.now());
    }

    void statistics()
    {
        // 825 basis points on $150.00: 150 × 1.0825 = 162.375, shown as $162.38.
        invoice->setTaxRateBasisPoints(825);
        makeView();
        auto texts = [](StatCard* card) {
            QStringList list;
            for (KitText* text : card->findChildren<KitText*>())
                list << text->text();
            return list;
        };
        QVERIFY(texts(view->statistics()->totalCard()).contains(QStringLiteral("$162.38")));
        QVERIFY(texts(view->statistics()->totalCard()).contains(QStringLiteral("incl. 8.25% tax")));
        QVERIFY(texts(view->statistics()->hoursCard()).contains(QStringLiteral("1.50")));
        QVERIFY(texts(view->statistics()->hoursCard()).contains(QStringLiteral("1 entries · 6-min rounding")));
        // From 12 March to the due date of 24 March.
        QVERIFY(texts(view->statistics()->dueCard()).contains(QStringLiteral("In 12 days")));
        // 24 March at 23:00, the due day itself; the notes change gives the pane something to
        // react to, and QTRY waits until the card has updated.
        f->clock.set(f->at(2025, 3, 24, 23));
        invoice->setNotes(QStringLiteral("redraw"));
        QTRY_VERIFY(texts(view->statistics()->dueCard()).contains(QStringLiteral("Due today")));
    }

    // The Due card carries violet-purple, and orange-pink only while the invoice is overdue (sent).
    void dueCardColourFollowsOverdue()
    {
        // Due 11 March, a day before today's 12 March.
        invoice->setDueDate(f->at(2025, 3, 11, 9));
        f->context().save();
        makeView();
        StatCard* due = view->statistics()->dueCard();
        const QList<KitText*> texts = due->findChildren<KitText*>();
        QVERIFY(std::any_of(texts.cbegin(), texts.cend(),
                            [](KitText* text) { return text->text() == QStringLiteral("1 days late"); }));
        // A draft past its due date keeps violet-purple; only once sent does the card turn
        // orange-pink.
        QCOMPARE(due->colors(), Palette::violetPurple());
        view->nextStepButton()->click();
        QCOMPARE(due->colors(), Palette::orangePink());
    }

    // Across the clock change of 30 March the due date keeps its day and its time of day.
    void datesMoveTheDueDateByCalendarDays()
    {
        invoice->setIssueDate(f->at(2025, 3, 20, 0, 30));
        invoice->setDueDate(f->at(2025, 4, 3, 0, 30));
        makeView();
        // setValue moves the picker; the test then emits valueEdited itself, as a user's edit
        // would.
        view->details()->issuedPicker()->setValue(f->at(2025, 3, 31, 0, 30));
        Q_EMIT view->details()->issuedPicker()->valueEdited(f->at(2025, 3, 31, 0, 30));
        // The 14-day gap is kept in calendar days across the clock change: 31 March 00:30 moves
        // the due date to 14 April 00:30, not 13 April 23:30.
        QCOMPARE(invoice->dueDate(), f->at(2025, 4, 14, 0, 30));
        QCOMPARE(view->details()->duePicker()->value(), invoice->dueDate());
        // A due date before the issue date is raised to it.
        Q_EMIT view->details()->duePicker()->valueEdited(f->at(2025, 3, 1, 0, 30));
        QCOMPARE(invoice->dueDate(), invoice->issueDate());
        // Both edits were saved.
        QVERIFY(!f->context().hasChanges());
    }

    // However "Issued" is changed, the Due card, its caption, the Due field and the document all
    // show the due date it moved to, and the card's pixels show it too.
    void everyIssueDateEditRefreshesTheDueCard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("day");
        // Typing 1 then 4 into the day of 10 March gives 14 March and a due date of 28 March.
        QTest::newRow("typed, Tab") << QStringLiteral("type-tab") << 10 << 14;
        // The same typing, ended by moving focus to the notes.
        QTest::newRow("typed, focus lost") << QStringLiteral("type-click") << 10 << 14;
        // "1" first moves the due date from Apr 3 to Mar 15, then "2" to Mar 26: the second roll
        // begins while the first is half way.
        QTest::newRow("typed, a roll cut short") << QStringLiteral("type-tab") << 20 << 12;
        // Key_Up in the day section steps 10 March to 11 March.
        QTest::newRow("stepped up") << QStringLiteral("step") << 10 << 11;
        // The calendar popup picks 20 March, so the due date becomes 3 April.
        QTest::newRow("picked") << QStringLiteral("pick") << 10 << 20;
    }
    void everyIssueDateEditRefreshesTheDueCard()
    {
        QFETCH(QString, how);
        QFETCH(int, from);
        QFETCH(int, day);
        invoice->setIssueDate(f->at(2025, 3, from, 9));
        // Due 14 calendar days after issue, saved before the pane is built.
        invoice->setDueDate(*f->calendar.addingDays(invoice->issueDate(), 14));
        f->context().save();
        makeView();
        DatePicker* issued = view->details()->issuedPicker();
        StatCard* due = view->statistics()->dueCard();
        // All texts of the Due card in order; below, the first must stay as before and the second
        // is the value.
        const auto card = [due] {
            QStringList texts;
            for (KitText* text : due->findChildren<KitText*>())
                texts << text->text();
            return texts;
        };
        const QStringList before = card();
        // Mouse focus and the day section, so keys and clicks act on the day.
        issued->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(issued->hasFocus());
        issued->setCurrentSection(QDateTimeEdit::DaySection);
        if (how == QLatin1String("step")) {
            QTest::keyClick(issued, Qt::Key_Up);
        } else if (how == QLatin1String("pick")) {
            // A click near the right edge lands on the drop-down button and opens the popup.
            QTest::mouseClick(issued, Qt::LeftButton, {}, QPoint(issued->width() - 6, issued->height() / 2));
            QCalendarWidget* calendar = issued->calendarWidget();
            QTRY_VERIFY(calendar->isVisible());
            // The day's cell in the month shown (row 0 names the weekdays; the days of February
            // in the first week are all above 20).
            auto* days = calendar->findChild<QTableView*>();
            QModelIndex cell;
            // The search stops at the first cell whose text is the day's number.
            for (int row = 1; row < days->model()->rowCount() && !cell.isValid(); ++row)
                for (int column = 0; column < days->model()->columnCount() && !cell.isValid(); ++column)
                    if (days->model()->index(row, column).data().toString() == QString::number(day))
                        cell = days->model()->index(row, column);
            QVERIFY(cell.isValid());
            const QPoint centre = days->visualRect(cell).center();
            // Press and release on the viewport, as a click on the day.
            QTest::mousePress(days->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseRelease(days->viewport(), Qt::LeftButton, {}, centre);
            // A picked day closes the popup.
            QTRY_VERIFY(!calendar->isVisible());
        } else {
            // The whole day section is selected, so the first digit replaces the day.
            issued->setSelectedSection(QDateTimeEdit::DaySection);
            // As a person types: the pane follows and paints between the keys.
            for (QChar digit : QString::number(day)) {
                QTest::keyClicks(issued, QString(digit));
                // Queued work runs after every key, so the pane reacts and paints between the
                // digits.
                QVERIFY(runQueuedWork());
            }
            // Tab leaves the field by keyboard; the other row leaves it by giving the notes field
            // mouse focus.
            if (how == QLatin1String("type-tab"))
                QTest::keyClick(issued, Qt::Key_Tab);
            else
                view->notes()->field()->setFocus(Qt::MouseFocusReason);
        }
        // Lets the pane handle what the last key or click left queued.
        QCoreApplication::processEvents();

        QCOMPARE(f->calendar.date(invoice->issueDate()), QDate(2025, 3, day));
        // For day 20 this runs into April: 20 March plus 14 days is 3 April.
        const QDate dueDay = QDate(2025, 3, day).addDays(14);
        QCOMPARE(f->calendar.date(invoice->dueDate()), dueDay);
        QVERIFY(!f->context().hasChanges());
        QCOMPARE(f->calendar.date(view->details()->duePicker()->value()), dueDay);
        QCOMPARE(view->details()->duePicker()->date(), dueDay);
        QCOMPARE(issued->date(), QDate(2025, 3, day));
        // The value the card should show, in the pane's month-day format.
        const QString dueText = monthDayFormatter().string(invoice->dueDate());
        QCOMPARE(due->value(), dueText);
        // The title stays as before, and the caption matches one computed from the new due date.
        QCOMPARE(card(),
                 (QStringList{before.at(0), dueText,
                              InvoiceDetail::dueCaption(*invoice, f->clock.now(), f->calendar, monthDayFormatter())}));
        // The preview's model catches up with a model made now, which QTRY waits for.
        QTRY_COMPARE(view->preview()->model().dueDate,
                     makeRenderModel(*invoice, f->profiles.profile(), RegionSettings::current(), f->calendar).dueDate);

        // Once the value has rolled in, the window shows what a full repaint shows.
        QTRY_VERIFY(due->findChildren<KitText*>().at(1)->rollingCharacters().isEmpty());
        // Any work left over is run before the pixels are read.
        QVERIFY(runQueuedWork());
        // What the window holds now, compared with what it holds after the card is repainted in
        // full; an area the roll left unpainted would differ.
        const QImage painted = windowPixels(due);
        due->update();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(painted, windowPixels(due));
    }

    void entryDetailsSwitchSaves()
    {
        makeView();
        // Entry details are shown by default.
        QVERIFY(view->details()->entryDetailsSwitch()->isChecked());
        view->details()->entryDetailsSwitch()->click();
        // One click turns them off and saves.
        QVERIFY(!invoice->showsEntryDetails());
        QVERIFY(!f->context().hasChanges());
    }

    void notesKeep600Graphemes_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("letters") << QStringLiteral("a");
        QTest::newRow("emoji with a skin tone") << QStringLiteral("👍🏽");
        QTest::newRow("family of four") << QStringLiteral("👨‍👩‍👧‍👦");
    }

    void notesKeep600Graphemes()
    {
        QFETCH(QString, unit);
        makeView();
        GrowingTextEdit* field = view->notes()->field();
        field->setFocus();
        // Inserting 700 units at once meets the same limit as a paste.
        field->insertPlainText(unit.repeated(700));
        QCOMPARE(invoice->notes(), unit.repeated(600));
        QCOMPARE(field->toPlainText(), unit.repeated(600));
        QCOMPARE(view->notes()->counterText(), QStringLiteral("600/600"));
        QVERIFY(!f->context().hasChanges());
        // The cursor stays at the end of what was kept.
        QCOMPARE(field->textCursor().position(), field->toPlainText().size());
    }

    void undoTakesBackATruncatedPasteInOneStep()
    {
        invoice->setNotes(QStringLiteral("PO 17"));
        f->context().save();
        makeView();
        GrowingTextEdit* field = view->notes()->field();
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QStringLiteral("x").repeated(700));
        field->paste();
        // The 5 characters of PO 17 plus 595 of the 700 x's make 600.
        QCOMPARE(invoice->notes().size(), 600);
        // One undo removes the whole truncated paste, and the invoice follows the field back.
        field->undo();
        QCOMPARE(field->toPlainText(), QStringLiteral("PO 17"));
        QCOMPARE(invoice->notes(), QStringLiteral("PO 17"));
        QCOMPARE(view->notes()->counterText(), QStringLiteral("5/600"));
        // Redo brings back the truncated text, not the 700 pasted.
        field->redo();
        QCOMPARE(invoice->notes(), QStringLiteral("PO 17") + QStringLiteral("x").repeated(595));
    }

    void renaming()
    {
        // A second invoice, without a client, holds INV-2025-002 for the taken case.
        f->invoice(QStringLiteral("INV-2025-002"), nullptr, QStringLiteral("draft"), f->at(2025, 3, 1),
                   f->at(2025, 3, 15));
        f->context().save();
        makeView();
        // Focus reaches the field after the call returns, so QTRY waits for it.
        view->startRenaming();
        QLineEdit* field = view->numberField();
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->text(), QStringLiteral("INV-2025-001"));

        field->setText(QStringLiteral("INV-2025-002"));
        // Return submits: the taken number shows the message, keeps the old number and still
        // closes the field.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(errorLine(), QStringLiteral("Another invoice already uses that number."));
        QCOMPARE(invoice->number(), QStringLiteral("INV-2025-001"));
        QVERIFY(!field->isVisibleTo(view.get()));

        view->startRenaming();
        QTRY_VERIFY(field->hasFocus());
        field->setText(QStringLiteral("X-9"));
        // Escape drops what was typed.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(invoice->number(), QStringLiteral("INV-2025-001"));
        QVERIFY(!field->isVisibleTo(view.get()));

        view->startRenaming();
        QTRY_VERIFY(field->hasFocus());
        // Spaces are trimmed before the number is set.
        field->setText(QStringLiteral(" X-1 "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(invoice->number(), QStringLiteral("X-1"));
        QCOMPARE(errorLine(), QString());
        QCOMPARE(view->findChild<KitText*>(QStringLiteral("number"))->text(), QStringLiteral("X-1"));
    }

    void exportsARealPDF()
    {
        QTemporaryDir chosen;
        makeView();
        // The answer the save panel gives: the path a user would choose.
        f->desktop.answer = chosen.filePath(QStringLiteral("mine.pdf"));
        // Ctrl+E exports as the Export button does.
        QTest::keyClick(view.get(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(errorLine(), QString());
        QCOMPARE(f->desktop.panels.size(), 1);
        // The panel proposes the export name built from number and client.
        QCOMPARE(f->desktop.panels[0].text, QStringLiteral("INV-2025-001 Harbor.pdf"));
        QCOMPARE(PopplerTools::pageSizes(f->desktop.answer), QStringList{QStringLiteral("612 x 792")});
        const QString text = PopplerTools::pageText(f->desktop.answer, 1);
        for (const char* shown : {"INV-2025-001", "Jane Doe Studio", "Harbor", "Design", "$150.00"})
            QVERIFY2(text.contains(QLatin1String(shown)), shown);
        QCOMPARE(f->desktop.openedFiles, QStringList{f->desktop.answer});

        // Into a folder that is a file: the message, and the earlier file as it was.
        f->desktop.answer = f->desktop.answer + QStringLiteral("/inside.pdf");
        // The chosen path is now inside mine.pdf, which is a file.
        view->exportButton()->click();
        QVERIFY2(errorLine().startsWith(QStringLiteral("Could not create the PDF file.")), qPrintable(errorLine()));
        // The earlier export stays as it was: its first page reads the same.
        QCOMPARE(PopplerTools::pageText(chosen.filePath(QStringLiteral("mine.pdf")), 1), text);
        // A cancelled panel clears the error and does nothing.
        QVERIFY(QFile::remove(InvoicePDFRenderer::invoiceCopyPath(invoice->number())));
        // An empty answer is a cancelled panel; the copy was removed just above, so the check
        // below shows that a cancelled export writes none.
        f->desktop.answer.clear();
        view->exportButton()->click();
        QCOMPARE(errorLine(), QString());
        QVERIFY(!QFile::exists(InvoicePDFRenderer::invoiceCopyPath(invoice->number())));
        // Still only the first export was opened.
        QCOMPARE(f->desktop.openedFiles.size(), 1);
    }

    void longWorkShowsTheBusyDialog_data()
    {
        QTest::addColumn<bool>("reveal");
        QTest::newRow("export") << false;
        QTest::newRow("reveal") << true;
    }

    // The pane shows the busy dialog over its window while the documents are written.
    void longWorkShowsTheBusyDialog()
    {
        QFETCH(bool, reveal);
        // Work that takes no time stands in for work past the half second.
        ProgressDialog::setShowAfterMs(0);
        // Restores the default delay when the test returns, also when a check returns early.
        const auto slowAgain = qScopeGuard([] { ProgressDialog::setShowAfterMs(ProgressDialog::showAfterMs); });
        QTemporaryDir chosen;
        makeView();
        // Records the titles of the busy dialogs shown while it exists.
        ProgressWatch watch;
        f->desktop.answer = chosen.filePath(QStringLiteral("mine.pdf"));
        if (reveal)
            view->revealPDF();
        else
            view->exportPDF();
        // Exactly one dialog was shown, with the exporting title, in both rows.
        QCOMPARE(watch.shown, QStringList{QStringLiteral("Exporting\u2026")});
        QCOMPARE(errorLine(), QString());
        // Both rows write the copy.
        QVERIFY(QFileInfo(InvoicePDFRenderer::invoiceCopyPath(invoice->number())).size() > 0);
        // No busy dialog stays visible once the work is done.
        for (auto* dialog : view->findChildren<QProgressDialog*>())
            QVERIFY(!dialog->isVisible());
    }

    // The PDF is written even when no program opens it or no file manager shows it: the pane says
    // so and where the file is.
    void openingOrRevealingThatFailsIsTold()
    {
        QTemporaryDir chosen;
        makeView();
        // The desktop now fails to open files, though the export itself works.
        f->desktop.opensFiles = false;
        f->desktop.answer = chosen.filePath(QStringLiteral("mine.pdf"));
        view->exportPDF();
        QVERIFY(QFile::exists(f->desktop.answer));
        // The path is given with native separators, as the user's system writes it.
        QCOMPARE(errorLine(), QStringLiteral("The PDF is saved in %1, but no program opened it.")
                                  .arg(QDir::toNativeSeparators(f->desktop.answer)));

        // The file manager now fails to show files.
        f->desktop.fileManagerAnswers = false;
        view->revealPDF();
        QCOMPARE(f->desktop.revealedFiles.size(), 1);
        QVERIFY(QFile::exists(f->desktop.revealedFiles[0]));
        QCOMPARE(errorLine(), QStringLiteral("No file manager opened. The PDF is in %1.")
                                  .arg(QDir::toNativeSeparators(f->desktop.revealedFiles[0])));
        // A failed reveal is an error and drawn in colour, where the unopened export is a grey
        // notice.
        QVERIFY(view->error());
        QVERIFY(messageInColour());
        f->desktop.fileManagerAnswers = true;
        // A reveal that works clears the message.
        view->revealPDF();
        QCOMPARE(errorLine(), QString());
    }

    void anUnopenedExportIsANoticeTheNextActionClears_data()
    {
        QTest::addColumn<QString>("action");
        // One row per action a user might take next.
        for (const char* action : {"Mark Sent", "status menu", "Copy Email Text", "Rename", "Reveal", "Export"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }

    // The export worked when no program opens the PDF: the pane says where the file is as a
    // notice, in grey, not as an error; whatever the user does next clears it.
    void anUnopenedExportIsANoticeTheNextActionClears()
    {
        QFETCH(QString, action);
        QTemporaryDir chosen;
        makeView();
        f->desktop.opensFiles = false;
        f->desktop.answer = chosen.filePath(QStringLiteral("mine.pdf"));
        // Exported through the button, with opening set to fail.
        view->exportButton()->click();
        const QString notice = QStringLiteral("The PDF is saved in %1, but no program opened it.")
                                   .arg(QDir::toNativeSeparators(f->desktop.answer));
        QCOMPARE(view->notice(), notice);
        QCOMPARE(view->error(), std::nullopt);
        QCOMPARE(errorLine(), notice);
        // A notice is drawn in grey, not in the error's colour.
        QVERIFY(!messageInColour());

        // Opening works again, so the action below can't raise a fresh notice of its own.
        f->desktop.opensFiles = true;
        if (action == QLatin1String("Mark Sent"))
            view->nextStepButton()->click();
        else if (action == QLatin1String("status menu"))
            chooseStatus(QStringLiteral("Paid"));
        else if (action == QLatin1String("Copy Email Text"))
            view->copyEmailText();
        else if (action == QLatin1String("Rename"))
            view->renameAction()->trigger();
        else if (action == QLatin1String("Reveal"))
            view->revealPDF();
        else
            view->exportButton()->click();
        // Each of these actions clears the notice.
        QCOMPARE(view->notice(), std::nullopt);
        QCOMPARE(errorLine(), QString());
        // An error after a notice is drawn as one.
        f->desktop.answer = chosen.filePath(QStringLiteral("mine.pdf/inside.pdf"));
        // mine.pdf is now a file, so a path inside it cannot be written, and this failure turns
        // the message line into an error.
        view->exportButton()->click();
        QVERIFY(view->error());
        QVERIFY(messageInColour());
    }

    // Ctrl+E is "end of line" in text and date fields on X11 desktops; the offscreen platform
    // binds no such key, so the field claims it here as it would there.
    void exportKeyWorksFromAField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("issue date") << "issued";
        QTest::newRow("due date") << "due";
        QTest::newRow("notes") << "notes";
        QTest::newRow("number") << "number";
    }

    void exportKeyWorksFromAField()
    {
        QFETCH(QString, field);
        makeView();
        auto* details = view->findChild<InvoiceDetailsSection*>();
        // issued, due and notes are found directly; number yields nullptr and is reached below.
        QWidget* target = field == QLatin1String("issued") ? static_cast<QWidget*>(details->issuedPicker())
                          : field == QLatin1String("due")  ? static_cast<QWidget*>(details->duePicker())
                          : field == QLatin1String("notes")
                              ? static_cast<QWidget*>(view->findChild<InvoiceNotesSection*>()->field())
                              : nullptr;
        // The number field is reachable only while renaming, so renaming is started first.
        if (!target) {
            view->renameAction()->trigger();
            target = view->numberField();
        }
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // Accepting ShortcutOverride for Ctrl+E tells Qt the focused field wants the key itself,
        // so the window's shortcut does not fire on its own; returning true keeps the event from
        // the field. The one panel expected below must then come from the pane acting on a key the
        // field claimed.
        struct EndOfLine : QObject
        {
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() != QEvent::ShortcutOverride ||
                    static_cast<QKeyEvent*>(event)->keyCombination() != (Qt::CTRL | Qt::Key_E))
                    return false;
                event->accept();
                return true;
            }
        } endOfLine;
        // The filter is removed before the local object ends.
        target->installEventFilter(&endOfLine);
        QTest::keyClick(target, Qt::Key_E, Qt::ControlModifier);
        target->removeEventFilter(&endOfLine);
        QCOMPARE(f->desktop.panels.size(), 1);
        QCOMPARE(f->desktop.panels[0].text, QStringLiteral("INV-2025-001 Harbor.pdf"));
    }

    void copiesTheEmailText()
    {
        // The payment instructions appear in the copied text under Payment details.
        f->setProfile([](BusinessProfile& profile) { profile.paymentInstructions = QStringLiteral("IBAN DE00 1234"); });
        makeView();
        view->copyEmailText();
        QCOMPARE(f->desktop.copiedTexts,
                 QStringList{QStringLiteral("Hi Harbor,\n\nPlease find attached invoice INV-2025-001 for $150.00, due "
                                            "Mar 24, 2025.\n\nPayment details:\nIBAN DE00 1234\n\nThank you!\n"
                                            "Jane Doe Studio")});
        // The copied sign shows at once and goes away by itself; the test waits up to 30 seconds.
        QVERIFY(view->isEmailCopiedShown());
        QTRY_VERIFY_WITH_TIMEOUT(!view->isEmailCopiedShown(), 30000);
    }

    // A copy asked for while a long document is made waits for it, behind the busy dialog, and
    // gets the text a document made on this thread gives.
    void theEmailTextOfALongInvoiceComesWithItsDocument()
    {
        // 2501 entries, so the document cannot be made within one frame.
        billSteps(2500);
        // Built without makeView, so nothing waits between construction and the check that the
        // document is still being made.
        view = std::make_unique<InvoiceDetailView>(f->environment(), invoice, [] {});
        view->show();
        QVERIFY(view->isMakingDocument());
        // Changed while the document is made; processing events lets the pane see the change.
        invoice->setNotes(QStringLiteral("PO 4711"));
        QCoreApplication::processEvents();
        view->copyEmailText();
        // Nothing is copied yet: the copy waits for the document.
        QVERIFY(f->desktop.copiedTexts.isEmpty());
        // The busy dialog is shown while it waits.
        QVERIFY(view->findChild<ProgressDialog*>());
        QTRY_COMPARE(f->desktop.copiedTexts.size(), 1);
        const InvoiceRenderModel here =
            makeRenderModel(*invoice, f->profiles.profile(), RegionSettings::current(), f->calendar);
        // The text equals one made now, after the notes change, so the copy uses the newest
        // document.
        QCOMPARE(f->desktop.copiedTexts[0], emailText(here, QStringLiteral("Harbor")));
        QVERIFY(f->desktop.copiedTexts[0].contains(here.total));
        // The busy dialog is gone once the text is copied.
        QVERIFY(!view->findChild<ProgressDialog*>());
        QVERIFY(view->isEmailCopiedShown());
        // Once made, the text is there at once.
        view->copyEmailText();
        // The second copy needs no wait and gives the same text.
        QCOMPARE(f->desktop.copiedTexts.size(), 2);
        QCOMPARE(f->desktop.copiedTexts[1], f->desktop.copiedTexts[0]);
    }

    // The pane makes its document again only for changes it shows.
    void remakesOnlyForChangesItShows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("documents");
        // Changes the pane does not show: they make no new document.
        for (const char* unrelated : {"timer on another client's project", "timer on the invoice's project",
                                      "entry of another invoice", "next invoice number", "other client renamed"})
            QTest::newRow(unrelated) << QString::fromLatin1(unrelated) << 0;
        // Changes that reach the document: each makes exactly one new document.
        for (const char* related :
             {"entry notes", "entry moved to another project", "entry billed", "project renamed", "project rate",
              "client address", "invoice notes", "sender name", "paper size", "logo chosen", "logo removed"})
            QTest::newRow(related) << QString::fromLatin1(related) << 1;
    }

    void remakesOnlyForChangesItShows()
    {
        QFETCH(QString, change);
        QFETCH(int, documents);
        const ClientPtr harbor = invoice->client();
        const ClientPtr other = f->client(QStringLiteral("Other"));
        const ProjectPtr otherProject = f->project(QStringLiteral("Elsewhere"), other);
        const ProjectPtr design = entry->project();
        // An unbilled Design entry, billed in the entry billed row.
        const TimeEntryPtr unbilled = f->entry(f->at(2025, 3, 6, 9), 3600, design);
        // An entry billed to another client's invoice, for the entry of another invoice row.
        const TimeEntryPtr elsewhere = f->entry(f->at(2025, 3, 6, 9), 3600, otherProject);
        f->invoice(QStringLiteral("INV-2025-002"), other, QStringLiteral("draft"), f->at(2025, 3, 10, 9),
                   f->at(2025, 3, 24, 9), {elsewhere});
        f->context().save();
        makeView();
        int made = 0;
        // Counts the documents the pane's maker finishes from here on.
        connect(view->findChild<InvoiceDocumentMaker*>(), &InvoiceDocumentMaker::made, view.get(), [&made] { ++made; });
        const QStringList before = f->desktop.copiedTexts;
        QTemporaryDir images;
        const QString logo = images.filePath(QStringLiteral("logo.png"));
        // A 40 × 20 red image saved as the logo file for the logo rows.
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(logo));
        // Removing needs a logo first, so one is saved, its document awaited, and the count set
        // back to 0.
        if (change == QLatin1String("logo removed")) {
            LogoStore::saveLogo(logo);
            QTRY_COMPARE(made, 1);
            made = 0;
        }

        if (change == QLatin1String("timer on another client's project"))
            f->timer.startTracking(otherProject);
        else if (change == QLatin1String("timer on the invoice's project"))
            f->timer.startTracking(design);
        else if (change == QLatin1String("entry of another invoice"))
            elsewhere->setNotes(QStringLiteral("changed"));
        else if (change == QLatin1String("next invoice number"))
            f->setProfile([](BusinessProfile& profile) { ++profile.nextInvoiceNumber; });
        else if (change == QLatin1String("other client renamed"))
            other->setName(QStringLiteral("Renamed"));
        else if (change == QLatin1String("entry notes"))
            entry->setNotes(QStringLiteral("changed"));
        else if (change == QLatin1String("entry moved to another project"))
            entry->setProject(f->project(QStringLiteral("Research"), harbor));
        else if (change == QLatin1String("entry billed"))
            f->bill({unbilled}, invoice);
        else if (change == QLatin1String("project renamed"))
            design->setName(QStringLiteral("Design System"));
        else if (change == QLatin1String("project rate"))
            design->setRateOverrideCents(20000);
        else if (change == QLatin1String("client address"))
            harbor->setAddress(QStringLiteral("1 Quay"));
        else if (change == QLatin1String("invoice notes"))
            invoice->setNotes(QStringLiteral("PO 4711"));
        else if (change == QLatin1String("sender name"))
            f->setProfile([](BusinessProfile& profile) { profile.name = QStringLiteral("Doe & Partners"); });
        else if (change == QLatin1String("paper size"))
            f->setProfile([](BusinessProfile& profile) { profile.paperSize = PaperSize::a4; });
        else if (change == QLatin1String("logo chosen"))
            LogoStore::saveLogo(logo);
        else if (change == QLatin1String("logo removed"))
            LogoStore::removeLogo();
        // After queued work has run, no making is under way, so the count is final.
        QVERIFY(runQueuedWork());
        QVERIFY(!view->findChild<InvoiceDocumentMaker*>()->isMaking());
        QCOMPARE(made, documents);
        // What is shown is what a document made now shows.
        view->copyEmailText();
        // The email text and the first page match ones made now, so the rows that made no document
        // still show current data.
        QCOMPARE(f->desktop.copiedTexts.last(),
                 emailText(makeRenderModel(*invoice, f->profiles.profile(), RegionSettings::current(), f->calendar),
                           QStringLiteral("Harbor")));
        // The reference preview gets 430, the width the pane's page frames measure.
        QCOMPARE(view->preview()->pageImage(0, 1.0),
                 InvoicePreview(makeRenderModel(*invoice, f->profiles.profile(), RegionSettings::current(),
                                                f->calendar),
                                f->profiles.profile().paperSize, 430)
                     .pageImage(0, 1.0));
    }

    void deleteAsksThenReleasesTheEntries()
    {
        makeView();
        // The question is a ConfirmationDialog made as a child of the pane.
        view->askToDelete();
        auto* dialog = view->findChild<ConfirmationDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Delete INV-2025-001?"));
        QCOMPARE(dialog->message(), QStringLiteral("Its 1 time entries become unbilled again."));
        // Cancel closes the dialog; QTRY waits because it goes away after the click returns.
        dialog->cancelButton()->click();
        QTRY_VERIFY(!view->findChild<ConfirmationDialog*>());
        // Nothing is deleted and the callback is not called.
        QCOMPARE(deletions, 0);
        QVERIFY(!invoice->isDeleted());

        view->askToDelete();
        dialog = view->findChild<ConfirmationDialog*>();
        // Confirming deletes, saves, releases the entry and calls the callback once.
        dialog->actionButton()->click();
        QCOMPARE(deletions, 1);
        QCOMPARE(entry->invoice(), nullptr);
        QCOMPARE(entry->billedRateCents(), std::nullopt);
        QCOMPARE(f->context().fetchCount<Invoice>(), 0);
    }

    void failedDeleteStaysWithTheMessage()
    {
        makeView();
        // The next save fails, so the confirmed delete is refused.
        f->context().faults().save = true;
        view->askToDelete();
        view->findChild<ConfirmationDialog*>()->actionButton()->click();
        f->context().faults().save = false;
        QCOMPARE(deletions, 0);
        // The pane shows the message and the invoice stays.
        QVERIFY(!errorLine().isEmpty());
        QCOMPARE(f->context().fetchCount<Invoice>(), 1);
    }

    void previewFollowsTheInvoice()
    {
        makeView();
        // One page, 430 wide.
        QCOMPARE(view->preview()->pageCount(), 1);
        QCOMPARE(view->preview()->pageFrames().first().width(), 430.0);
    }

    // Another invoice selected while the PDF is made deletes the pane: the export still ends
    // with its file written and opened, and nothing of the gone pane is touched.
    void thePaneMayGoWhileThePDFIsMade()
    {
        // 301 entries in all, which make ten pages.
        billSteps(300);
        QWidget window;
        // Owned by the window, which deletes the pane at the end if it still lives.
        auto* pane = new InvoiceDetailView(
            f->environment(), invoice, [] {}, &window);
        window.show();
        QTemporaryDir chosen;
        f->desktop.answer = chosen.filePath(QStringLiteral("export.pdf"));
        // Becomes null once the pane is destroyed.
        const QPointer<InvoiceDetailView> watched(pane);
        // The zero-delay call can run only once events are processed, which first happens inside
        // exportPDF, so the pane is asked to go while the export runs.
        QTimer::singleShot(0, pane, [pane] { pane->deleteLater(); });
        pane->exportPDF();
        // Deferred deletes are sent now, so the pane is gone before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
        // The export still opened its file.
        QCOMPARE(f->desktop.openedFiles, QStringList{f->desktop.answer});
        // All ten pages were written.
        QCOMPARE(PopplerTools::pageSizes(f->desktop.answer).size(), 10);
    }

    // A document too long to format within a frame is made on a worker: the pane shows at once
    // with its period, the pages once made, and the newest version of the invoice wins.
    void aLongDocumentIsMadeOnAWorker()
    {
        billSteps(2500);
        // The page count of a document made now on this thread.
        const auto pagesNow = [this] {
            return makePages(makeRenderModel(*invoice, f->profiles.profile(), RegionSettings::current(), f->calendar))
                .size();
        };
        const qsizetype pages = pagesNow();
        // Over 50 pages, so the pane must make the document on the worker.
        QVERIFY(pages > 50);

        view = std::make_unique<InvoiceDetailView>(f->environment(), invoice, [] {});
        view->resize(760, 900);
        view->show();
        // The preview stays hidden until the pages are made, while the subtitle with its period
        // shows at once.
        QVERIFY(view->preview()->isHidden());
        QCOMPARE(view->subtitleText(),
                 InvoiceDetail::subtitle(*invoice, makeRenderModel(*invoice, f->profiles.profile(),
                                                                   RegionSettings::current(), f->calendar)));
        // Waits up to 60 seconds for the worker.
        QTRY_VERIFY_WITH_TIMEOUT(view->preview()->isVisible(), 60000);
        QCOMPARE(view->preview()->pageCount(), pages);

        // Without entry details the document has one page.
        invoice->setShowsEntryDetails(false);
        f->context().save();
        QTRY_COMPARE_WITH_TIMEOUT(view->preview()->pageCount(), 1, 60000);
        invoice->setShowsEntryDetails(true);
        f->context().save();
        // Lets the pane start on the version with details before the notes change supersedes it.
        QCoreApplication::processEvents();
        invoice->setNotes(QStringLiteral("PO 4711"));
        f->context().save();
        // The newest version, with details and notes, wins.
        QTRY_COMPARE_WITH_TIMEOUT(view->preview()->pageCount(), pagesNow(), 60000);
        // No older version comes after the newest.
        QVERIFY(runQueuedWork());
        // The maker settles with queued work run before and after, so any late result of an older
        // version would already have landed; the page count stays at the newest.
        QTRY_VERIFY_WITH_TIMEOUT(!view->findChild<InvoiceDocumentMaker*>()->isMaking(), 60000);
        QVERIFY(runQueuedWork());
        QCOMPARE(view->preview()->pageCount(), pagesNow());
    }
};

// A full application, since these tests show widgets and grab the screen.
QTEST_MAIN(InvoiceDetailViewTest)
#include "tst_invoicedetailview.moc"
