#pragma once

#include <QObject>
#include <QTimer>

class ModelContext;

// Keeps unsaved work on its way to disk: while the context's last save failed, it saves again
// whenever something changes and every 30 seconds, until a save succeeds. The work stays in
// memory meanwhile; a restore or import under way is never saved half-done.
class SaveRetry : public QObject
{
    Q_OBJECT

public:
    static constexpr int retryIntervalMs = 30'000;

    explicit SaveRetry(ModelContext& context, QObject* parent = nullptr);

    // One attempt, when the last save failed; a failure keeps the reason in the context.
    void retry();
    bool isWaiting() const { return m_timer.isActive(); }

private:
    void follow();

    ModelContext& m_context;
    QTimer m_timer;
};
