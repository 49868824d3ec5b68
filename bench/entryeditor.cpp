// The entry editor with notes of 1,000,000 characters on one line (a CSV import, a backup or a
// paste can bring them): the sheet opened on such an entry and shown, and such notes pasted into
// the sheet of a new entry. Both should take about a frame.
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
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const Calendar berlin{QTimeZone("Europe/Berlin"), Qt::Monday};
const Instant now = toInstant(QDateTime(QDate(2025, 3, 14), QTime(12, 0), berlin.timeZone));
const QString longNotes = QString(1'000'000, QLatin1Char('x'));

struct EditorLibrary
{
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    TimerService timer{container->mainContext(), [] { return now; }};
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    TimesheetModel model{timer, preferences, [] { return now; }, [] { return berlin; }};
    TimeEntryPtr entry;

    EditorLibrary()
    {
        ModelContext& context = container->mainContext();
        auto project = Project::make(QStringLiteral("Site"), nullptr);
        context.insert(project);
        entry = TimeEntry::make(now - 7200, project);
        entry->setEnd(now - 3600);
        entry->setNotes(longNotes);
        context.insert(entry);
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

void BM_EntryEditorOpensOnLongOneLineNotes(benchmark::State& state)
{
    EditorLibrary& lib = library();
    for (auto _ : state) {
        EntryEditor editor(lib.model, lib.entry, std::nullopt);
        showAndPaint(editor);
    }
}
BENCHMARK(BM_EntryEditorOpensOnLongOneLineNotes)->Unit(benchmark::kMillisecond);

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

} // namespace
