#include "ui/ProgressDialog.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <exception>
#include <limits>
#include <memory>

namespace {

int showAfter = ProgressDialog::showAfterMs;
int pieceLength = ProgressDialog::pieceMs;

} // namespace

ProgressDialog::ProgressDialog(const QString& label, QWidget* parent) : QProgressDialog(parent)
{
    setObjectName(QStringLiteral("progress"));
    setWindowTitle(QStringLiteral("Pellwick"));
    setLabelText(label);
    setCancelButton(nullptr);
    // A busy bar: how far the work has come is not known.
    setRange(0, 0);
    // The tray panel and every window wait too: nothing may be started half-way through.
    setWindowModality(Qt::ApplicationModal);
    setAutoClose(false);
    setAutoReset(false);
    // Shown only once the work has taken long.
    setMinimumDuration(std::numeric_limits<int>::max());
    QProgressDialog::reset();
}

void ProgressDialog::setShowAfterMs(int milliseconds)
{
    showAfter = milliseconds;
}

void ProgressDialog::setPieceMs(int milliseconds)
{
    pieceLength = milliseconds;
}

WriteRunner ProgressDialog::writeRunner()
{
    return [this](const std::function<void()>& write) { runOnWorker(write); };
}

PieceRunner ProgressDialog::pieceRunner()
{
    return [this](const PieceTimer::Piece& piece) { return runInPieces(piece); };
}

void ProgressDialog::reject()
{
    // Escape leaves the work running and the dialog up.
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void ProgressDialog::runOnWorker(const std::function<void()>& work)
{
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    execShowing(loop, QEventLoop::AllEvents);
    // The loop also ends when the program quits; the work's variables live on this stack. Work
    // that waits for this thread is asked to stop, as this thread no longer answers.
    if (!worker->isFinished())
        worker->requestInterruption();
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}

bool ProgressDialog::runInPieces(const PieceTimer::Piece& piece)
{
    if (piece(QDeadlineTimer(pieceLength)))
        return true;
    bool done = false;
    std::exception_ptr failure;
    QEventLoop loop;
    PieceTimer pieces(pieceLength, [&](const QDeadlineTimer& deadline) {
        try {
            done = piece(deadline);
        } catch (...) {
            failure = std::current_exception();
        }
        if (done || failure)
            loop.quit();
        return done || failure;
    });
    pieces.start();
    execShowing(loop, QEventLoop::ExcludeUserInputEvents);
    if (failure)
        std::rethrow_exception(failure);
    return done;
}

void ProgressDialog::execShowing(QEventLoop& loop, QEventLoop::ProcessEventsFlags flags)
{
    QTimer showTimer;
    showTimer.setSingleShot(true);
    connect(&showTimer, &QTimer::timeout, this, &QWidget::show);
    if (showAfter <= 0)
        show();
    else if (!isVisible())
        showTimer.start(showAfter);
    loop.exec(flags);
}
