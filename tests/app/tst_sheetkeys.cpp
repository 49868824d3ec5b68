// Return in an open pop-up list of a sheet or window picks the row and nothing else: the sheet
// stays open and neither the store nor the business profile changes. Return in the sheet outside
// the list then does the sheet's default action.

#include "ScreenFixture.h"

#include "app/InvoiceSettings.h"
#include "app/SettingsView.h"
#include "clients/ClientEditor.h"
#include "clients/ProjectEditor.h"
#include "invoices/NewInvoiceSheet.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Project.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/TimesheetModel.h"
#include "ui/ChoicePicker.h"
#include "ui/CurrencyPicker.h"
#include "ui/DatePicker.h"
#include "ui/GrowingTextEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>
#include <functional>

namespace {

// Wednesday 19 March 2025, 10:00 in Berlin: last week is 10-16 March. Acme and Beta each have
// unbilled time last week; Beta's is the latest entry.
struct Library : ScreenFixture
{
    ClientPtr acme = client(QStringLiteral("Acme"));
    ClientPtr beta = client(QStringLiteral("Beta"));
    ProjectPtr site = project(QStringLiteral("Site"), acme);
    ProjectPtr docs = project(QStringLiteral("Docs"), beta);
    // Parent of every sheet a case makes except the settings window, so those sheets go when the
    // fixture does; it is shown so sheets opened over it have a visible window behind them.
    QWidget host;
    // Built only by the entry editor cases, because EntryEditor takes the model by reference and
    // it must outlive makeCase.
    std::unique_ptr<TimesheetModel> timesheet;

    // The two entries give Acme 2 hours on 11 March and Beta 1 hour on 12 March, both inside last
    // week as seen from the clock set here.
    Library()
    {
        clock.set(at(2025, 3, 19, 10));
        finished(at(2025, 3, 11, 9), at(2025, 3, 11, 11), site);
        finished(at(2025, 3, 12, 9), at(2025, 3, 12, 10), docs);
        // Saving leaves the context with no pending changes, so a later hasChanges() reports only
        // what the keys did.
        context().save();
        host.resize(900, 700);
        host.show();
    }

    // With the hour left out the instant is midnight, which is how the period starts below are
    // compared.
    Instant at(int year, int month, int day, int hour = 0) const
    {
        return TestCalendars::at(calendar, year, month, day, hour);
    }

    // An empty descriptor fetches every record of the type; tests use back() as the newest one.
    template <class Record>
    std::vector<std::shared_ptr<Record>> all()
    {
        return context().fetch(FetchDescriptor<Record>());
    }

