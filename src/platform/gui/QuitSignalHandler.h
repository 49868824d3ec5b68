#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a quit, so a logout or Ctrl+C leaves through the event loop and
// the quit-time save runs, also while a modal question or warning waits for an answer. The
// handler only writes one byte into a pipe; the quitting happens on the main thread when the
// notifier sees it. One per process.
class QuitSignalHandler : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignalHandler(QObject* parent = nullptr);
    ~QuitSignalHandler() override;

Q_SIGNALS:
    // A signal asked for the quit, which follows; no one may be there to answer a question.
    void quitRequested();

private:
    void signalArrived();

    QSocketNotifier* m_notifier = nullptr;
};
