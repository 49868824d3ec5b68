#pragma once

#include <QObject>
#include <QTimer>

class ModelContext;

// Keeps unsaved work on its way to disk: while the context's last save failed, it saves again
// whenever something changes and on a timer until a save succeeds. The timer waits twice as long
// after each failed attempt and stops after `timedAttempts` of them: a failure that outlasts half
// an hour (a read-only library, a full disk) needs the user, and the notice keeps saying so. The
// work stays in memory meanwhile and every change still tries again; a new reason starts the
// timer afresh. A restore or import under way is never saved half-done.
class SaveRetry : public QObject
{
    Q_OBJECT

public:
    static constexpr int retryIntervalMs = 30'000;
    static constexpr int timedAttempts = 6;

    // `firstIntervalMs` is a test seam.
    explicit SaveRetry(ModelContext& context, int firstIntervalMs = retryIntervalMs, QObject* parent = nullptr);

    // One attempt, when the last save failed; a failure keeps the reason in the context.
    void retry();
    bool isWaiting() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

private:
    void follow();
    void retryOnTimer();

    ModelContext& m_context;
    QTimer m_timer;
    const int m_firstIntervalMs;
    int m_attemptsLeft = 0;
};