    // Folding the four counts into one string lets a single QCOMPARE check that nothing was added
    // or removed; the fixture starts at 2 clients, 2 projects, 2 entries and 0 invoices.
    QString counts()
    {
        return QStringLiteral("%1 clients, %2 projects, %3 entries, %4 invoices")
            .arg(all<Client>().size())
            .arg(all<Project>().size())
            .arg(all<TimeEntry>().size())
            .arg(all<Invoice>().size());
    }
};

// One row of the table: the window, the picker whose list is opened, the key that moves in the
// list, and what the choice and the default action leave behind.
struct Case
{
    // A QPointer turns null when the sheet deletes itself, so the check after the default action
    // can tell a deleted sheet from a hidden one.
    QPointer<QWidget> window;
    QWidget* picker = nullptr;
    // Down steps to the next row of a list; the date cases use Left to step one day back in the
    // calendar.
    Qt::Key move = Qt::Key_Down;
    // Asked only after the pop-up has closed, to see whether the row reached by `move` was taken.
    std::function<bool()> choiceMade;
    // Checks the default action's effect; `window` is closed when the sheet has one.
    std::function<void()> defaultDone;
    // False only for the settings window, where the test checks instead that Return changes
    // nothing more.
    bool hasDefault = true;
};

// Looks the child up by object name; a missing picker gives null, which the test rejects before
// using it.
template <class Picker>
Picker* pickerIn(QWidget* window, const QString& name)
{
    return window->findChild<Picker*>(name);
}

// The row name picks the window by its prefix and the picker by its suffix.
Case makeCase(Library& f, const QString& name)
{
    Case c;
    if (name.startsWith(QLatin1String("new invoice"))) {
        // Shared so the callback and the defaultDone check, both copied out of makeCase, see the
        // same list.
        auto created = std::make_shared<QList<InvoicePtr>>();
        // Only "new invoice for a client, from" ends in "from", so only that case opens the sheet
        // for Acme; the others start with no client.
        const ClientPtr initial = name.endsWith(QLatin1String("from")) ? f.acme : nullptr;
        auto* sheet = new NewInvoiceSheet(
            f.environment(), initial, [created](const InvoicePtr& invoice) { *created << invoice; }, &f.host);
        c.window = sheet;
        // "new invoice for a client, from" matches neither suffix and reaches the date branch.
        if (name.endsWith(QLatin1String("client"))) {
            auto* picker = pickerIn<ChoicePicker>(sheet, QStringLiteral("client"));
            c.picker = picker;
            // One row down from the start of the list is expected to be Beta.
            c.choiceMade = [picker] { return picker->currentText() == QLatin1String("Beta"); };
            c.defaultDone = [created, &f] {
                QCOMPARE(created->size(), 1);
                QCOMPARE(created->first()->client(), f.beta);
            };
        } else if (name.endsWith(QLatin1String("period"))) {
            auto* picker = pickerIn<ChoicePicker>(sheet, QStringLiteral("period"));
            c.picker = picker;
            // After Return on the sheet, the new invoice starts on 1 March 2025, the start of the
            // month that holds the clock's 19 March.
            c.choiceMade = [picker] { return picker->currentText() == QLatin1String("This Month"); };
            c.defaultDone = [created, &f] {
                QCOMPARE(created->size(), 1);
                QCOMPARE(created->first()->periodStart(), f.at(2025, 3, 1));
            };
        } else {
            // Opened for Acme: a custom period from its oldest unbilled day, 11 March.
            auto* picker = sheet->findChildren<DatePicker*>().value(0);
            c.picker = picker;
            c.move = Qt::Key_Left;
            // Left from 11 March gives 10 March, earlier than 11 March; the saved invoice must
            // then start on 10 March.
            c.choiceMade = [picker, &f] { return picker->value() < f.at(2025, 3, 11); };
            c.defaultDone = [created, &f] {
                QCOMPARE(created->size(), 1);
                QCOMPARE(created->first()->periodStart(), f.at(2025, 3, 10));
            };
        }
    } else if (name.startsWith(QLatin1String("client editor"))) {
        // A null client makes the editor create one; a name is typed so the default action can
        // save it.
        auto* editor = new ClientEditor(f.environment(), nullptr, &f.host);
        c.window = editor;
        editor->findChildren<QLineEdit*>().first()->setText(QStringLiteral("Cedar"));
        CurrencyPicker* picker = editor->currencyPicker();
        c.picker = picker;
        // The code of the row just below the current one, which one press of Down should select.
        const QString next = picker->itemData(picker->currentIndex() + 1).toString();
        c.choiceMade = [picker, next] { return picker->currentCode() == next; };
        c.defaultDone = [&f, next] {
            // Saving adds a third client to the fixture's two, and it carries the picked currency.
            QCOMPARE(f.all<Client>().size(), size_t(3));
            QCOMPARE(f.all<Client>().back()->currencyCode(), next);
        };
    } else if (name.startsWith(QLatin1String("project editor"))) {
        // As with the client editor, a name is typed so that saving adds a third project.
        auto* editor = new ProjectEditor(f.environment(), nullptr, &f.host);
        c.window = editor;
        editor->findChildren<QLineEdit*>().first()->setText(QStringLiteral("Web"));
        ChoicePicker* picker = editor->clientPicker();
        c.picker = picker;
        c.choiceMade = [picker] { return picker->currentText() == QLatin1String("Beta"); };
        c.defaultDone = [&f] {
            QCOMPARE(f.all<Project>().size(), size_t(3));
            QCOMPARE(f.all<Project>().back()->client(), f.beta);
        };
    } else if (name.startsWith(QLatin1String("entry editor"))) {
        f.timesheet =
            std::make_unique<TimesheetModel>(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
        // No entry and no preset time, so the sheet makes a new entry.
        auto* editor = new EntryEditor(*f.timesheet, nullptr, std::nullopt, &f.host);
        c.window = editor;
        // The entry the sheet added, else none.
        const auto saved = [&f] {
            const auto entries = f.all<TimeEntry>();
            // Three entries means the sheet added one to the fixture's two; any other count means
            // it saved nothing.
            return entries.size() == 3 ? entries.back() : nullptr;
        };
        if (name.endsWith(QLatin1String("project"))) {
            // The latest entry's project, Docs, comes first; Site is the next row.
            ChoicePicker* picker = editor->projectPicker();
            c.picker = picker;
            c.choiceMade = [editor, &f] { return editor->draft().project == f.site; };
            c.defaultDone = [saved, &f] {
                QVERIFY(saved());
                QCOMPARE(saved()->project(), f.site);
            };
        } else {
            // 9:00 to 10:00 today; the day before in the calendar.
            DatePicker* picker = editor->startPicker();
            c.picker = picker;
            c.move = Qt::Key_Left;
            c.choiceMade = [editor, &f] { return editor->draft().start == f.at(2025, 3, 18, 9); };
            c.defaultDone = [saved, &f] {
                QVERIFY(saved());
                QCOMPARE(saved()->start(), f.at(2025, 3, 18, 9));
            };
        }
    } else {
        // No parent widget, so it is shown as its own window and deletes itself when closed.
        auto* settings = new SettingsView(f.profiles, f.context(), f.preferences, f.desktop,
                                          LoginItem(f.folder.filePath(QStringLiteral("autostart.desktop")),
                                                    QStringLiteral("/usr/bin/pellwick")),
                                          nullptr);
        settings->setAttribute(Qt::WA_DeleteOnClose);
        c.window = settings;
        // Its tab is made current so the paper size picker is shown and can take focus.
        settings->tabs()->setCurrentWidget(settings->invoiceSettings());
        auto* picker = settings->invoiceSettings()->findChild<QComboBox*>(QStringLiteral("paperSize"));
        c.picker = picker;
        // The window has no default action: picking is the change, stored at once.
        c.hasDefault = false;
        c.choiceMade = [picker, &f] {
            // Both the picker's text and the stored profile are checked, because this window
            // stores the choice at once.
            return picker->currentText() == QLatin1String("A4") && f.profiles.profile().paperSize == PaperSize::a4;
        };
    }
    return c;
}

// Keys go to whichever widget has focus, which is the pop-up list while it is open, as with a real
// keyboard.
void press(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key);
}

} // namespace

class SheetKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void returnInAListOnlyPicks_data()
    {
        QTest::addColumn<QString>("name");
        // Each name is also the key that makeCase reads to build the case.
        for (const char* name :
             {"new invoice, client", "new invoice, period", "new invoice for a client, from", "client editor, currency",
              "project editor, client", "entry editor, project", "entry editor, start", "settings, paper size"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void returnInAListOnlyPicks()
    {
        QFETCH(QString, name);
        Library f;
        Case c = makeCase(f, name);
        QVERIFY(c.picker);
        // Sheets with a default action open as dialogs; the settings window is shown as a plain
        // window.
        if (auto* dialog = qobject_cast<QDialog*>(c.window.data()); dialog && c.hasDefault)
            dialog->open();
        else
            c.window->show();
        QVERIFY(QTest::qWaitForWindowActive(c.window));
        // Snapshot of the store and profile taken before any key, to compare against once the row
        // is picked.
        const QString counts = f.counts();
        const BusinessProfile profile = f.profiles.profile();

        c.picker->setFocus();
        // Focus moves only after the window becomes active, so the test waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), c.picker);
        // A date field's calendar opens only from its arrow.
        if (qobject_cast<DatePicker*>(c.picker))
            QTest::mouseClick(c.picker, Qt::LeftButton, {}, QPoint(c.picker->width() - 6, c.picker->height() / 2));
        else
            press(Qt::Key_F4);
        // The list opens asynchronously; the keys below must reach the pop-up, not the picker
        // under it.
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(c.move);
        press(Qt::Key_Return);

        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY2(c.choiceMade(), "the row under the cursor is chosen");
        QVERIFY(c.window && c.window->isVisible());
        // Picking a row must neither add nor remove records nor leave unsaved edits.
        QCOMPARE(f.counts(), counts);
        QVERIFY(!f.context().hasChanges());
        const BusinessProfile chosen = f.profiles.profile();
        // In the settings window the profile changes by design, so it is compared only for the
        // sheets.
        if (c.hasDefault)
            QCOMPARE(chosen, profile);

        // Outside the list, Return is the sheet's.
        QTRY_COMPARE(QApplication::focusWidget(), c.picker);
        press(Qt::Key_Return);
        // With no default action, Return leaves the window open and changes nothing; the test then
        // deletes the window itself.
        if (!c.hasDefault) {
            QVERIFY(c.window->isVisible());
            QCOMPARE(f.profiles.profile(), chosen);
            QCOMPARE(f.counts(), counts);
            delete c.window;
            return;
        }
        // Either the sheet deleted itself, leaving the QPointer null, or it is hidden.
        QVERIFY(!c.window || !c.window->isVisible());
        c.defaultDone();
    }

    // In a sheet's multi-line field Shift+Return breaks the line and Return saves.
    void returnInAMultiLineFieldSaves_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::newRow("entry editor, notes") << "entry editor";
        QTest::newRow("client editor, address") << "client editor";
    }

    void returnInAMultiLineFieldSaves()
    {
        QFETCH(QString, sheet);
        Library f;
        // A QPointer, so the check after saving holds whether the sheet is deleted or only hidden.
        QPointer<SheetDialog> window;
        GrowingTextEdit* field = nullptr;
        if (sheet == QLatin1String("entry editor")) {
            f.timesheet =
                std::make_unique<TimesheetModel>(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
            auto* editor = new EntryEditor(*f.timesheet, nullptr, std::nullopt, &f.host);
            field = editor->notesField();
            window = editor;
        } else {
            auto* editor = new ClientEditor(f.environment(), nullptr, &f.host);
            editor->findChildren<QLineEdit*>().first()->setText(QStringLiteral("Cedar"));
            field = editor->addressField();
            window = editor;
        }
        window->open();
        QVERIFY(QTest::qWaitForWindowActive(window));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("Line one"));
        // Shift+Return adds a line break in the field and must not trigger the sheet's save.
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(field, QStringLiteral("Line two"));
        QVERIFY(window->isVisible());
        // Nothing has been saved yet: these are still the fixture's own counts.
        QCOMPARE(f.counts(), QStringLiteral("2 clients, 2 projects, 2 entries, 0 invoices"));

        // Plain Return in the same field saves and closes the sheet.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!window || !window->isVisible());
        // The Shift+Return typed above is expected as a single newline between the two lines.
        const QString typed = QStringLiteral("Line one\nLine two");
        if (sheet == QLatin1String("entry editor"))
            QCOMPARE(f.all<TimeEntry>().back()->notes(), typed);
        else
            QCOMPARE(f.all<Client>().back()->address(), typed);
    }
};

QTEST_MAIN(SheetKeysTest)
#include "tst_sheetkeys.moc"
