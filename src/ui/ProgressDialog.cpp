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
    // Shown by runOnWorker only.
    setMinimumDuration(std::numeric_limits<int>::max());
    QProgressDialog::reset();
}

void ProgressDialog::setShowAfterMs(int milliseconds)
{
    showAfter = milliseconds;
}

WriteRunner ProgressDialog::writeRunner()
{
    return [this](const std::function<void()>& write) { runOnWorker(write); };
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
    QTimer showTimer;
    showTimer.setSingleShot(true);
    connect(&showTimer, &QTimer::timeout, this, &QWidget::show);
    worker->start();
    if (showAfter <= 0)
        show();
    else if (!isVisible())
        showTimer.start(showAfter);
    loop.exec();
    // The loop also ends when the program quits; the work's variables live on this stack.
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}
