// The entry editor sheet: its three ways of opening, the billed read-only form, the running entry
// edited while it runs, the caption, the chips, and what Save, Cancel and Escape do to the store.

#include "TimesheetFixture.h"

#include "model/Formatting.h"
#include "timesheet/CapsuleToggle.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/TimesheetModel.h"
#include "ui/ChoicePicker.h"
#include "ui/ColorHelpers.h"
#include "ui/DatePicker.h"
#include "ui/FittingScrollArea.h"
#include "ui/GrowingTextEdit.h"
#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/SheetScaffold.h"

#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// A TimesheetFixture with one client, Acme, and two projects: Site under Acme and Docs with no
// client. Members are initialised in the order they are declared, so acme exists before site is
// made with it. The model is created on the first open.
struct Editor : TimesheetFixture
{
    ClientPtr acme = client(QStringLiteral("Acme"));
    ProjectPtr site = project(QStringLiteral("Site"), acme);
    ProjectPtr docs = project(QStringLiteral("Docs"));
    std::unique_ptr<TimesheetModel> model;

    Editor()
    {
        // These colours are what the badge checks compare against: #FF9A3C for Site and #33AA66
        // for Docs.
        site->setColorHex(QStringLiteral("#FF9A3C"));
        docs->setColorHex(QStringLiteral("#33AA66"));
    }

    // Opens the sheet on `entry` (none: a new entry on `day`).
    EntryEditor* open(const TimeEntryPtr& entry, std::optional<Instant> day = std::nullopt)
    {
        // Saving first commits the fixture's own records, so a later hasChanges() check counts
        // only what the editor left pending.
        context().save();
        // The model is built once per fixture and reused on each open, so the two sheets opened in
        // the Cancel/Escape loop share it. The calendar lambda reads the fixture's calendar on
        // every call.
        if (!model)
            model = std::make_unique<TimesheetModel>(timer, preferences, clock.clock(), [this] { return calendar; });
        // The sheet is created without a parent. Tests that expect it to go away hold it in a
        // QPointer and accept either null or hidden.
        auto* editor = new EntryEditor(*model, entry, day);
        editor->open();
        return editor;
    }

    // Besides changing the index, this emits activated by hand, the way a user's choice would. A
    // text missing from the picker fails the test.
    static void pick(ChoicePicker* picker, const QString& text)
    {
        const int index = picker->findText(text);
        QVERIFY(index >= 0);
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }
};

} // namespace

class EntryEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newEntryOnADay()
    {
        Editor f;
        // Opening on 20 May with no entry gives a new entry that starts at 9:00 that day and lasts
        // one hour. So the subtitle reads "1:00 · 1.00 h" and the 60-minute chip is checked.
        QPointer<EntryEditor> editor = f.open(nullptr, f.at(2025, 5, 20));
        QCOMPARE(editor->scaffold()->title(), QStringLiteral("New Entry"));
        QCOMPARE(editor->subtitleText(), QStringLiteral("1:00 · 1.00 h"));
        QCOMPARE(editor->startPicker()->value(), f.at(2025, 5, 20, 9));
        // No entries yet: the first project by name, and the header in its colours.
        QCOMPARE(editor->draft().project, f.docs);
        QCOMPARE(editor->projectPicker()->currentText(), QStringLiteral("Docs"));
        QCOMPARE(editor->scaffold()->badge()->color(), colorFromHex(QStringLiteral("#33AA66")));
        QVERIFY(editor->durationChip(60)->isChecked());

        // A project with a client is listed as "project — client", while Docs, which has no
        // client, is listed by name alone.
        Editor::pick(editor->projectPicker(), QStringLiteral("Site — Acme"));
        QCOMPARE(editor->scaffold()->badge()->color(), colorFromHex(QStringLiteral("#FF9A3C")));
        QTest::keyClicks(editor->notesField(), QStringLiteral("Kickoff"));
        // Nothing reaches the store before Save.
        QCOMPARE(f.context().fetch(FetchDescriptor<TimeEntry>()).size(), size_t(0));
        // Return in the start picker saves the sheet.
        QTest::keyClick(editor->startPicker(), Qt::Key_Return);
        // After the save the sheet may be deleted or only hidden, and both pass.
        QVERIFY(!editor || !editor->isVisible());
        const auto entries = f.context().fetch(FetchDescriptor<TimeEntry>());
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries[0]->project(), f.site);
        QCOMPARE(entries[0]->start(), f.at(2025, 5, 20, 9));
        QCOMPARE(entries[0]->end(), std::optional<Instant>(f.at(2025, 5, 20, 10)));
        QCOMPARE(entries[0]->notes(), QStringLiteral("Kickoff"));
        // The save committed the entry, so nothing is left pending.
        QVERIFY(!f.context().hasChanges());
    }

    void noProjectMeansNoSave()
    {
        Editor f;
        // With no day given, a new entry is opened.
        EntryEditor* editor = f.open(nullptr);
        // "Choose…" leaves the draft with no project. Save is disabled and the badge falls back to
        // a fixed colour. The caption stays empty because the times are still valid.
        Editor::pick(editor->projectPicker(), QStringLiteral("Choose…"));
        QVERIFY(!editor->defaultButton()->isEnabled());
        QCOMPARE(editor->captionText(), QString());
        QCOMPARE(editor->scaffold()->badge()->color(), colorFromHex(QStringLiteral("#7C6CFF")));
        editor->reject();
    }

    void captionAndChips()
    {
        Editor f;
        // A 9:00–10:30 entry is 90 minutes, so the 90 chip is checked and the subtitle reads "1:30
        // · 1.50 h".
        const TimeEntryPtr entry = f.finished(f.at(2025, 6, 3, 9), f.at(2025, 6, 3, 10, 30), f.site);
        EntryEditor* editor = f.open(entry);
        QCOMPARE(editor->scaffold()->title(), QStringLiteral("Edit Entry"));
        QVERIFY(editor->durationChip(90)->isChecked());
        QCOMPARE(editor->subtitleText(), QStringLiteral("1:30 · 1.50 h"));

        // End equal to start: the caption, no duration, no Save.
        editor->endPicker()->setValue(entry->start());
        // The editor is told of the change through valueEdited, as a user's edit would tell it;
        // setValue alone only moves the picker.
        Q_EMIT editor->endPicker()->valueEdited(entry->start());
        QCOMPARE(editor->captionText(), QStringLiteral("End must be after start."));
        QCOMPARE(editor->subtitleText(), QStringLiteral("—"));
        QVERIFY(!editor->defaultButton()->isEnabled());

        // A chip sets the end from the start and clears the caption.
        editor->durationChip(240)->click();
        // A chip sets the end from the start: 9:00 plus 240 minutes gives 13:00. Only the matching
        // chip stays checked.
        QCOMPARE(editor->endPicker()->value(), f.at(2025, 6, 3, 13));
        QVERIFY(editor->durationChip(240)->isChecked());
        QVERIFY(!editor->durationChip(90)->isChecked());
        QCOMPARE(editor->captionText(), QString());
        QVERIFY(editor->defaultButton()->isEnabled());

        // A start in the future only disables Save.
        editor->startPicker()->setValue(f.now0 + 3600);
        // now0 + 3600 is one hour past the fixture clock's start. A valid span that starts in the
        // future disables Save without a caption check here.
        Q_EMIT editor->startPicker()->valueEdited(f.now0 + 3600);
        QVERIFY(!editor->defaultButton()->isEnabled());
        editor->reject();
    }

    void cancelAndEscapeLeaveTheStore()
    {
        Editor f;
        const TimeEntryPtr entry =
            f.finished(f.at(2025, 6, 3, 9), f.at(2025, 6, 3, 10), f.site, QStringLiteral("as it was"));
        // Both ways of closing run on the same entry. Each round reopens the sheet, changes the
        // project, sets a 15-minute end (9:15) and rewrites the notes.
        for (bool escape : {false, true}) {
            QPointer<EntryEditor> editor = f.open(entry);
            Editor::pick(editor->projectPicker(), QStringLiteral("Docs"));
            editor->durationChip(15)->click();
            editor->notesField()->setPlainText(QStringLiteral("changed"));
            if (escape)
                QTest::keyClick(editor->notesField(), Qt::Key_Escape);
            else
                editor->reject();
            QVERIFY(!editor || !editor->isVisible());
            // After either close the entry keeps its project, its 10:00 end and its notes. Edits
            // live in the draft until Save.
            QVERIFY(!f.context().hasChanges());
            QCOMPARE(entry->project(), f.site);
            QCOMPARE(entry->end(), std::optional<Instant>(f.at(2025, 6, 3, 10)));
            QCOMPARE(entry->notes(), QStringLiteral("as it was"));
        }
    }

    // Notes keep the line breaks they came with (from an import, a backup, another program):
    // CR LF, CR and the Unicode line and paragraph separators, untouched or edited around; what
    // is typed goes in as typed, a line break (Shift+Return: Return saves) as a line feed.
    void notesAreSavedAsGivenAndAsTyped_data()
    {
        // The given notes mix CR LF, U+2028, U+2029 and a lone CR. By index, "one" is 0–2, CR LF
        // is 3–4, "two" is 5–7 and U+2028 is at 8.
        const QString given = QStringLiteral("one\r\ntwo\u2028three\u2029four\rfive");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("position");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("saved");
        const QKeyCombination lineBreak = Qt::ShiftModifier | Qt::Key_Return;
        QTest::newRow("opened and saved") << given << 0 << QKeyCombination() << given;
        QTest::newRow("a letter typed at the end")
            << given << int(given.size()) << QKeyCombination(Qt::Key_S) << given + QLatin1Char('s');
        // Index 8 is just after "two", so the typed break goes in there as a single LF.
        QTest::newRow("a line break typed after two")
            << given << 8 << lineBreak << QString(given).insert(8, QLatin1Char('\n'));
        // Index 5 is just after the CR LF. One Backspace removes both characters (indices 3 and
        // 4), so the pair is deleted as one break.
        QTest::newRow("Backspace after a CR LF")
            << given << 5 << QKeyCombination(Qt::Key_Backspace) << QString(given).remove(3, 2);
        // In "a\r\n\r\nb", index 3 is the start of the empty line. A typed break there adds an LF
        // and leaves both CR LFs as they were.
        QTest::newRow("a line break typed in an empty CR LF line")
            << QStringLiteral("a\r\n\r\nb") << 3 << lineBreak << QStringLiteral("a\r\n\n\r\nb");
    }

    void notesAreSavedAsGivenAndAsTyped()
    {
        QFETCH(QString, notes);
        QFETCH(int, position);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, saved);
        Editor f;
        const TimeEntryPtr entry = f.finished(f.at(2025, 6, 3, 9), f.at(2025, 6, 3, 10), f.site, notes);
        EntryEditor* editor = f.open(entry);
        // The sheet must be exposed before key clicks reach the notes field.
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        GrowingTextEdit* field = editor->notesField();
        QTextCursor cursor = field->textCursor();
        // position is an index into the notes string. documentPosition maps it to a cursor
        // position in the field before the key is sent.
        cursor.setPosition(field->documentPosition(position));
        field->setTextCursor(cursor);
        // An empty key combination means the notes are opened and saved without typing.
        if (key != QKeyCombination())
            QTest::keyClick(field, key.key(), key.keyboardModifiers());
        // After saveEntry the entry holds the notes and the store has nothing pending.
        editor->saveEntry();
        QCOMPARE(entry->notes(), saved);
        QVERIFY(!f.context().hasChanges());
    }

    // At its own size the sheet shows the whole form: the billed notice, every row, notes grown
    // to their four lines and the caption, with nothing to scroll.
    void wholeFormShowsWithoutScrolling_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("new") << QStringLiteral("new");
        QTest::newRow("end before start, long notes") << QStringLiteral("invalid");
        QTest::newRow("billed") << QStringLiteral("billed");
    }

    void wholeFormShowsWithoutScrolling()
    {
        QFETCH(QString, mode);
        Editor f;
        const TimeEntryPtr entry = f.finished(f.at(2025, 6, 3, 9), f.at(2025, 6, 3, 10), f.site, QStringLiteral("One"));
        if (mode == QLatin1String("billed"))
            f.bill({entry}, QStringLiteral("INV-2025-003"));
        // The "new" mode opens a blank sheet with no day. The other modes open the 9:00–10:00
        // entry, which is billed first in the "billed" mode.
        QPointer<EntryEditor> editor = f.open(mode == QLatin1String("new") ? nullptr : entry);
        if (mode == QLatin1String("invalid")) {
            // An end equal to the start brings up the caption, and four lines of notes make the
            // field grow to its full height.
            editor->endPicker()->setValue(entry->start());
            Q_EMIT editor->endPicker()->valueEdited(entry->start());
            editor->notesField()->setPlainText(QStringLiteral("One\nTwo\nThree\nFour"));
        }
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        // The sheet is as tall as its body asks, once the form's changes have reached it.
        FittingScrollArea* body = editor->scaffold()->body();
        // QTRY_COMPARE waits, because the body reaches its hinted height only after layout events
        // have run.
        QTRY_COMPARE(body->height(), body->sizeHint().height());
        QCOMPARE(body->verticalScrollBar()->maximum(), 0);
        // Neither the sheet's body nor the form's own scroll area may have anything to scroll.
        QCOMPARE(editor->form()->findChild<FittingScrollArea*>()->verticalScrollBar()->maximum(), 0);
        const QWidget* viewport = body->viewport();
        const QRect shown(viewport->mapTo(editor, QPoint()), viewport->size());
        QList<QWidget*> seen{editor->notesField()};
        // Each visible KitText with text, together with the notes field, must lie wholly inside
        // the body's viewport. Both rectangles are mapped into the editor's coordinates.
        for (KitText* text : editor->form()->findChildren<KitText*>()) {
            if (text->isVisibleTo(editor) && !text->text().isEmpty())
                seen << text;
        }
        QStringList texts;
        for (QWidget* widget : seen) {
            const QRect rect(widget->mapTo(editor, QPoint()), widget->size());
            // The failure message names the class of the widget that sticks out.
            QVERIFY2(shown.contains(rect), qPrintable(widget->metaObject()->className()));
            if (auto* text = qobject_cast<KitText*>(widget))
                texts << text->text();
        }
        // The caption appears only in the invalid mode, and the invoice notice appears only when
        // the entry is billed.
        QCOMPARE(texts.contains(QStringLiteral("End must be after start.")), mode == QLatin1String("invalid"));
        QCOMPARE(texts.contains(QStringLiteral("On invoice INV-2025-003. Delete the invoice to edit this entry.")),
                 mode == QLatin1String("billed"));
        if (mode == QLatin1String("invalid"))
            QCOMPARE(editor->notesField()->verticalScrollBar()->maximum(), 0);
        editor->reject();
    }

    void billedOpensReadOnly()
    {
        Editor f;
        const TimeEntryPtr entry = f.finished(f.at(2025, 6, 3, 9), f.at(2025, 6, 3, 10), f.site);
        f.bill({entry}, QStringLiteral("INV-2025-003"));
        EntryEditor* editor = f.open(entry);
        // Once an entry is billed, the sheet shows a lock badge in the first graphite colour and a
        // disabled form. It has no default button, so it offers Close and not Save.
        QVERIFY(editor->isBilled());
        QCOMPARE(editor->scaffold()->title(), QStringLiteral("Billed Entry"));
        QCOMPARE(editor->scaffold()->badge()->icon(), QStringLiteral("lock.fill"));
        QCOMPARE(editor->scaffold()->badge()->color(), Palette::graphite().at(0));
        QVERIFY(!editor->form()->isEnabled());
        QVERIFY(!editor->defaultButton());
        const QList<QPushButton*> buttons = editor->findChildren<QPushButton*>();
        QStringList titles;
        for (QPushButton* button : buttons)
            titles << button->text();
        QVERIFY(titles.contains(QStringLiteral("Close")));
        QVERIFY(!titles.contains(QStringLiteral("Save")));
        editor->reject();
    }

    void runningEntryEditedWhileItRuns()
    {
        Editor f;
        const TimeEntryPtr entry = f.running(f.at(2025, 6, 4, 9, 5), f.site, QStringLiteral("old"));
        QPointer<EntryEditor> editor = f.open(entry);
        // A running entry has no end, so no end picker is made. The subtitle shows the start time,
        // with a narrow no-break space before AM.
        QVERIFY(!editor->endPicker());
        QCOMPARE(editor->subtitleText(), QStringLiteral("Running since 9:05\u202FAM"));
        Editor::pick(editor->projectPicker(), QStringLiteral("Docs"));
        editor->startPicker()->setValue(f.at(2025, 6, 4, 8));
        Q_EMIT editor->startPicker()->valueEdited(f.at(2025, 6, 4, 8));
        // The save moves the start to 8:00 and the project to Docs while the entry keeps running.
        // The timer still holds this same entry, and its elapsed text now counts from 8:00.
        editor->defaultButton()->click();
        QVERIFY(entry->isRunning());
        QCOMPARE(entry->project(), f.docs);
        QCOMPARE(entry->start(), f.at(2025, 6, 4, 8));
        QCOMPARE(f.timer.running(), entry);
        QCOMPARE(f.timer.elapsedText(), QStringLiteral("6:00"));
    }

    void entryDeletedWhileOpen()
    {
        Editor f;
        const TimeEntryPtr entry = f.finished(f.at(2025, 6, 3, 9), f.at(2025, 6, 3, 10), f.site);
        QPointer<EntryEditor> editor = f.open(entry);
        // The entry is deleted and saved while the sheet is open. processEvents lets the sheet
        // react: it stays open but disables Save, and a later saveEntry writes nothing.
        f.context().deleteRecord(entry);
        f.context().save();
        QCoreApplication::processEvents();
        QVERIFY(editor);
        QVERIFY(!editor->defaultButton()->isEnabled());
        editor->notesField()->setPlainText(QStringLiteral("late"));
        editor->saveEntry();
        QVERIFY(entry->notes().isEmpty());
        QVERIFY(!f.context().hasChanges());
        editor->reject();
    }
};

QTEST_MAIN(EntryEditorTest)
#include "tst_entryeditor.moc"
