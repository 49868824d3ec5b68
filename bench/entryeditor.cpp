// The entry editor with notes of 1,000,000 characters on one line (a CSV import, a backup or a
// paste can bring them): the sheet opened on such an entry and shown, and such notes pasted into
// the sheet of a new entry. Both should take about a frame. And notes of 100,000 short lines: the
// sheet opened on them, and a key typed into them, which should cost what the lines it touches do.
#include "timesheet/EntryEditor.h"
#include "model/ModelContainer.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "timesheet/TimesheetModel.h"
#include "ui/GrowingTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>

namespace {

const Calendar berlin{QTimeZone("Europe/Berlin"), Qt::Monday};
const Instant now = toInstant(QDateTime(QDate(2025, 3, 14), QTime(12, 0), berlin.timeZone));
const QString longNotes = QString(1'000'000, QLatin1Char('x'));
const QString manyLines = QStringLiteral("Call with the client\n").repeated(100'000);

struct EditorLibrary
{
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    TimerService timer{container->mainContext(), [] { return now; }};
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    TimesheetModel model{timer, preferences, [] { return now; }, [] { return berlin; }};
    TimeEntryPtr longLineEntry;
    TimeEntryPtr manyLinesEntry;

    EditorLibrary()
    {
        ModelContext& context = container->mainContext();
        auto project = Project::make(QStringLiteral("Site"), nullptr);
        context.insert(project);
        const auto add = [&](const QString& notes) {
            auto made = TimeEntry::make(now - 7200, project);
            made->setEnd(now - 3600);
            made->setNotes(notes);
            context.insert(made);
            return made;
        };
        longLineEntry = add(longNotes);
        manyLinesEntry = add(manyLines);
        context.save();
        QCoreApplication::processEvents();
    }
};

// Shown and painted once, as the first frame of the sheet.
void showAndPaint(EntryEditor& editor)
{
    editor.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(editor.grab());
}

EditorLibrary& library()
{
    static EditorLibrary shared;
    static const bool warm = [] {
        // The process's first sheet loads fonts and plugins; that is not the notes' cost.
        EntryEditor first(shared.model, nullptr, std::nullopt);
        showAndPaint(first);
        return true;
    }();
    Q_UNUSED(warm);
    return shared;
}

// The sheet opened on the entry of `notes` and shown.
void BM_EntryEditorOpens(benchmark::State& state, TimeEntryPtr EditorLibrary::*notes)
{
    EditorLibrary& lib = library();
    for (auto _ : state) {
        EntryEditor editor(lib.model, lib.*notes, std::nullopt);
        showAndPaint(editor);
    }
}
BENCHMARK_CAPTURE(BM_EntryEditorOpens, OnLongOneLineNotes, &EditorLibrary::longLineEntry)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EntryEditorOpens, OnManyLines, &EditorLibrary::manyLinesEntry)->Unit(benchmark::kMillisecond);

void BM_EntryEditorTakesAPasteOfLongOneLineNotes(benchmark::State& state)
{
    EditorLibrary& lib = library();
    QGuiApplication::clipboard()->setText(longNotes);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<EntryEditor>(lib.model, nullptr, std::nullopt);
        showAndPaint(*editor);
        state.ResumeTiming();
        editor->notesField()->paste();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(editor->grab());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EntryEditorTakesAPasteOfLongOneLineNotes)->Unit(benchmark::kMillisecond);

// A letter typed and taken back in the middle of the lines, each key painted.
void BM_EntryEditorTypesIntoManyLines(benchmark::State& state)
{
    EditorLibrary& lib = library();
    EntryEditor editor(lib.model, lib.manyLinesEntry, std::nullopt);
    showAndPaint(editor);
    GrowingTextEdit* field = editor.notesField();
    field->setFocus();
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(field->document()->characterCount() / 2);
    field->setTextCursor(cursor);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (const auto key : {Qt::Key_A, Qt::Key_Backspace}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
            QCoreApplication::sendEvent(field, &press);
            QCoreApplication::processEvents();
            benchmark::DoNotOptimize(field->viewport()->grab());
        }
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_EntryEditorTypesIntoManyLines)->Unit(benchmark::kMillisecond);

} // namespace
