#pragma once

#include "model/WriteRunner.h"

#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

// Writes on a worker with the event loop turning, as the progress dialog does; the worker begins
// only once a timer on this thread has run `meanwhile`, so it runs while the write is under way.
inline WriteRunner writingAfter(const std::function<void()>& meanwhile)
{
    return [meanwhile](const std::function<void()>& write) {
        QSemaphore go;
        std::exception_ptr failure;
        const std::unique_ptr<QThread> worker(QThread::create([&] {
            go.acquire();
            try {
                write();
            } catch (...) {
                failure = std::current_exception();
            }
        }));
        QEventLoop loop;
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(0, [&] {
            meanwhile();
            go.release();
        });
        worker->start();
        loop.exec();
        worker->wait();
        if (failure)
            std::rethrow_exception(failure);
    };
}
