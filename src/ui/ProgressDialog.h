#pragma once

#include "model/WriteRunner.h"
#include "platform/PieceTimer.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <functional>
#include <optional>
#include <type_traits>

// Reading, decoding and writing a large file, and writing the library after a restore or an
// import, run on a worker thread while the windows repaint; once the work has taken longer than
// half a second this busy dialog appears, blocking input to every window of the program, and
// stays until the dialog object ends, so work that follows on the main thread (inserting) is
// still covered by it. It cannot be dismissed: the work cannot stop half-way. Work handed to
// `run` must touch no widget and no model context.
class ProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    static constexpr int showAfterMs = 500;

    ProgressDialog(const QString& label, QWidget* parent);

    // Runs `work` on a worker thread and returns its result; its exception is thrown here.
    template <class Work>
    std::invoke_result_t<Work> run(Work work)
    {
        using Result = std::invoke_result_t<Work>;
        if constexpr (std::is_void_v<Result>) {
            runOnWorker(work);
        } else {
            std::optional<Result> result;
            runOnWorker([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    // Runs a library write through `run`, for ModelContext::save.
    WriteRunner writeRunner();
    // Runs pieces of work on the records through `runInPieces`.
    PieceRunner pieceRunner();

    // Runs `piece` on this thread until it answers true, the first time at once and then through a
    // PieceTimer in an event loop that draws and runs timers but holds back every window's input,
    // so the user changes nothing meanwhile. False when the program quit first. Its exception is
    // thrown here.
    bool runInPieces(const PieceTimer::Piece& piece);

    // A quarter of a frame, so the windows keep drawing.
    static constexpr int pieceMs = 4;

    // Test seams: how long work runs before the dialog appears, and how long a piece may take.
    static void setShowAfterMs(int milliseconds);
    static void setPieceMs(int milliseconds);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runOnWorker(const std::function<void()>& work);
    // Runs `loop`, the dialog showing once it has taken long.
    void execShowing(QEventLoop& loop, QEventLoop::ProcessEventsFlags flags);
};
